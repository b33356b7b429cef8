#pragma once

#include <string>
#include <vector>

#include "engine/platform/platform_services.h"

namespace engine {

class logger;

// What the desktop and the browser platforms do alike: every request is kept, as the headless
// platform keeps them, only web addresses are ever opened, and the platform's lines go to a log
// it is handed, then to the app's once there is an app. A back-end supplies only how an address
// opens and how a share reaches the player.
class recording_platform : public platform_services {
 public:
  // Lines go to `log` until log_to names the app's log.
  explicit recording_platform(logger& log) : log_(&log) {}

  // From now on every line goes to `log`, after the lines logged so far: the app's log, once
  // there is an app (which needs its platform before it has a log).
  void log_to(logger& log);

  void open_url(const std::string& url) final;
  share_outcome share(const share_request& request) final;
  void announce(const std::string& text) final;
  void request_quit() final { quit_ = true; }
  bool quit_requested() const final { return quit_; }

  std::vector<std::string> opened_urls;
  std::vector<share_request> shares;
  // The last announcements, the newest last (a long session keeps only the latest).
  std::vector<std::string> announcements;
  static constexpr std::size_t kept_announcements = 50;

 protected:
  // Opens a web address (already kept and checked).
  virtual void open_web_address(const std::string& url) = 0;
  // Hands a share to the player (already kept), and says where it went.
  virtual share_outcome carry_out_share(const share_request& request) = 0;
  // Reads an announcement out (already kept); a window has nothing to read it.
  virtual void read_out(const std::string&) {}

  logger& log() const { return *log_; }

 private:
  logger* log_;
  bool quit_ = false;
};

}  // namespace engine
