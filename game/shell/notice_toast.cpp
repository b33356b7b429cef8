#include "game/shell/notice_toast.h"

#include "engine/app/app.h"
#include "engine/platform/platform_services.h"
#include "engine/ui/text_label.h"
#include "engine/ui/ui_builder.h"
#include "game/shell/theme.h"

void notice_toast::describe(engine::field_list& f) {
  f.add("label", label);
  f.add("seconds", seconds);
}

void notice_toast::register_class(engine::app& a) {
  a.classes().add_component<notice_toast>().method("show", &notice_toast::show);
}

notice_toast& notice_toast::build(engine::ui_builder& ui, engine::game_object* parent) {
  // Low on the screen, just above the banner, as a phone's own notices stand: clear of the game's
  // name and of the lives at the top. It only tells, so taps go through it to what lies beneath;
  // over the panels and the ads' views alike.
  // A light card with a gold rim, so that it stands out on a dark bar and on a white panel.
  auto& pill = ui.panel("NoticeToast", parent, {{0.08f, 0}, {0.92f, 0}, {0, 160}, {0, 290}},
                        theme::gold, 65);
  // Held sideways every band of the screen is taken, so it lies over the banner's, which holds
  // nothing to press.
  pill.set_landscape_layout({{0.2f, 0}, {0.8f, 0}, {0, 4}, {0, 126}});
  pill.set_layer(engine::game_object::stacking::system);
  pill.set_passes_clicks(true);
  auto& toast = pill.add_component<notice_toast>();
  auto& card = ui.panel("NoticeCard", &pill, engine::layout_rect::fill(6), theme::paper, 59);
  toast.label = &ui.label("NoticeText", &card, engine::layout_rect::fill(18), "", 44, theme::ink);
  pill.set_active(false);
  return toast;
}

void notice_toast::show_in(engine::world& w, std::string text, double for_seconds) {
  if (auto* toast = w.find_component<notice_toast>(true)) {
    toast->show_for(std::move(text), for_seconds > 0 ? for_seconds : toast->seconds);
    return;
  }
  w.app().log().info("notice (this scene has no toast): " + text);
}

void notice_toast::show(std::string text) {
  show_for(std::move(text), seconds);
}

void notice_toast::show_for(std::string text, double for_seconds) {
  // Said to a screen reader too: a notice changes nothing it could find on its own.
  app().platform().announce(text);
  label->text = std::move(text);
  object().set_active(true);
  stop_all_routines();
  start_routine(hide_after(app().clock().real_time() + for_seconds));
}

engine::routine notice_toast::hide_after(double deadline) {
  const auto& clock = app().clock();
  co_await engine::wait_until{[&clock, deadline] { return clock.real_time() >= deadline - 1e-6; }};
  object().set_active(false);
}
