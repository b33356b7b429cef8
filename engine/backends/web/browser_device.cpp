#include "engine/backends/web/browser_device.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool has(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

constexpr float css_pixels_per_inch = 160;

}  // namespace

bool browser_device::tablet_sized(const facts& f) {
  const float ratio = f.pixel_ratio > 0 ? f.pixel_ratio : 1;
  const float longest = std::max(f.screen_w, f.screen_h) * ratio;
  const float diagonal = std::hypot(f.screen_w, f.screen_h) / css_pixels_per_inch;
  return longest >= 800 && diagonal >= 6.5f;
}

platform_info browser_device::classify(const facts& f) {
  const std::string& ua = f.user_agent;
  const bool ios = has(ua, "iPhone") || has(ua, "iPad") || has(ua, "iPod") ||
                   (has(ua, "Macintosh") && f.max_touch_points > 1);
  const bool android = !ios && has(ua, "Android");
  if ((!ios && !android) || !(f.screen_w > 0 && f.screen_h > 0))
    return *platform_info::profile("desktop");
  const float ratio = f.pixel_ratio > 0 ? f.pixel_ratio : 1;
  platform_info d;
  d.platform = ios ? runtime_platform::ios : runtime_platform::android;
  const bool tablet = tablet_sized(f);
  d.model = ios ? (tablet ? "iPad" : "iPhone") : (tablet ? "Android tablet" : "Android phone");
  d.width = static_cast<int>(std::lround(std::min(f.screen_w, f.screen_h) * ratio));
  d.height = static_cast<int>(std::lround(std::max(f.screen_w, f.screen_h) * ratio));
  d.dpi = css_pixels_per_inch * ratio;
  return d;
}

void browser_device::canvas_pixels(float css_w, float css_h, float pixel_ratio, int& w, int& h) {
  const float ratio = pixel_ratio > 0 ? pixel_ratio : 1;
  w = std::max(1, static_cast<int>(std::lround(css_w * ratio)));
  h = std::max(1, static_cast<int>(std::lround(css_h * ratio)));
}

}  // namespace engine
