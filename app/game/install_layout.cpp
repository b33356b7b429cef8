/*
 * Works out the paths the game reads and writes, from the binary's location and the environment,
 * without creating or checking any of them. find() fills the whole layout; use_data_dir() may then
 * replace the data and cache folders, so it has to run before those paths are copied elsewhere.
 */
#include "app/game/install_layout.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// $VAR/southern-cross, or ~/FALLBACK/southern-cross as the XDG base directories specify for a
// variable that is unset or empty.
fs::path xdg_dir(const install_layout::environment& env, const char* var,
                 const char* fallback_under_home) {
  // Without HOME the base is /tmp. With HOME=/home/u and no XDG_CACHE_HOME the cache is
  // /home/u/.cache/southern-cross.
  if (const char* v = env(var); v && *v) return fs::path(v) / "southern-cross";
  const char* home = env("HOME");
  return fs::path(home && *home ? home : "/tmp") / fallback_under_home / "southern-cross";
}

fs::path env_or(const install_layout::environment& env, const char* name,
                const fs::path& fallback) {
  const char* v = env(name);
  return v && *v ? fs::path(v) : fallback;
}

}  // namespace

install_layout install_layout::find(const fs::path& binary, const environment& env) {
  // bin/southern-cross -> share/southern-cross; lexically, so that a folder that is not there yet
  // still gives a path the log can name.
  const fs::path packaged =
      (binary.parent_path() / ".." / "share" / "southern-cross").lexically_normal();
  install_layout l;
  // The build folder is searched first. With neither variable set both entries are the packaged
  // folder, and the find keeps it from being listed twice.
  for (const auto& dir : {env_or(env, "SOUTHERN_CROSS_BUILD_ASSETS", packaged),
                          env_or(env, "SOUTHERN_CROSS_ASSETS", packaged)})
    if (std::find(l.asset_dirs.begin(), l.asset_dirs.end(), dir) == l.asset_dirs.end())
      l.asset_dirs.push_back(dir);
  l.packaged_settings = env_or(env, "SOUTHERN_CROSS_SETTINGS", packaged / "settings.ini");
  l.player_settings = xdg_dir(env, "XDG_CONFIG_HOME", ".config") / "settings.ini";
  l.data_dir = xdg_dir(env, "XDG_DATA_HOME", ".local/share");
  l.cache_dir = xdg_dir(env, "XDG_CACHE_HOME", ".cache");
  l.raw_assets_dir = env_or(env, "SOUTHERN_CROSS_RAW_ASSETS", packaged / "raw");
  return l;
}

// Both settings files stay where find() put them.
void install_layout::use_data_dir(const fs::path& dir) {
  data_dir = dir;
  cache_dir = dir / "cache";
}

fs::path install_layout::running_binary(const char* argv0) {
  std::error_code ec;
  auto self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !self.empty()) return self;
  // Reached when /proc cannot be read; a relative argv0 is taken from the current folder.
  return fs::absolute(argv0 ? fs::path(argv0) : fs::path("southern-cross"), ec);
}
