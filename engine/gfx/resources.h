#pragma once

#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/gfx/asset_fetcher.h"
#include "engine/gfx/sprite.h"

namespace engine {

class logger;

// Packaged assets by name: "img/43" is the picture img/43.png under one of the asset folders,
// "sfx/tap" the sound sfx/tap.wav. Assets can also be made in code and added by name.
// A picture read from a file lives as long as someone draws it: the question pictures of a level
// go with its scene, so memory does not grow level by level. Pictures made in code stay.
// Where some assets come later (an asset_fetcher: the browser's page), a picture asked for before
// it came is an empty sprite that gets its picture in the frame it arrives in, and a sound or a
// bank is a file that is put in place when it comes.
class resources {
 public:
  resources(std::vector<std::filesystem::path> roots, logger& log)
      : roots_(std::move(roots)), log_(log) {}

  // The sprite, or null when there is no such picture or it cannot be read; either is logged, a
  // missing one once. Ask has_picture first for a picture that may well be absent.
  std::shared_ptr<sprite> load_sprite(const std::string& name);
  void add_sprite(const std::string& name, std::shared_ptr<sprite> s) {
    sprites_[name] = std::move(s);
  }
  // How many pictures read from files are alive now (held by something that draws them).
  std::size_t live_file_pictures() const;
  bool has_picture(const std::string& name) const;
  // A picture that will be drawn soon: where pictures come later it is asked for now and kept
  // (the last few so asked) until it is drawn; from files it is read when it is first drawn.
  void will_draw(const std::string& name);

  // A clip by name; it plays from its file, and without one (logged once) it is silent.
  std::shared_ptr<audio_clip> load_clip(const std::string& name);

  std::filesystem::path find_file(const std::string& relative) const;
  // Whether a file is here, on its way or can be had (asking for it now), or none of these.
  asset_fetcher::status want_file(const std::string& relative);
  asset_fetcher::status file_status(const std::string& relative) const;
  const std::vector<std::filesystem::path>& roots() const { return roots_; }

  // Assets that come later are asked of `f` from now on (the browser's page); null for none.
  void fetch_through(asset_fetcher* f) { fetcher_ = f; }
  // Gives the pictures that came since the last frame to their sprites; from the app's frame.
  // How many of them are on a sprite still in use.
  int settle();
  // Searches `root` before the other asset folders from now on (a test's own files over the
  // game's).
  void search_first(const std::filesystem::path& root);

 private:
  std::vector<std::filesystem::path> roots_;
  logger& log_;
  std::map<std::string, std::shared_ptr<sprite>> sprites_;   // made in code
  std::map<std::string, std::weak_ptr<sprite>> from_files_;  // read from files, while in use
  std::map<std::string, std::shared_ptr<audio_clip>> clips_;
  asset_fetcher* fetcher_ = nullptr;
  std::map<std::string, std::weak_ptr<sprite>> coming_;  // pictures asked for that have not come
  std::deque<std::shared_ptr<sprite>> ahead_;            // asked for by will_draw
};

}  // namespace engine
