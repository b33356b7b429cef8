#include "app/quiz-scenario/quiz_hooks.h"

#include <cstdlib>

#include "game/game_install.h"

namespace {
std::filesystem::path env_or(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  return v && *v ? v : fallback;
}
}  // namespace

std::filesystem::path quiz_hooks::settings_file() const {
  return env_or("SOUTHERN_CROSS_SETTINGS", SC_SOURCE_ASSETS "/settings.ini");
}

std::vector<std::filesystem::path> quiz_hooks::asset_dirs() const {
  return {env_or("SOUTHERN_CROSS_BUILD_ASSETS", SC_BUILD_ASSETS), env_or("SOUTHERN_CROSS_ASSETS", SC_SOURCE_ASSETS)};
}

void quiz_hooks::install(engine::app& a) { install_game(a); }

std::optional<scenario::step_result> quiz_hooks::run_step(scenario::scenario_context&,
                                                          const std::vector<scenario::word>&) {
  return std::nullopt;
}
