#pragma once

#include <string>

// The device class (Android tablet, Android phone, iPhone, iPad) and the scene variant of each, as
// worked out afresh at every scene change; and the one way the game changes scenes: behind a white
// fade with multiplier 3.
class device_class {
 public:
  // The scene that opens first, the same on every device.
  static constexpr const char* launch_scene_name = "LAUNCH";
  // A screen whose longest side has 800 pixels or more, on Android or iOS, with a diagonal of at
  // least 6.5 inches.
  static bool IsTablet();
  static std::string home_scene();
  // `from_level_list`: a level started from the home menu opens the iPad scene on an Android
  // tablet.
  static std::string game_scene(bool from_level_list = false);
  static void change_scene(const std::string& scene);
};
