#include "app/quiz-scenario/quiz_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "app/quiz-scenario/layout_checks.h"
#include "app/quiz-scenario/text_checks.h"
#include "app/scenario/expect_equal.h"
#include "app/scenario/scenario_context.h"
#include "app/scenario/scene_query.h"
#include "app/scenario/step_kit.h"
#include "app/scenario/step_table.h"
#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/core/text_util.h"
#include "engine/gfx/resources.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/game_install.h"
#include "game/quiz/game_controller.h"
#include "game/scenes/launch_scene.h"
#include "game/shell/sound_manager.h"
#include "server/score_store.h"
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
    return scenario::expect_equal("the " + w[2].text + " identifier", w[3].text,
                                  ads.last_id(w[2].text));
  }
  const auto counters = ads.counters();
  auto it = w.size() == 4 ? counters.find(w[2].text) : counters.end();
  const auto want = w.size() == 4 ? scenario::int_of(w[3]) : std::nullopt;
  if (it == counters.end() || !want)
    return scenario::step_result::fail(
        "expected: expect ads COUNTER N, with a counter among banner_live, "
        "banner_created, interstitial_show_requests, interstitial_shown, "
        "reward_show_requests, reward_showing");
  return scenario::expect_equal(w[2].text, *want, it->second);
}

// `relaunch`: the game started again as a new process finds it: the kept objects go (the shell,
// the services and their requests in flight), the texts are drawn at the size laid out until a
// scene reads the stored choice, the preference store and the settings stay, and the launch scene
// opens.
scenario::step_result relaunch(scenario::step_kit& kit, const std::vector<scenario::word>& w) {
  if (w.size() != 1) return scenario::step_result::fail("expected: relaunch");
  auto& world = kit.app().world();
  kit.app().fader().cancel();
  for (const auto& o : world.persistent_scene().objects()) world.destroy(*o);
  world.settle_outside_frame();
  world.set_text_scale(1);
  world.load_scene(launch_scene::name);
  return scenario::step_result::pass();
}

// `asset "PATH" "TEXT"`: the scenario's own asset folder, searched before the game's, holds PATH
// with TEXT, so that a file of the game can be damaged for one scenario.
scenario::step_result asset(scenario::step_kit& kit, const std::vector<scenario::word>& w) {
  if (w.size() != 3 || !w[1].quoted || !w[2].quoted || w[1].text.empty())
    return scenario::step_result::fail("expected: asset \"PATH\" \"TEXT\"");
  const std::filesystem::path name = w[1].text;
  if (name.is_absolute() || name.lexically_normal().string().rfind("..", 0) == 0)
    return scenario::step_result::fail("an asset is named inside the asset folder, found " +
                                       w[1].text);
  const auto dir = kit.ctx().temp_dir() / "assets";
  const auto file = dir / name;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out.write(w[2].text.data(), static_cast<std::streamsize>(w[2].text.size())))
    return scenario::step_result::fail("cannot write " + file.string());
  kit.app().resources().search_first(dir);
  return scenario::step_result::pass();
}

