#include "engine/platform/platform_info.h"

namespace engine {

std::optional<platform_info> platform_info::profile(const std::string& name) {
  if (name == "android-phone")
    return platform_info{runtime_platform::android, "Pixel 6", 1080, 1920, 480};
  if (name == "android-tablet")
    return platform_info{runtime_platform::android, "Galaxy Tab A", 800, 1280, 160};
  if (name == "iphone") return platform_info{runtime_platform::ios, "iPhone13,2", 1170, 2532, 460};
  if (name == "ipad") return platform_info{runtime_platform::ios, "iPad13,16", 1640, 2360, 264};
  if (name == "desktop") return platform_info{runtime_platform::desktop, "Desktop", 768, 1024, 96};
  return std::nullopt;
}

std::vector<std::string> platform_info::profile_names() {
  return {"android-phone", "android-tablet", "iphone", "ipad", "desktop"};
}

std::optional<runtime_platform> platform_info::parse_platform(const std::string& name) {
  if (name == "android") return runtime_platform::android;
  if (name == "ios") return runtime_platform::ios;
  if (name == "desktop") return runtime_platform::desktop;
  return std::nullopt;
}

}  // namespace engine
