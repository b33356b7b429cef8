#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class runtime_platform { android, ios, desktop };

// What the device reports about itself: platform, model and screen.
struct platform_info {
  runtime_platform platform = runtime_platform::desktop;
  std::string model = "Desktop";
  int width = 768;
  int height = 1024;
  float dpi = 96;
  // The player asked the system for less motion: fades are short and nothing pulses.
  bool reduced_motion = false;

  // The named device profiles: android-phone, android-tablet, iphone, ipad, desktop.
  static std::optional<platform_info> profile(const std::string& name);
  static std::vector<std::string> profile_names();
  static std::optional<runtime_platform> parse_platform(const std::string& name);
};

}  // namespace engine
