#include "tools/authoring/authoring_scenes.h"

#include "engine/app/app.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "game/shell/theme.h"
#include "tools/authoring/input_sample.h"
#include "tools/authoring/readfile.h"
#include "tools/authoring/temp_test.h"

namespace {
using engine::layout_rect;

void build_input_sample(engine::scene& s) {
  engine::ui_builder ui(s);
  auto& canvas = ui.panel("Canvas", nullptr, layout_rect::fill(), theme::sky);
  ui.label("FormTitle", &canvas, layout_rect::from_top(0, 40, 1000, 90),
           "New question: Left Shift adds, Escape logs", 44, theme::night)
      .bold = true;
  auto& form = s.create_object("Form").add_component<input_sample>();
  const char* names[] = {"question", "op1", "op2", "op3", "op4", "img", "ans"};
  const char* hints[] = {"Question",    "Option 1", "Option 2",
                         "Option 3",    "Option 4", "Picture (after img_)",
                         "Right answer"};
  engine::input_field** fields[] = {&form.question, &form.op1, &form.op2, &form.op3,
                                    &form.op4,      &form.img, &form.ans};
  for (int i = 0; i < 7; ++i)
    *fields[i] = &ui.input(names[i], &canvas, layout_rect::from_top(0, 160 + 150.0f * i, 960, 120),
                           hints[i]);
  form.is_private =
      &ui.switch_box("is_private", &canvas, layout_rect::from_top(-420, 1240, 100, 100), false);
  ui.label("PrivateLabel", &canvas, layout_rect::from_top(80, 1240, 760, 100), "Private question",
           42, theme::ink, engine::text_align::left);
}

void build_temp_test(engine::scene& s) {
  engine::ui_builder ui(s);
  auto& canvas = ui.panel("Canvas", nullptr, layout_rect::fill(), theme::sky);
  auto& fetch = s.create_object("Fetch").add_component<temp_test>();
  fetch.txt = &ui.label("FetchedText", &canvas, layout_rect::fill(60), "Fetching…", 40, theme::ink);
}

void build_read_file(engine::scene& s) {
  engine::ui_builder ui(s);
  auto& canvas = ui.panel("Canvas", nullptr, layout_rect::fill(), theme::sky);
  ui.label("ConverterText", &canvas, layout_rect::fill(60), "Converting test.txt…", 44, theme::ink);
  s.create_object("Converter").add_component<readfile>();
}
}  // namespace

void authoring_scenes::install(engine::app& a) {
  input_sample::register_class(a);
  temp_test::register_class(a);
  readfile::register_class(a);
  a.world().register_scene("INPUT_SAMPLE", build_input_sample);
  a.world().register_scene("TEMP_TEST", build_temp_test);
  a.world().register_scene("READ_FILE", build_read_file);
}
