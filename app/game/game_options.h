#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// What the player asked for on the game's command line, or the reason the line cannot be used.
// Every value is checked here, before SDL or the game start, so that a mistyped option gets a
// sentence naming what would have worked instead of a window that does the wrong thing.
class game_options {
 public:
  std::string device = "desktop";
  int window_w = 0, window_h = 0;  // 0: the device's shape, fitted to the screen
  std::filesystem::path screenshot;
  double after = 2;                                            // seconds run before the screenshot
  std::filesystem::path data_dir;                              // empty: the default folder
  std::vector<std::pair<std::string, std::string>> overrides;  // --set key=value, in order
  bool verbose = false;  // every log line to the terminal, not only the errors
  bool help = false;
  std::string error;  // empty when the line is good

  // The arguments after the program's name.
  static game_options parse(const std::vector<std::string>& args);
  // Every option with its values; `default_data_dir` is shown as the default of --data-dir.
  static std::string help_text(const std::string& program,
                               const std::filesystem::path& default_data_dir);
};
