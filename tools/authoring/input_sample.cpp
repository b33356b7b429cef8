#include "tools/authoring/input_sample.h"

#include "engine/app/app.h"
#include "engine/platform/input_state.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"

void input_sample::describe(engine::field_list& f) {
  f.add("question", question);
  f.add("op1", op1);
  f.add("op2", op2);
  f.add("op3", op3);
  f.add("op4", op4);
  f.add("img", img);
  f.add("ans", ans);
  f.add("is_private", is_private);
  f.add("data", data);
}

void input_sample::register_class(engine::app& a) {
  a.classes().add_component<input_sample>();
}

std::string input_sample::entry_line(const std::string& q, const std::string& o1,
                                     const std::string& o2, const std::string& o3,
                                     const std::string& o4, const std::string& a,
                                     const std::string& image) {
  // The texts go in as typed: the line is for an author to paste, who sees what was typed.
  return "all_questions.Add(new Question(\"" + q + "\",\"" + o1 + "\",\"" + o2 + "\",\"" + o3 +
         "\",\"" + o4 + "\",\"" + a + "\",\"img_" + image + "\",true));";
}

void input_sample::update() {
  auto& in = app().input();
  if (in.key_down("LeftShift")) {
    app().log().info(is_private->is_on ? "True" : "False");
    data += "\n " + entry_line(question->text, op1->text, op2->text, op3->text, op4->text,
                               ans->text, img->text);
    for (auto* field : {ans, img, op4, op3, op2, op1, question}) field->text.clear();
    is_private->is_on = true;
  }
  if (in.key_down("Escape")) app().log().info(data);
}
