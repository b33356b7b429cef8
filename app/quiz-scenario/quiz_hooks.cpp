#include "app/quiz-scenario/quiz_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/scenario/scenario_context.h"
#include "app/scenario/scene_query.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/core/app.h"
#include "engine/core/text_util.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/game_install.h"
#include "game/quiz/game_controller.h"
#include "game/scenes/launch_scene.h"
#include "server/scoreboard_server.h"
#include "services/ads/sim_ads_service.h"
#include "services/scoreboard/scoreboard_client.h"
#include "tools/authoring/authoring_scenes.h"

namespace {
std::filesystem::path env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

// `answer right` / `answer wrong`: taps an option of the question on screen as a player would.
scenario::step_result answer(engine::app& a, bool right) {
  std::string error;
  scenario::scene_query q(a);
  auto* gc = dynamic_cast<game_controller*>(q.live_component("game_controller", &error));
  if (!gc) return scenario::step_result::fail(error);
  const auto count = q.field("game_controller.question_count", &error);
  const long long n = count ? std::get<long long>(count->ref->get()) : 0;
  if (n < 1) return scenario::step_result::fail("no question is on screen yet");
  const auto right_field =
      q.field("game_controller.questions[" + std::to_string(n - 1) + "].right_opt", &error);
  if (!right_field) return scenario::step_result::fail(error);
  const std::string right_opt = std::get<std::string>(right_field->ref->get());
  const std::string want = engine::text_util::without_spaces(right_opt);
  for (auto* b : gc->opt_btn) {
    if (!b || !scenario::scene_query::shown(&b->object())) continue;
    auto* label = b->object().get_component_in_children<engine::text_label>();
    const bool is_right =
        label && engine::text_util::without_spaces(label->text).find(want) != std::string::npos;
    auto* img = b->object().get_component<engine::image>();
    const bool red = img && img->color.near(engine::color::red(), 0.0001f);
    if (right ? is_right : (!is_right && !red)) {
      if (!b->can_click()) return scenario::step_result::fail("the option is not interactable");
      b->click();
      a.world().settle_outside_frame();
      return scenario::step_result::pass();
    }
  }
  return scenario::step_result::fail(right ? "no shown option holds the right answer \"" +
                                                 right_opt + "\""
                                           : "every shown option is right or already red");
}
// `ads fill on|off`, `ads reward`, `ads close`: the player and the network, as the ads service sees
// them.
scenario::step_result ads_step(const std::vector<scenario::word>& w) {
  auto& ads = services::sim_ads_service::get();
  if (w.size() == 3 && w[1].text == "fill" && (w[2].text == "on" || w[2].text == "off")) {
    ads.set_fill(w[2].text == "on");
    return scenario::step_result::pass();
  }
  if (w.size() == 2 && w[1].text == "reward") {
    if (ads.counters()["reward_showing"] == 0)
      return scenario::step_result::fail("no rewarded video is showing");
    ads.watch_reward_to_end();
    return scenario::step_result::pass();
  }
  if (w.size() == 2 && w[1].text == "close") {
    if (!ads.showing()) return scenario::step_result::fail("no ad is showing");
    ads.close_top();
    return scenario::step_result::pass();
  }
  return scenario::step_result::fail("expected: ads fill on|off | ads reward | ads close");
}

scenario::step_result expect_ads(const std::vector<scenario::word>& w) {
  auto& ads = services::sim_ads_service::get();
  if (w[1].text == "ads-id") {
    static const char* kinds[] = {"app", "banner", "interstitial", "rewarded"};
    if (w.size() != 4 ||
        std::find(std::begin(kinds), std::end(kinds), w[2].text) == std::end(kinds))
      return scenario::step_result::fail(
          "expected: expect ads-id app|banner|interstitial|rewarded \"ID\"");
    const auto found = ads.last_id(w[2].text);
    if (found != w[3].text)
      return scenario::step_result::fail("expected the " + w[2].text + " identifier \"" +
                                         w[3].text + "\", found \"" + found + "\"");
    return scenario::step_result::pass();
  }
  const auto counters = ads.counters();
  auto it = w.size() == 4 ? counters.find(w[2].text) : counters.end();
  if (it == counters.end())
    return scenario::step_result::fail(
        "expected: expect ads COUNTER N, with a counter among banner_live, "
        "banner_created, interstitial_show_requests, interstitial_shown, "
        "reward_show_requests, reward_showing");
  if (std::to_string(it->second) != w[3].text)
    return scenario::step_result::fail("expected " + w[2].text + " " + w[3].text + ", found " +
                                       std::to_string(it->second));
  return scenario::step_result::pass();
}
}  // namespace

std::filesystem::path quiz_hooks::settings_file() const {
  return env_or("SOUTHERN_CROSS_SETTINGS", SC_SOURCE_ASSETS "/settings.ini");
}

std::vector<std::filesystem::path> quiz_hooks::asset_dirs() const {
  return {env_or("SOUTHERN_CROSS_BUILD_ASSETS", SC_BUILD_ASSETS),
          env_or("SOUTHERN_CROSS_ASSETS", SC_SOURCE_ASSETS)};
}

