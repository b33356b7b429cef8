#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/platform_services.h"

namespace engine {

// The platform of tests and the scenario runner: it records what the game asked for.
class headless_platform : public platform_services {
 public:
  void open_url(const std::string& url) override {
    opened_urls.push_back(url);
    if (!has_browser) unopened.push_back(url);
  }
  // A phone's sheet; a desktop has none, and the text goes to the clipboard.
  share_outcome share(const share_request& request) override {
    shares.push_back(request);
    return device().platform == runtime_platform::desktop ? share_outcome::clipboard
                                                          : share_outcome::sheet;
  }
  std::string own_address() const override { return page_address; }
  void request_quit() override { quit = true; }
  bool quit_requested() const override { return quit; }
  bool can_quit() const override { return quits; }
  std::vector<std::string> take_unopened() override { return std::exchange(unopened, {}); }
  void audio_start(std::uint64_t source, const audio_clip& clip, bool loop, float volume) override;
  void audio_stop(std::uint64_t source) override;
  void announce(const std::string& text) override { announcements.push_back(text); }

  std::vector<std::string> opened_urls;
  std::vector<share_request> shares;
  bool quit = false;
  bool quits = true;         // false: as a browser page, which cannot close itself
  bool has_browser = true;   // false: every address stays unopened
  std::string page_address;  // as a browser page, the address it was opened at
  std::vector<std::string> unopened;
  std::vector<std::string> announcements;
  // The clip each source is playing, by source.
  std::map<std::uint64_t, std::string> playing;
};

}  // namespace engine
