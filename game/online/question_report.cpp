#include "game/online/question_report.h"

#include <algorithm>

#include "engine/app/app.h"
#include "engine/core/check.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "game/language/ui_words.h"
#include "game/online/leaderboard_class.h"
#include "game/online/report_answer.h"
#include "game/online/report_queue.h"
#include "game/shell/device_class.h"
#include "game/shell/notice_toast.h"
#include "game/shell/pref_keys.h"
#include "game/shell/sound_manager.h"
#include "game/shell/theme.h"
#include "services/scoreboard/scoreboard_client.h"

namespace {
// The player's words as the server takes them: one line of at most `max` characters, without
// control characters.
std::string plain_text(const std::string& s, std::size_t max) {
  std::string out;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const bool starts = (c & 0xC0) != 0x80;
    if (starts && chars == max) break;
    if (starts) ++chars;
    out += (c < 0x20 || c == 0x7F) ? ' ' : s[i];
  }
  return out;
}
}  // namespace

void question_report::describe(engine::field_list& f) {
  f.add("report_btn", report_btn);
  f.add("report_panel", report_panel);
  f.add("reason_btn", reason_btn);
  f.add("report_text", report_text);
  f.add("send_btn", send_btn);
  f.add("language", language);
  f.add("image", image);
  f.add("reason", reason);
}

void question_report::register_class(engine::app& a) {
  a.classes()
      .add_component<question_report>()
      .instance([] { return of_shell(); })
      .method("set_question", &question_report::set_question)
      .method("show_report_panel", &question_report::show_report_panel)
      .method("choose_reason", &question_report::choose_reason)
      .method("send_report", &question_report::send_report)
      .method("hide_report_panel", &question_report::hide_report_panel)
      .method("send_kept", &question_report::send_kept);
}

question_report* question_report::of_shell() {
  if (auto* shell = sound_manager::Instance)
    return shell->object().get_component<question_report>();
  return nullptr;
}

void question_report::start() {
  // Kept reports go out once a launch: from the launch scene, not from a copy of the shell that
  // first wakes in a scene opened on its own.
  if (app().world().active_scene_name() != device_class::launch_scene_name) return;
  start_routine(send_kept_once_configured());
}

engine::routine question_report::send_kept_once_configured() {
  co_await engine::wait_until{[] {
    auto* lb = leaderboard_class::of_shell();
    return !lb || lb->config_settled();
  }};
  send_kept();
}

void question_report::set_question(std::string bank_language, std::string image_number) {
  language = std::move(bank_language);
  image = std::move(image_number);
  if (report_btn) report_btn->set_active(!language.empty() && !image.empty());
}

void question_report::show_report_panel() {
  sound_manager::effect(sound_effect::tap);
  if (language.empty() || image.empty()) return;
  reason.clear();
  report_text->text.clear();
  report_text->placeholder = ui_words::in_language("report_text_hint");
  paint_reasons();
  report_panel->set_active(true);
  writing_hold.hold(app().clock());
}

void question_report::on_destroy() {
  // The next scene must not inherit a clock that the panel stopped.
  writing_hold.release(app().clock());
}

void question_report::choose_reason(std::string name) {
  SC_FAIL_IF(std::find(reasons.begin(), reasons.end(), name) == reasons.end(),
             "choose_reason: \"" + name + "\" is not one of the reasons");
  sound_manager::effect(sound_effect::tap);
  reason = std::move(name);
  paint_reasons();
}

void question_report::paint_reasons() {
  for (std::size_t i = 0; i < reasons.size(); ++i)
    if (auto* img =
            reason_btn[i] ? reason_btn[i]->object().get_component<engine::image>() : nullptr)
      img->color = reason == reasons[i] ? theme::eucalypt : theme::muted;
  // A report says what is wrong: Send waits for a reason.
  if (send_btn) send_btn->interactable = !reason.empty();
}

void question_report::send_report() {
  if (reason.empty() || language.empty() || image.empty()) return;
  sound_manager::effect(sound_effect::tap);
  services::problem_report r;
  r.language = language;
  r.image = image;
  r.reason = reason;
  r.text = plain_text(report_text->text, max_text);
  r.version = app().settings().get("app_version");
  const std::string name = engine::prefs().get_string(pref_keys::name, "");
  // A player who declined the leaderboard has no name of their own.
  r.user = name == pref_keys::opted_out ? "" : name;
  report_panel->set_active(false);
  writing_hold.release(app().clock());
  reason.clear();
  notice_toast::show_in(app().world(), ui_words::in_language("report_thanks"));
  // Kept first: a report outlives a send that never comes back.
  dispatch(report_queue::keep(r), r);
}

void question_report::hide_report_panel() {
  sound_manager::effect(sound_effect::tap);
  report_panel->set_active(false);
  writing_hold.release(app().clock());
}

void question_report::send_kept() {
  for (const auto& k : report_queue::load()) dispatch(k.id, k.report);
}

void question_report::dispatch(std::int64_t id, const services::problem_report& report) {
  auto& client = services::scoreboard_client::get();
  if (auto* lb = leaderboard_class::of_shell()) client.initialize(lb->api_key, lb->secret_key);
  client.send_report(report, std::make_unique<report_answer>(id));
}