void quiz_hooks::install(engine::app& a) {
  install_game(a);
  authoring_scenes::install(a);
}

std::optional<scenario::step_result> quiz_hooks::run_step(
    scenario::scenario_context& ctx, const std::vector<scenario::word>& words) {
  auto& a = ctx.app();
  const auto& step = words[0].text;
  if (step == "launch") {
    if (words.size() != 1) return scenario::step_result::fail("expected: launch");
    a.fader().cancel();
    a.world().load_scene(launch_scene::name);
    return scenario::step_result::pass();
  }
  if (step == "answer") {
    if (words.size() != 2 || (words[1].text != "right" && words[1].text != "wrong"))
      return scenario::step_result::fail("expected: answer right|wrong");
    return answer(a, words[1].text == "right");
  }
  if (step == "ads") return ads_step(words);
  if (step == "scoreboard") return scoreboard_step(ctx, words);
  if (step == "expect" && words.size() >= 2 && words[1].text == "scoreboard")
    return expect_scoreboard(words);
  if (step == "expect" && words.size() >= 2 &&
      (words[1].text == "ads" || words[1].text == "ads-id"))
    return expect_ads(words);
  if (step == "screenshot") {
    if (words.size() != 2 || !words[1].quoted || words[1].text.empty())
      return scenario::step_result::fail("expected: screenshot \"FILE.png\"");
    const std::filesystem::path name = words[1].text;
    // Files land in the output folder, never elsewhere.
    if (name.is_absolute() || name.lexically_normal().string().rfind("..", 0) == 0)
      return scenario::step_result::fail("a screenshot is named inside the output folder, found " +
                                         words[1].text);
    const auto file = ctx.out_dir() / name;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    engine::frame_renderer renderer(a);
    const auto& dev = a.platform().device();
    std::string error;
    if (!renderer.save_png(dev.width, dev.height, file, &error))
      return scenario::step_result::fail(error);
    return scenario::step_result::pass();
  }
  return std::nullopt;
}

quiz_hooks::quiz_hooks() = default;
quiz_hooks::~quiz_hooks() = default;

scenario::step_result quiz_hooks::scoreboard_step(scenario::scenario_context& ctx,
                                                  const std::vector<scenario::word>& w) {
  if (w.size() == 2 && w[1].text == "start") {
    scoreboard_ = std::make_unique<scoreboard_server>();
    std::string error;
    if (!scoreboard_->start(ctx.temp_dir() / "scoreboard.db", 0, &error)) {
      scoreboard_.reset();
      return scenario::step_result::fail(error);
    }
    ctx.app().settings().set("scoreboard_url", scoreboard_->base_url());
    return scenario::step_result::pass();
  }
  if (!scoreboard_)
    return scenario::step_result::fail("the scoreboard server is not started (scoreboard start)");
  if (w.size() == 4 && w[1].text == "app") {
    scoreboard_->add_app(w[2].text, w[3].text);
    return scenario::step_result::pass();
  }
  if (w.size() == 5 && w[1].text == "score") {
    char* end = nullptr;
    const double v = std::strtod(w[4].text.c_str(), &end);
    if (w[4].quoted || !end || *end)
      return scenario::step_result::fail("the score must be a number");
    scoreboard_->add_score(w[2].text, w[3].text, v);
    return scenario::step_result::pass();
  }
  return scenario::step_result::fail(
      "expected: scoreboard start | scoreboard app \"API_KEY\" \"SECRET_KEY\" | scoreboard score "
      "\"GAME\" \"USER\" N");
}

scenario::step_result quiz_hooks::expect_scoreboard(const std::vector<scenario::word>& w) {
  if (!scoreboard_)
    return scenario::step_result::fail("the scoreboard server is not started (scoreboard start)");
  if (w.size() == 4 && w[2].text == "users") {
    const int n = scoreboard_->user_count();
    if (std::to_string(n) != w[3].text)
      return scenario::step_result::fail("expected " + w[3].text + " users, found " +
                                         std::to_string(n));
    return scenario::step_result::pass();
  }
  if (w.size() == 6 && w[2].text == "best") {
    const auto best = scoreboard_->best(w[3].text, w[4].text);
    if (!best)
      return scenario::step_result::fail("expected a best score of " + w[5].text +
                                         ", found no score");
    if (std::abs(*best - std::strtod(w[5].text.c_str(), nullptr)) > 0.0001)
      return scenario::step_result::fail("expected a best score of " + w[5].text + ", found " +
                                         std::to_string(*best));
    return scenario::step_result::pass();
  }
  return scenario::step_result::fail(
      "expected: expect scoreboard users N | expect scoreboard best \"GAME\" \"USER\" N");
}

bool quiz_hooks::busy(engine::app& a) {
  auto* c = a.world().find_kept<services::scoreboard_client>();
  return c && c->in_flight() > 0;
}

std::optional<std::string> quiz_hooks::placeholder(scenario::scenario_context&,
                                                   const std::string& name) {
  if (name == "scoreboard" && scoreboard_) return scoreboard_->base_url();
  return std::nullopt;
}

void quiz_hooks::finish(scenario::scenario_context&) {
  scoreboard_.reset();
}
