#include "app/quiz-scenario/quiz_hooks.h"

#include <cstdlib>

#include "app/scenario/scenario_context.h"
#include "app/scenario/scene_query.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/core/app.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "game/game_install.h"
#include "game/quiz/game_controller.h"
#include "game/shell/launch_scene.h"
#include "tools/authoring/authoring_scenes.h"

namespace {
std::filesystem::path env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}

std::string without_spaces(std::string s) {
  std::erase(s, ' ');
  return s;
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
  const std::string want = without_spaces(right_opt);
  for (auto* b : gc->opt_btn) {
    if (!b || !scenario::scene_query::shown(&b->object())) continue;
    auto* label = b->object().get_component_in_children<engine::text_label>();
    const bool is_right = label && without_spaces(label->text).find(want) != std::string::npos;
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
