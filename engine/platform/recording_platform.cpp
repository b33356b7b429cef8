#include "engine/platform/recording_platform.h"

#include "engine/core/logger.h"
#include "engine/net/web_request.h"

namespace engine {

void recording_platform::log_to(logger& log) {
  if (&log == log_) return;
  for (const auto& l : log_->lines()) l.error ? log.error(l.text) : log.info(l.text);
  log_ = &log;
}

void recording_platform::open_url(const std::string& url) {
  opened_urls.push_back(url);
  // A file or script address from a bad setting must never reach the system's opener.
  if (!is_http_address(url)) {
    log_->error("not opening " + url + ": only web addresses are opened");
    return;
  }
  open_web_address(url);
}

void recording_platform::announce(const std::string& text) {
  if (announcements.size() >= kept_announcements)
    announcements.erase(announcements.begin(), announcements.begin() + static_cast<std::ptrdiff_t>(
                                                                           kept_announcements / 2));
  announcements.push_back(text);
  read_out(text);
}

share_outcome recording_platform::share(const share_request& request) {
  shares.push_back(request);
  return carry_out_share(request);
}

}  // namespace engine
