#include "engine/net/web_request.h"

#include <charconv>

#include "engine/core/logger.h"
#include "engine/core/settings.h"
#include "engine/net/web_client.h"

namespace engine {

namespace {
// A whole number from `low` to `high` in setting `key`, or `fallback` with a line in the log.
long long bounded_setting(const settings& s, logger& log, const std::string& key,
                          long long fallback, long long low, long long high) {
  if (!s.has(key)) return fallback;
  const std::string text = s.get(key);
  long long value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) {
    log.error("the setting " + key + " = \"" + text + "\" is not a whole number from " +
              std::to_string(low) + " to " + std::to_string(high) + "; using " +
              std::to_string(fallback));
    return fallback;
  }
  return value;
}
}  // namespace

std::size_t web_limits::body_bound(const settings& s, logger& log, const std::string& key,
                                   std::size_t fallback_kb) {
  return static_cast<std::size_t>(
             bounded_setting(s, log, key, static_cast<long long>(fallback_kb), 1, 64 * 1024)) *
         1024;
}

web_limits web_limits::from(const settings& s, logger& log) {
  web_limits l;
  l.deadline = std::chrono::seconds(
      bounded_setting(s, log, "web_deadline_seconds", l.deadline.count() / 1000, 1, 600));
  l.max_body =
      static_cast<std::size_t>(bounded_setting(
          s, log, "web_max_body_kb", static_cast<long long>(l.max_body / 1024), 1, 64 * 1024)) *
      1024;
  return l;
}

bool is_http_address(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

wait_until web_request::send(web_client& client) {
  client.start(shared_from_this());
  auto self = shared_from_this();
  return wait_until{[self] { return self->is_done(); }};
}

std::shared_ptr<web_request> web_request::get(std::string url) {
  return std::shared_ptr<web_request>(new web_request(std::move(url)));
}

std::shared_ptr<web_request> web_request::post(std::string url, std::string body,
                                               std::string content_type,
                                               std::vector<std::string> headers) {
  auto r = std::shared_ptr<web_request>(new web_request(std::move(url)));
  r->post_ = true;
  r->request_body_ = std::move(body);
  r->headers_ = std::move(headers);
  r->headers_.push_back("Content-Type: " + content_type);
  return r;
}

void web_request::answered(long status, std::string status_line) {
  status_ = status;
  status_line_ = std::move(status_line);
  if (status_ < 400) {
    result_ = web_result::success;
    return;
  }
  result_ = web_result::protocol_error;
  // A transport that saw no status line still names the status the way one would.
  error_ = status_line_.empty() ? "HTTP/1.1 " + std::to_string(status_) : status_line_;
}

void web_request::failed(web_result how, std::string why) {
  result_ = how;
  error_ = std::move(why);
}

}  // namespace engine
