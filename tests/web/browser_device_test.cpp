#include "engine/backends/web/browser_device.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr const char* iphone_ua =
    "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148";
constexpr const char* ipad_ua =
    "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148";
constexpr const char* mac_ua =
    "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.0 Safari";
constexpr const char* android_ua =
    "Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/124.0 Mobile Safari";
constexpr const char* linux_ua =
    "Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/124.0";

TEST(browser_device_test, platform_and_class_from_what_the_browser_says) {
  const struct {
    const char* what;
    const char* ua;
    int touch_points;
    float w, h, ratio;
    engine::runtime_platform platform;
    const char* model;
    bool tablet;
  } cases[] = {
      {"iPhone", iphone_ua, 5, 390, 844, 3, engine::runtime_platform::ios, "iPhone", false},
      {"iPhone turned", iphone_ua, 5, 844, 390, 3, engine::runtime_platform::ios, "iPhone", false},
      {"iPad", ipad_ua, 5, 820, 1180, 2, engine::runtime_platform::ios, "iPad", true},
      {"iPad that calls itself a Mac", mac_ua, 5, 1024, 1366, 2, engine::runtime_platform::ios,
       "iPad", true},
      {"Android phone", android_ua, 5, 412, 915, 2.625f, engine::runtime_platform::android,
       "Android phone", false},
      {"Android tablet", android_ua, 10, 800, 1280, 2, engine::runtime_platform::android,
       "Android tablet", true},
      {"a Mac without touch", mac_ua, 0, 1440, 900, 2, engine::runtime_platform::desktop, "Desktop",
       false},
      {"Linux desktop", linux_ua, 0, 1920, 1080, 1, engine::runtime_platform::desktop, "Desktop",
       false},
  };
  for (const auto& c : cases) {
    engine::browser_device::facts f{c.ua, c.touch_points, c.w, c.h, c.ratio};
    const auto d = engine::browser_device::classify(f);
    EXPECT_EQ(d.platform, c.platform) << c.what;
    EXPECT_EQ(d.model, c.model) << c.what;
    if (c.platform == engine::runtime_platform::desktop) {
      EXPECT_EQ(d.width, 768) << c.what;  // the desktop's own layout
      continue;
    }
    EXPECT_EQ(engine::browser_device::tablet_sized(f), c.tablet) << c.what;
    // Portrait pixels, and a density at which the game's own rule sees the same class.
    EXPECT_EQ(d.width, static_cast<int>(std::lround(std::min(c.w, c.h) * c.ratio))) << c.what;
    EXPECT_EQ(d.height, static_cast<int>(std::lround(std::max(c.w, c.h) * c.ratio))) << c.what;
    const float inches =
        std::hypot(static_cast<float>(d.width), static_cast<float>(d.height)) / d.dpi;
    EXPECT_EQ(inches >= 6.5f, c.tablet) << c.what;
  }
}

TEST(browser_device_test, a_screen_it_cannot_read_is_the_desktop) {
  const auto d = engine::browser_device::classify({iphone_ua, 5, 0, 0, 3});
  EXPECT_EQ(d.platform, engine::runtime_platform::desktop);
}

TEST(browser_device_test, the_canvas_has_the_devices_pixels) {
  int w = 0, h = 0;
  engine::browser_device::canvas_pixels(390, 844, 3, w, h);
  EXPECT_EQ(w, 1170);
  EXPECT_EQ(h, 2532);
  engine::browser_device::canvas_pixels(412, 914.67f, 2.625f, w, h);
  EXPECT_EQ(w, 1082);
  EXPECT_EQ(h, 2401);
  engine::browser_device::canvas_pixels(0, 0, 0, w, h);  // hidden, or not laid out yet
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

}  // namespace
