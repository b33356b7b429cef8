#include "game/online/leaderboard_class.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <nlohmann/json.hpp>

#include "engine/app/app.h"
#include "engine/core/json_mapper.h"
#include "engine/net/web_request.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "game/language/ui_words.h"
#include "game/online/own_rank_line.h"
#include "game/online/scoreboard_callbacks.h"
#include "game/online/web_data.h"
#include "game/shell/device_class.h"
#include "game/shell/notice_toast.h"
#include "game/shell/play_outlets.h"
#include "game/shell/pref_keys.h"
#include "game/shell/sound_manager.h"
#include "protocol/player_name.h"
#include "services/scoreboard/scoreboard_client.h"

const char* const leaderboard_class::MatchEmailPattern =
    R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)";

services::scoreboard_client* leaderboard_class::score_board_service = nullptr;
services::scoreboard_client* leaderboard_class::user_service = nullptr;

void leaderboard_class::describe(engine::field_list& f) {
  f.add("max", max);
  f.add("display_txt", display_txt);
  f.add("rank_txt", rank_txt);
  f.add("register_btn", register_btn);
  f.add("retry_btn", retry_btn);
  f.add("leaderboard_panel", leaderboard_panel);
  f.add("specialLeaderboard_panel", specialLeaderboard_panel);
  f.add("winner_txt", winner_txt);
  f.add("input_panel", input_panel);
  f.add("input_panel_1", input_panel_1);
  f.add("email_field", email_field);
  f.add("API_KEY", api_key);
  f.add("SCRET_KEY", secret_key);
  f.add("LEADER_game_name", leader_game_name);
}

void leaderboard_class::register_class(engine::app& a) {
  a.classes()
      .add_component<leaderboard_class>()
      .instance([] { return of_shell(); })
      .method("goto_home", &leaderboard_class::goto_home)
      .method("agree_event", &leaderboard_class::agree_event)
      .method("Orv_set_default", &leaderboard_class::Orv_set_default)
      .method("go_event", &leaderboard_class::go_event)
      .method("register_event", &leaderboard_class::register_event)
      .method("add_user_details",
              static_cast<void (leaderboard_class::*)(const std::string&, const std::string&)>(
                  &leaderboard_class::add_user_details))
      .method("add_user_score", &leaderboard_class::add_user_score)
      .method("show_leaderboard", &leaderboard_class::show_leaderboard)
      .method("get_leader_board", &leaderboard_class::get_leader_board)
      .method("retry_event", &leaderboard_class::retry_event)
      .method("hide_leaderboard", &leaderboard_class::hide_leaderboard)
      .method("show_winners", &leaderboard_class::show_winners)
      .method("hide_winners", &leaderboard_class::hide_winners)
      .method("openWebsite", &leaderboard_class::open_website)
      .method("visit_link", &leaderboard_class::visit_link)
      .method("exit_app", &leaderboard_class::exit_app)
      .static_method("validateEmail", &leaderboard_class::validate_email)
      .static_method("IsTablet", &leaderboard_class::IsTablet);
}

leaderboard_class* leaderboard_class::of_shell() {
  if (auto* shell = sound_manager::Instance)
    return shell->object().get_component<leaderboard_class>();
  return nullptr;
}

bool leaderboard_class::IsTablet() {
  return device_class::IsTablet();
}

void leaderboard_class::start() {
  // The shell's own board hears every play's results; a copy of the shell that is on its way out
  // hears nothing.
  if (sound_manager::is_shell_object(object()))
    play_outlets::of(app().world()).scores.connect(*this, &leaderboard_class::add_play_score);
  // The start-up belongs to the launch: a copy of the shell that first wakes in another scene
  // (a scene opened on its own) neither moves on nor fetches.
  if (app().world().active_scene_name() != device_class::launch_scene_name) return;
  app().log().mark_secret(secret_key);
  auto& prefs = engine::prefs();
  if (prefs.has_key(pref_keys::scoreboard_token))
    app().log().mark_secret(prefs.get_string(pref_keys::scoreboard_token, ""));
  if (prefs.has_key(pref_keys::owner_secret))
    app().log().mark_secret(prefs.get_string(pref_keys::owner_secret, ""));
  if (prefs.has_key(pref_keys::name) && prefs.has_key(pref_keys::email)) {
    // A registration whose answer never came (no token kept) is sent again, with the same owner
    // secret: the scoreboard answers it as it answered the first.
    const std::string name = prefs.get_string(pref_keys::name, "");
    if (!prefs.has_key(pref_keys::scoreboard_token) && !name.empty() &&
        name != pref_keys::opted_out)
      add_user_details(name, prefs.get_string(pref_keys::email, ""));
    goto_home();
  } else {
    input_panel_1->set_active(true);
  }
  start_routine(GetRequest(app().settings().get("remote_config_url")));
}

engine::routine leaderboard_class::GetRequest(std::string uri) {
  auto request = engine::web_request::get(uri);
  co_await request->send(app().web());
  if (request->result() == engine::web_result::success) apply_remote_config(request->text());
  config_settled_ = true;
}

