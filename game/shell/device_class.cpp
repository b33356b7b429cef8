#include "game/shell/device_class.h"

#include <cmath>

#include "engine/app/app.h"
#include "engine/platform/platform_services.h"
#include "engine/scene/fade_loader.h"
#include "game/shell/sound_manager.h"

namespace {
bool is_android() {
  if (auto* s = sound_manager::Instance) return s->is_android();
  return engine::app::current().platform().device().platform == engine::runtime_platform::android;
}

bool is_iphone() {
  return engine::app::current().platform().device().model.rfind("iPhone", 0) == 0;
}
}  // namespace

bool device_class::IsTablet() {
  const auto& d = engine::app::current().platform().device();
  const int longest = d.width > d.height ? d.width : d.height;
  if (longest < 800) return false;
  if (d.platform != engine::runtime_platform::android &&
      d.platform != engine::runtime_platform::ios)
    return false;
  // In single precision, as the device reports its figures.
  const float h = static_cast<float>(d.height) / d.dpi;
  const float w = static_cast<float>(d.width) / d.dpi;
  const float diagonal = std::sqrt(h * h + w * w);
  return diagonal >= 6.5f;  // false for NaN
}

std::string device_class::home_scene() {
  if (is_android()) return IsTablet() ? "TAB_HOME" : "ANDROID_HOME";
  return is_iphone() ? "IOS_HOME_PHONE" : "IOS_HOME_IPAD";
}

std::string device_class::game_scene(bool from_level_list) {
  if (is_android()) {
    if (!IsTablet()) return "ANDROID_PHONE";
    return from_level_list ? "IOS_IPAD" : "ANDROID_TABLET";
  }
  return is_iphone() ? "IOS_IPHONE" : "IOS_IPAD";
}

void device_class::change_scene(const std::string& scene) {
  engine::app::current().fader().fade_to(scene, engine::color::white(), 3.0f);
}
