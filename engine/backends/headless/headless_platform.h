#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/platform/platform_services.h"

namespace engine {

// The platform of tests and the scenario runner: it records what the game asked for.
class headless_platform : public platform_services {
 public:
  void open_url(const std::string& url) override { opened_urls.push_back(url); }
  void share(const share_request& request) override { shares.push_back(request); }
  void request_quit() override { quit = true; }
  bool quit_requested() const override { return quit; }
  void audio_start(std::uint64_t source, const audio_clip& clip, bool loop, float volume) override;
  void audio_stop(std::uint64_t source) override;
  void announce(const std::string& text) override { announcements.push_back(text); }

  std::vector<std::string> opened_urls;
  std::vector<share_request> shares;
  bool quit = false;
  std::vector<std::string> announcements;
  // The clip each source is playing, by source.
  std::map<std::uint64_t, std::string> playing;
};

}  // namespace engine