void leaderboard_class::apply_remote_config(const std::string& body) {
  // The body carries the scoreboard's credentials: it never goes to the log.
  // A member the document lacks changes nothing: the record starts from what is held now, so a
  // reply of {} neither blanks the credentials nor starts every player's count again.
  auto& prefs = engine::prefs();
  const std::string stored_code = prefs.get_string(pref_keys::leaderboard_code, "SYYS");
  WebData data{stored_code, winner_txt->text, api_key, secret_key, leader_game_name};
  std::string error;
  if (!engine::json_mapper::from_json(body, data, &error)) {
    app().log().error("the remote configuration is unreadable (" + error +
                      "); keeping the built-in values");
    return;
  }
  const auto tree = nlohmann::json::parse(body, nullptr, false);
  std::string missing;
  int missing_count = 0;
  for (const char* member : {"leaderboard_code", "winners", "api", "secret", "ld_name"})
    if (!tree.contains(member)) missing += (missing_count++ ? ", " : "") + std::string(member);
  if (missing_count > 0)
    app().log().error("the remote configuration has no " + missing + "; " +
                      (missing_count == 1 ? "that member changes" : "those members change") +
                      " nothing");
  app().log().mark_secret(data.secret);
  api_key = data.api;
  secret_key = data.secret;
  leader_game_name = data.ld_name;
  winner_txt->text = data.winners;
  if (stored_code != data.leaderboard_code) {
    prefs.set_string(pref_keys::leaderboard_code, data.leaderboard_code);
    prefs.set_int(pref_keys::total_right, 0);
  }
}

void leaderboard_class::goto_home() {
  sound_manager::effect(sound_effect::tap);
  device_class::change_scene(device_class::home_scene());
}

void leaderboard_class::agree_event() {
  input_panel_1->set_active(false);
  input_panel->set_active(true);
}

void leaderboard_class::Orv_set_default() {
  auto& prefs = engine::prefs();
  prefs.set_string(pref_keys::name, pref_keys::opted_out);
  prefs.set_string(pref_keys::email, pref_keys::opted_out);
  input_panel_1->set_active(false);
  input_panel->set_active(false);
  goto_home();
}

void leaderboard_class::register_event() {
  sound_manager::effect(sound_effect::tap);
  leaderboard_panel->set_active(false);
  input_panel_1->set_active(false);
  input_panel->set_active(true);
}

namespace {
// The pattern with each \w spelled out as the rule's word characters: letters, decimal digits and
// connecting punctuation, in the Unicode sense. PCRE2's own \w would take every kind of number
// (², ½, Ⅻ) and, of the connecting punctuation, only the underscore.
std::string with_unicode_word_characters(const std::string& pattern) {
  std::string out;
  bool in_class = false;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\' && i + 1 < pattern.size()) {
      if (pattern[i + 1] == 'w')
        out += in_class ? R"(\p{L}\p{Nd}\p{Pc})" : R"([\p{L}\p{Nd}\p{Pc}])";
      else
        out += pattern.substr(i, 2);
      ++i;
      continue;
    }
    if (c == '[') in_class = true;
    if (c == ']') in_class = false;
    out += c;
  }
  return out;
}
}  // namespace

bool leaderboard_class::validate_email(const std::string& email) {
  static pcre2_code* pattern = [] {
    const std::string spelled = with_unicode_word_characters(MatchEmailPattern);
    int code;
    PCRE2_SIZE offset;
    // `$` is the end of the text only, not also the place before a final line break.
    auto* p = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(spelled.c_str()), spelled.size(),
                            PCRE2_UTF | PCRE2_DOLLAR_ENDONLY, &code, &offset, nullptr);
    if (!p) engine::app::current().log().error("the e-mail pattern does not compile");
    return p;
  }();
  if (!pattern) return false;
  pcre2_match_data* m = pcre2_match_data_create_from_pattern(pattern, nullptr);
  // The whole text must match; text that is not UTF-8 does not.
  const int rc = pcre2_match(pattern, reinterpret_cast<PCRE2_SPTR>(email.data()), email.size(), 0,
                             PCRE2_ANCHORED | PCRE2_ENDANCHORED, m, nullptr);
  pcre2_match_data_free(m);
  return rc >= 0;
}

void leaderboard_class::go_event(engine::input_field* input) {
  if (!input || input->text.empty() || email_field->text.empty()) return;
  if (!validate_email(email_field->text)) {
    sound_manager::warn("Invalid", "Invalid Email Address. Please try again");
    return;
  }
  const std::string name = CreateUserCallBack::with_new_suffix(input->text + "| ");
  // The scoreboard's own rule for names, said before anything is stored.
  using rule = protocol::player_name;
  if (const auto problem = rule::check(name); problem != rule::problem::none) {
    const char* why = problem == rule::problem::too_long        ? "name_too_long"
                      : problem == rule::problem::mixed_scripts ? "name_mixed_letters"
                                                                : "name_unseen_character";
    app().log().info(std::string("the name is refused: ") + rule::reason(problem));
    sound_manager::warn(ui_words::in_language("invalid_name"), ui_words::in_language(why));
    return;
  }
  auto& prefs = engine::prefs();
  prefs.set_string(pref_keys::name, name);
  prefs.set_string(pref_keys::email, email_field->text);
  input_panel->set_active(false);
  add_user_details(name, email_field->text);
  goto_home();
}

