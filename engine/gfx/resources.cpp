#include "engine/gfx/resources.h"

#include "engine/core/logger.h"
#include "engine/gfx/png_codec.h"

namespace engine {

std::filesystem::path resources::find_file(const std::string& relative) const {
  // Names come from data files: keep them inside the asset folders.
  if (relative.empty() || relative.find("..") != std::string::npos || relative.front() == '/')
    return {};
  for (auto& root : roots_) {
    auto p = root / relative;
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

void resources::search_first(const std::filesystem::path& root) {
  std::erase(roots_, root);
  roots_.insert(roots_.begin(), root);
}

bool resources::has_picture(const std::string& name) const {
  return sprites_.count(name) || !find_file(name + ".png").empty();
}

std::size_t resources::live_file_pictures() const {
  std::size_t n = 0;
  for (auto& [name, s] : from_files_) n += !s.expired();
  return n;
}

std::shared_ptr<sprite> resources::load_sprite(const std::string& name) {
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  if (auto it = from_files_.find(name); it != from_files_.end())
    if (auto alive = it->second.lock()) return alive;
  auto file = find_file(name + ".png");
  if (file.empty()) {
    log_.error_once("missing picture " + name,
                    "picture " + name + " is missing from the assets; nothing is drawn for it");
    return nullptr;
  }
  std::string error;
  auto tex = png_codec::read_file(file, &error);
  if (!tex) {
    log_.error("picture " + name + " skipped: " + error);
    return nullptr;
  }
  auto s = std::make_shared<sprite>(name, std::make_shared<texture>(std::move(*tex)));
  std::erase_if(from_files_, [](const auto& e) { return e.second.expired(); });
  from_files_[name] = s;
  return s;
}

std::shared_ptr<audio_clip> resources::load_clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  auto c = std::make_shared<audio_clip>(name, find_file(name + ".wav"));
  if (c->file().empty())
    log_.error_once("missing sound " + name,
                    "sound " + name + " is missing from the assets; it plays as silence");
  clips_[name] = c;
  return c;
}

}  // namespace engine
