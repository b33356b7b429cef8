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
  return sprites_.count(name) || !find_file(name + ".png").empty() ||
         (fetcher_ && fetcher_->has_picture(name));
}

asset_fetcher::status resources::file_status(const std::string& relative) const {
  if (!find_file(relative).empty()) return asset_fetcher::status::here;
  return fetcher_ ? fetcher_->file_status(relative) : asset_fetcher::status::unknown;
}

asset_fetcher::status resources::want_file(const std::string& relative) {
  if (!find_file(relative).empty()) return asset_fetcher::status::here;
  return fetcher_ ? fetcher_->want_file(relative) : asset_fetcher::status::unknown;
}

void resources::will_draw(const std::string& name) {
  if (!fetcher_ || !fetcher_->has_picture(name) || !find_file(name + ".png").empty()) return;
  auto s = load_sprite(name);
  if (!s) return;
  std::erase(ahead_, s);
  ahead_.push_back(std::move(s));
  // The question on screen and the next: a few decoded pictures at most wait to be drawn.
  constexpr std::size_t kept_ahead = 3;
  while (ahead_.size() > kept_ahead) ahead_.pop_front();
}

int resources::settle() {
  if (!fetcher_) return 0;
  int shown = 0;
  for (auto& a : fetcher_->take_arrivals()) {
    auto it = coming_.find(a.name);
    if (it == coming_.end()) continue;
    auto s = it->second.lock();
    coming_.erase(it);
    if (!a.picture) {
      log_.error("picture " + a.name + " could not be had (" + a.error +
                 "); nothing is drawn for it until it is asked for again");
      // The next ask fetches it again.
      from_files_.erase(a.name);
      continue;
    }
    if (!s) continue;  // no one draws it any more
    s->replace_source(std::make_shared<texture>(std::move(*a.picture)));
    ++shown;
  }
  return shown;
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
  if (file.empty() && fetcher_ && fetcher_->has_picture(name)) {
    // Drawn as nothing until it comes (settle).
    auto s = std::make_shared<sprite>(name, std::make_shared<texture>());
    std::erase_if(from_files_, [](const auto& e) { return e.second.expired(); });
    from_files_[name] = s;
    coming_[name] = s;
    fetcher_->want_picture(name);
    return s;
  }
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
  auto file = find_file(name + ".wav");
  // A sound that comes later plays from where it will be put; the platform asks for it.
  if (file.empty() && !roots_.empty() &&
      file_status(name + ".wav") != asset_fetcher::status::unknown)
    file = roots_.front() / (name + ".wav");
  auto c = std::make_shared<audio_clip>(name, file);
  if (c->file().empty())
    log_.error_once("missing sound " + name,
                    "sound " + name + " is missing from the assets; it plays as silence");
  clips_[name] = c;
  return c;
}

}  // namespace engine
