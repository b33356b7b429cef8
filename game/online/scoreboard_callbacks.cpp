#include "game/online/scoreboard_callbacks.h"

#include <charconv>
#include <cmath>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/random_source.h"
#include "engine/core/text_util.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/table_label.h"
#include "game/shell/pref_keys.h"

namespace {
engine::logger& log() {
  return engine::app::current().log();
}

// The first n characters (not bytes) of s.
std::string first_characters(const std::string& s, std::size_t n) {
  std::size_t seen = 0, i = 0;
  for (; i < s.size(); ++i) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == n) break;
      ++seen;
    }
  }
  return s.substr(0, i);
}

// A whole score as plain digits, whatever its size; any other in the shortest text that reads
// back as the same number.
std::string shortest(double v) {
  char buf[400];  // room for the digits of the largest double
  const bool whole = std::isfinite(v) && v == std::trunc(v);
  auto [end, ec] = whole ? std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed)
                         : std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

void CreateUserCallBack::OnSuccess(const services::game_record& response) {
  // The player's scores need this token from now on; it never shows in the log.
  if (!response.token.empty()) {
    log().mark_secret(response.token);
    engine::prefs().set_string(pref_keys::scoreboard_token, response.token);
  }
  log().info(" USER ADDED ");
  if (score_after_ >= 0 && send_score_) send_score_(score_after_);
}

std::string CreateUserCallBack::with_new_suffix(const std::string& name) {
  const auto bar = name.find("| ");
  std::string fresh = (bar == std::string::npos ? name : name.substr(0, bar)) + "| ";
  for (int i = 0; i < 3; ++i) fresh += std::to_string(engine::rand_range(1, 100));
  return fresh;
}
void CreateUserCallBack::OnException(const std::string& ex) {
  log().info(ex);
}
void CreateUserCallBack::OnFailure(long status, const std::string& ex) {
  // Two devices drew the same name: this one takes another suffix, as the player would never
  // know which to pick. A few tries, then the next start tries again.
  constexpr int most_tries = 5;
  auto& prefs = engine::prefs();
  const std::string name = prefs.get_string(pref_keys::name, "");
  if (status == 409 && again_ && tries_ < most_tries && !name.empty() &&
      name != pref_keys::opted_out) {
    const std::string fresh = with_new_suffix(name);
    log().info("the name " + name + " is another player's; registering as " + fresh);
    prefs.set_string(pref_keys::name, fresh);
    again_(fresh, tries_ + 1, score_after_);
    return;
  }
  OnException(ex);
}

void add_user_score_leaderboard::OnSuccess(const services::game_record&) {
  log().info("Score Added");
}
void add_user_score_leaderboard::OnException(const std::string&) {
  log().info("Error in adding score");
}
void add_user_score_leaderboard::OnFailure(long status, const std::string& ex) {
  auto& prefs = engine::prefs();
  // The name is registered and this device holds no token for it (or not the right one): with
  // its owner secret the device registers again, which gives the token back, and the score goes.
  if (status == 403 && score_ >= 0 && register_again_ && prefs.has_key(pref_keys::owner_secret)) {
    log().info("the scoreboard asks for the name's token; registering again to send the score");
    register_again_(prefs.get_string(pref_keys::name, ""), 0, score_);
    return;
  }
  log().info_once("score refused " + std::to_string(status),
                  "a score the scoreboard refused (" + std::to_string(status) + "): " + ex);
  OnException(ex);
}

std::string leaderboard_list_class::display_leader_name(const std::string& name) {
  return name.substr(0, name.find('|'));
}

std::string leaderboard_list_class::parse_name(const std::string& temp) {
  const std::size_t n = engine::text_util::utf8_length(temp);
  const std::string out =
      n >= 8 ? first_characters(temp, 8) + "." : temp + std::string(11 - n, ' ');
  // Odd as it reads, this line's words are fixed: readers of the log count on them. Keep it.
  log().info(out + "   hiiitt");
  return out;
}

void leaderboard_list_class::clear_table(engine::rich_text_label& label) {
  if (auto* table = label.object().get_component<engine::table_label>()) {
    table->rows.clear();
    table->highlight_row = -1;
  }
}

void leaderboard_list_class::OnSuccess(const services::game_record& response) {
  if (!display_txt) return;
  display_txt->text = "";
  display_txt->highlight_line = -1;
  clear_table(*display_txt);
  if (retry_btn) retry_btn->set_active(false);
  // The rows are drawn as a table of their parts, in the words the text holds.
  auto* table = display_txt->object().get_component<engine::table_label>();
  services::scoreboard_client::get().console_log("gameName is " + response.name);
  // The player's own row stands out. The opt-out marker is everyone's who declined, so it is
  // nobody's own.
  const std::string own = engine::prefs().get_string(pref_keys::name, "");
  int rank = 0;
  for (auto& e : response.scores) {
    if (e.user_name == own && !own.empty() && own != pref_keys::opted_out &&
        display_txt->highlight_line < 0)
      display_txt->highlight_line = rank;
    const std::string number = std::to_string(++rank) + "-";
    const std::string name = parse_name(display_leader_name(e.user_name));
    const std::string score = shortest(e.value);
    display_txt->text += number + " " + name + std::string(13, ' ') + score + "\n";
    if (table)
      table->rows.push_back({number, name.substr(0, name.find_last_not_of(' ') + 1), score});
  }
  if (table) table->highlight_row = display_txt->highlight_line;
  if (response.scores.empty()) display_txt->text = "No One is on the leaderboard.";
}

void leaderboard_list_class::OnException(const std::string&) {
  if (!display_txt) return;
  display_txt->text = "No Response.";
  display_txt->highlight_line = -1;
  clear_table(*display_txt);
  if (retry_btn) retry_btn->set_active(true);
}
