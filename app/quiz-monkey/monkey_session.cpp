#include "app/quiz-monkey/monkey_session.h"

#include <chrono>
#include <filesystem>
#include <ostream>
#include <thread>

#include "app/quiz-monkey/monkey_dice.h"
#include "app/quiz-monkey/monkey_invariants.h"
#include "app/quiz-monkey/monkey_player.h"
#include "app/quiz-scenario/quiz_hooks.h"
#include "app/scenario/scenario_context.h"
#include "app/scenario/step_kit.h"
#include "app/scenario/step_runner.h"
#include "engine/app/app.h"
#include "engine/net/web_client.h"
#include "engine/platform/platform_info.h"
#include "game/shell/pref_keys.h"

namespace {

using scenario::word;

word bare(const std::string& text) {
  return {text, false};
}
word quoted(const std::string& text) {
  return {text, true};
}

// Every request sent during the last frame gets its answer before the next one (on loopback to
// a closed port, at once), so that the seed alone decides what the next frame sees.
void answer_requests(engine::app& a) {
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (a.web().in_flight() > 0 && std::chrono::steady_clock::now() < give_up) {
    a.web().poll();
    if (a.web().in_flight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

constexpr std::size_t kept_moves = 40;

}  // namespace

bool monkey_session::step(scenario::step_runner& steps, std::vector<word> words, outcome& out) {
  const std::string line = scenario::join_words(words);
  out.setup.push_back(line);
  const auto r = steps.run(words);
  if (r.ok) return true;
  out.broken = "the set-up step `" + line + "` failed: " + r.reason;
  return false;
}

bool monkey_session::set_up(scenario::step_runner& steps, monkey_dice& dice, outcome& out) {
  if (!step(steps, {bare("seed"), bare(std::to_string(seed_ % 2147483647))}, out)) return false;
  const auto profiles = engine::platform_info::profile_names();
  if (!step(steps, {bare("device"), bare(dice.pick(profiles))}, out)) return false;
  // Now and then a screen no profile has: tiny, wide, or one that reports no density at all.
  if (dice.chance(0.1)) {
    const std::vector<std::vector<int>> screens = {
        {320, 480, 0}, {480, 320, 120}, {2560, 1080, 96}, {1080, 1920, 0}, {720, 720, 1000}};
    const auto& s = dice.pick(screens);
    if (!step(steps,
              {bare("device"), bare("screen"), bare(std::to_string(s[0])),
               bare(std::to_string(s[1])), bare(std::to_string(s[2]))},
              out))
      return false;
  }
  if (dice.chance(0.2) && !step(steps, {bare("ads"), bare("fill"), bare("off")}, out)) return false;
  return fill_store(steps, dice, out);
}

bool monkey_session::fill_store(scenario::step_runner& steps, monkey_dice& dice, outcome& out) {
  auto set_int = [&](const char* key, int v) {
    return step(steps, {bare("pref"), bare("set"), bare(key), bare(std::to_string(v))}, out);
  };
  auto set_text = [&](const char* key, const std::string& v) {
    return step(steps, {bare("pref"), bare("set-text"), bare(key), quoted(v)}, out);
  };
  // The language nearly always: one of the six, now and then one there is none of.
  if (dice.chance(0.9) && !set_int(pref_keys::language_index, dice.odd_int(0, 5))) return false;
  struct int_key {
    const char* key;
    int lo, hi;
  };
  const std::vector<int_key> ints = {{pref_keys::coins, 0, 200},
                                     {pref_keys::playing_level, 0, 12},
                                     {pref_keys::unlocked_level, 1, 12},
                                     {pref_keys::selected_level, 0, 13},
                                     {pref_keys::total_right, 0, 1000},
                                     {pref_keys::music, 0, 1},
                                     {pref_keys::sound, 0, 1}};
  for (const auto& k : ints) {
    if (!dice.chance(0.5)) continue;
    // A store written by another build may hold a text where a number belongs.
    const bool ok = dice.chance(0.05) ? set_text(k.key, dice.typed_text())
                                      : set_int(k.key, dice.odd_int(k.lo, k.hi));
    if (!ok) return false;
  }
  const std::vector<std::string> names = {"", pref_keys::opted_out, "Zoe| 123", "Zoe"};
  const std::vector<std::string> emails = {"", pref_keys::opted_out, "zoe@example.com", "zoe@"};
  if (dice.chance(0.5) &&
      !set_text(pref_keys::name, dice.chance(0.5) ? dice.pick(names) : dice.typed_text()))
    return false;
  if (dice.chance(0.5) &&
      !set_text(pref_keys::email, dice.chance(0.5) ? dice.pick(emails) : dice.typed_text()))
    return false;
  if (dice.chance(0.4)) {
    std::string order;
    switch (dice.between(0, 5)) {
      case 0:  // a permutation, of any length
      {
        order = "{\"arr\":[";
        const long long n = dice.between(0, 300);
        for (long long i = 0; i < n; ++i)
          order += (i ? "," : "") + std::to_string(dice.between(0, n > 0 ? n - 1 : 0));
        order += "]}";
        break;
      }
      case 1:
        order = "{\"arr\":[-5,99999,2147483647,-2147483648,3]}";
        break;
      case 2:
        order = "{\"arr\":[1,2,\"x\"]}";
        break;
      case 3:
        order = "{\"arr\":[1.5,1e300,true]}";
        break;
      default:
        order = dice.typed_text();
        break;
    }
    if (!set_text(pref_keys::save_index, order)) return false;
  }
  if (dice.chance(0.3) && !set_text(pref_keys::leaderboard_code, dice.typed_text())) return false;
  return true;
}

monkey_session::outcome monkey_session::run() {
  outcome out;
  at(0);
  quiz_hooks hooks;
  scenario::scenario_context ctx(hooks, std::filesystem::temp_directory_path());
  scenario::step_runner steps(ctx);
  monkey_dice dice(seed_);
  auto& a = ctx.app();
  monkey_invariants checks(a);
  auto remember = [&](const std::string& line) {
    if (trace_) *trace_ << line << "\n";
    out.moves.push_back(line);
    if (out.moves.size() > kept_moves) out.moves.pop_front();
  };
  auto finish = [&](std::optional<std::string> broken) {
    out.broken = std::move(broken);
    out.broken_at = out.frames;
    out.log = checks.recent_log();
    at(out.frames);
    return out;
  };
  try {
    if (!set_up(steps, dice, out)) return out;
    checks.check();  // the store's balance before any play
    if (!step(steps, {bare("launch")}, out)) return out;
    checks.launched();
    if (auto broken = checks.check()) return finish(broken);
    monkey_player player(a, dice);
    const long long budget = dice.between(600, 12000);
    while (out.frames < budget && !a.quit_requested()) {
      at(out.frames + 1);
      const auto m = player.next();
      checks.tapped(player.take_tapped());
      remember("frame " + std::to_string(out.frames + 1) + ": " + m.what);
      for (int i = 0; i < m.frames && out.frames < budget && !a.quit_requested(); ++i) {
        at(out.frames + 1);
        answer_requests(a);
        ctx.frame(scenario::step_kit::frame_length);
        ++out.frames;
        if (auto broken = checks.check()) return finish(broken);
      }
    }
  } catch (const std::exception& e) {
    return finish(std::string("an error escaped: ") + e.what());
  }
  out.log = checks.recent_log();
  at(out.frames);
  return out;
}