namespace {
// What a registration's and a score's callbacks do again, on the shell's leaderboard as it is
// then (the scene that sent them may be gone).
void register_again(const std::string& name, int tries, int score_after) {
  if (auto* board = leaderboard_class::of_shell())
    board->add_user_details(name, engine::prefs().get_string(pref_keys::email, ""), tries,
                            score_after);
}
void send_score(int score) {
  if (auto* board = leaderboard_class::of_shell()) board->add_user_score(score, 1);
}
}  // namespace

void leaderboard_class::add_play_score(int right_answer_total) {
  // A player who declined the leaderboard sends no score of a play.
  if (engine::prefs().get_string(pref_keys::name, "") == pref_keys::opted_out) return;
  add_user_score(right_answer_total, 1);
}

void leaderboard_class::add_user_details(const std::string& name, const std::string& email) {
  add_user_details(name, email, 0, -1);
}

void leaderboard_class::add_user_details(const std::string& name, const std::string& email,
                                         int tries, int score_after) {
  auto& client = services::scoreboard_client::get();
  client.initialize(api_key, secret_key);
  user_service = &client;
  const std::string password = app().settings().get("scoreboard_password");
  app().log().mark_secret(password);
  // The device's own secret, made once: a registration sent again with it, its answer lost, is
  // answered as the first was.
  auto& prefs = engine::prefs();
  std::string secret = prefs.get_string(pref_keys::owner_secret, "");
  if (secret.size() != 64) {
    secret = services::scoreboard_client::new_owner_secret();
    prefs.set_string(pref_keys::owner_secret, secret);
  }
  app().log().mark_secret(secret);
  user_service->create_user(
      name, password, email,
      std::make_unique<CreateUserCallBack>(tries, score_after, register_again, send_score), secret);
}

void leaderboard_class::add_user_score(int score, int level) {
  (void)level;  // not sent
  auto& client = services::scoreboard_client::get();
  client.initialize(api_key, secret_key);
  score_board_service = &client;
  auto& prefs = engine::prefs();
  score_board_service->save_user_score(
      leader_game_name, prefs.get_string(pref_keys::name, ""), score,
      prefs.get_string(pref_keys::scoreboard_token, ""),
      std::make_unique<add_user_score_leaderboard>(score, register_again));
}

void leaderboard_class::show_leaderboard() {
  leaderboard_panel->set_active(true);
  get_leader_board();
}

void leaderboard_class::get_leader_board() {
  leaderboard_panel->set_active(true);
  auto& client = services::scoreboard_client::get();
  client.initialize(api_key, secret_key);
  score_board_service = &client;
  display_txt->text = "Getting Data\nPlease Wait ...";
  display_txt->highlight_line = -1;
  leaderboard_list_class::clear_table(*display_txt);
  if (retry_btn) retry_btn->set_active(false);
  score_board_service->get_top_n_rankers(
      leader_game_name, max, std::make_unique<leaderboard_list_class>(display_txt, retry_btn));
  get_own_rank();
}

void leaderboard_class::retry_event() {
  sound_manager::effect(sound_effect::tap);
  get_leader_board();
}

void leaderboard_class::get_own_rank() {
  if (!rank_txt) return;
  // Hidden until the server places the player; an old line must not stand beside a new list.
  rank_txt->object().set_active(false);
  const std::string own = engine::prefs().get_string(pref_keys::name, "");
  const bool joined = !own.empty() && own != pref_keys::opted_out;
  if (register_btn) register_btn->set_active(!joined);
  if (!joined) return;
  score_board_service->get_rank(leader_game_name, own, std::make_unique<own_rank_line>(rank_txt));
}

void leaderboard_class::hide_leaderboard() {
  leaderboard_panel->set_active(false);
}

void leaderboard_class::show_winners() {
  sound_manager::effect(sound_effect::tap);
  specialLeaderboard_panel->set_active(true);
}

void leaderboard_class::hide_winners() {
  sound_manager::effect(sound_effect::tap);
  specialLeaderboard_panel->set_active(false);
}

void leaderboard_class::open_website() {
  sound_manager::effect(sound_effect::tap);
  app().platform().open_url(app().settings().get("website_url"));
  notice_toast::show_in(app().world(), ui_words::in_language("opening_website"));
}

void leaderboard_class::visit_link(std::string link) {
  app().platform().open_url(link);
}

void leaderboard_class::exit_app() {
  app().platform().request_quit();
}