// `screenshot "FILE.png"`: the screen as the player sees it, at the device's pixel size.
scenario::step_result screenshot(scenario::step_kit& kit, const std::vector<scenario::word>& w) {
  if (w.size() != 2 || !w[1].quoted || w[1].text.empty())
    return scenario::step_result::fail("expected: screenshot \"FILE.png\"");
  const std::filesystem::path name = w[1].text;
  // Files land in the output folder, never elsewhere.
  if (name.is_absolute() || name.lexically_normal().string().rfind("..", 0) == 0)
    return scenario::step_result::fail("a screenshot is named inside the output folder, found " +
                                       w[1].text);
  const auto file = kit.ctx().out_dir() / name;
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  auto& a = kit.app();
  engine::frame_renderer renderer(a);
  const auto& dev = a.platform().device();
  std::string error;
  if (!renderer.save_png(dev.width, dev.height, file, &error))
    return scenario::step_result::fail(error);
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

std::optional<std::string> quiz_hooks::first_scene() const {
  return launch_scene::name;
}

std::optional<scenario::sound_view> quiz_hooks::sounds(engine::app& a, std::string* error) {
  auto* sm =
      dynamic_cast<sound_manager*>(scenario::scene_query(a).live_component("sound_manager", error));
  if (!sm) return std::nullopt;
  // The shell object's first source plays the music, its second the effects.
  const auto sources = sm->object().get_components<engine::audio_source>();
  scenario::sound_view view;
  if (!sources.empty()) view.music = sources[0];
  if (sources.size() > 1) view.effects = sources[1];
  for (auto& clip : sm->sound_clip) view.effect_clips.push_back(clip.get());
  return view;
}

void quiz_hooks::add_steps(scenario::step_table& table, scenario::step_kit& kit) {
  using words = const std::vector<scenario::word>&;
  table.add_step("answer", [&kit](words w) {
    if (w.size() != 2 || (w[1].text != "right" && w[1].text != "wrong"))
      return scenario::step_result::fail("expected: answer right|wrong");
    return answer(kit.app(), w[1].text == "right");
  });
  table.add_step("ads", [](words w) { return ads_step(w); });
  table.add_check("ads", [](words w) { return expect_ads(w); });
  table.add_check("ads-id", [](words w) { return expect_ads(w); });
  table.add_step("scoreboard", [this, &kit](words w) { return scoreboard_step(kit.ctx(), w); });
  table.add_check("scoreboard", [this](words w) { return expect_scoreboard(w); });
  table.add_step("screenshot", [&kit](words w) { return screenshot(kit, w); });
  table.add_step("relaunch", [&kit](words w) { return relaunch(kit, w); });
  table.add_step("asset", [&kit](words w) { return asset(kit, w); });
  text_checks::add(table, kit);
  layout_checks::add(table, kit);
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
  if (w.size() >= 4 && (w[2].text == "reports" || w[2].text == "report-text"))
    return expect_reports(w);
  return scenario::step_result::fail(
      "expected: expect scoreboard users N | expect scoreboard best \"GAME\" \"USER\" N | "
      "expect scoreboard reports N | expect scoreboard reports \"LANGUAGE\" \"IMAGE\" REASON N | "
      "expect scoreboard report-text \"LANGUAGE\" \"IMAGE\" \"TEXT\"");
}

scenario::step_result quiz_hooks::expect_reports(const std::vector<scenario::word>& w) {
  const auto groups = scoreboard_->store()->report_groups();
  if (!groups) return scenario::step_result::fail("the scoreboard's reports cannot be read");
  auto question = [&](const std::string& language, const std::string& image) {
    auto it = std::find_if(groups->begin(), groups->end(), [&](const auto& g) {
      return g.language == language && g.image == image;
    });
    return it == groups->end() ? nullptr : &*it;
  };
  if (w[2].text == "reports" && w.size() == 4) {
    long long n = 0;
    for (const auto& g : *groups) n += g.count;
    return scenario::expect_equal("the number of reports", w[3].text, std::to_string(n));
  }
  if (w[2].text == "reports" && w.size() == 7) {
    const auto* g = question(w[3].text, w[4].text);
    long long n = 0;
    if (g)
      if (auto it = g->reasons.find(w[5].text); it != g->reasons.end()) n = it->second;
    return scenario::expect_equal(
        "the reports of " + w[5].text + " on " + w[3].text + " " + w[4].text, w[6].text,
        std::to_string(n));
  }
  if (w[2].text == "report-text" && w.size() == 6) {
    const auto* g = question(w[3].text, w[4].text);
    if (g && std::find(g->texts.begin(), g->texts.end(), w[5].text) != g->texts.end())
      return scenario::step_result::pass();
    std::string found;
    for (const auto& t : g ? g->texts : std::vector<std::string>{}) found += " \"" + t + "\"";
    return scenario::step_result::fail("expected a report on " + w[3].text + " " + w[4].text +
                                       " saying \"" + w[5].text + "\", found" +
                                       (found.empty() ? " none" : found));
  }
  return scenario::step_result::fail(
      "expected: expect scoreboard reports N | expect scoreboard reports \"LANGUAGE\" \"IMAGE\" "
      "REASON N | expect scoreboard report-text \"LANGUAGE\" \"IMAGE\" \"TEXT\"");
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
