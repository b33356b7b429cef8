#pragma once

#include <filesystem>
#include <functional>
#include <vector>

// Where the desktop game finds its files. The packaged ones (pictures, sounds, question banks and
// the default settings) are in share/southern-cross beside the binary's bin/ folder, wherever the
// binary was installed or unpacked, so no path of the machine that built it is kept inside; the
// build folder is laid out the same way. The player's own files go under the XDG folders of
// their home: progress in the data folder, their settings (over the packaged ones) in the config
// folder, scaled pictures in the cache.
class install_layout {
 public:
  // Reads a variable of the environment; nullptr when it is not set.
  using environment = std::function<const char*(const char*)>;

  std::vector<std::filesystem::path> asset_dirs;  // in search order
  std::filesystem::path packaged_settings;        // the defaults, documented
  std::filesystem::path player_settings;          // read over them when it exists
  std::filesystem::path data_dir, cache_dir, raw_assets_dir;

  // `binary` is the game's own executable (its real path, symbolic links followed). The
  // SOUTHERN_CROSS_ASSETS, _BUILD_ASSETS, _SETTINGS and _RAW_ASSETS variables point at other
  // files, as tests and authors do.
  static install_layout find(const std::filesystem::path& binary, const environment& env);
  // A data folder of the player's choosing (--data-dir) in place of the XDG one; it holds the cache
  // too (the share picture among it), so that a run given its own folder writes nowhere else.
  void use_data_dir(const std::filesystem::path& dir);
  // The running program's executable, from /proc/self/exe, else `argv0` as it was given.
  static std::filesystem::path running_binary(const char* argv0);
};
