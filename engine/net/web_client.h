#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/net/web_request.h"

namespace engine {

class logger;

// Raised by the blocking GET when no HTTP answer can be had.
class web_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Carries web requests, polled once a frame on the main thread, and offers a blocking GET for the
// code that must wait for its answer where waiting is possible. Every request is held to the
// client's limits (a request may bound its body lower): a server that never answers, or answers
// without end, costs the player a "no answer", not the game. Each build has one transport:
// curl_web_client on the desktop and in tests, fetch_web_client in the browser; the app gets it
// from make_web_client.
class web_client {
 public:
  virtual ~web_client() = default;
  web_client(const web_client&) = delete;
  web_client& operator=(const web_client&) = delete;

  virtual void start(std::shared_ptr<web_request> r) = 0;
  // Moves transfers along and completes finished requests; never blocks.
  virtual void poll() = 0;
  virtual std::size_t in_flight() const = 0;

  void set_limits(web_limits l) { limits_ = l; }
  const web_limits& limits() const { return limits_; }

  struct response {
    long status = 0;
    std::string body;
  };
  // Whether get_blocking can wait for an answer here: a page cannot.
  virtual bool can_block() const = 0;
  // Waits for the answer; gzip and deflate bodies are decompressed. Raises web_error, saying
  // why, for an address that is not http(s), a request that gets no whole answer within `limits`,
  // or a transport that cannot wait.
  virtual response get_blocking(const std::string& url, const web_limits& limits) = 0;
  response get_blocking(const std::string& url) { return get_blocking(url, limits_); }

 protected:
  web_client() = default;

  // A request as its transport reads it, and the transport's verdict on it.
  static const std::string& url_of(const web_request& r) { return r.url_; }
  static bool is_post(const web_request& r) { return r.post_; }
  static const std::string& body_to_send(const web_request& r) { return r.request_body_; }
  static const std::vector<std::string>& header_lines(const web_request& r) { return r.headers_; }
  // The most of `r`'s answer that may be kept: its own bound, never above the client's.
  std::size_t body_bound(const web_request& r) const {
    return r.max_body_ && r.max_body_ < limits_.max_body ? r.max_body_ : limits_.max_body;
  }
  static std::string& answer_body(web_request& r) { return r.body_; }
  static std::string& status_line(web_request& r) { return r.status_line_; }
  static long& status(web_request& r) { return r.status_; }
  static void answered(web_request& r, long status, std::string line) {
    r.answered(status, std::move(line));
  }
  static void failed(web_request& r, web_result how, std::string why) {
    r.failed(how, std::move(why));
  }

 private:
  web_limits limits_;
};

// This build's transport.
std::unique_ptr<web_client> make_web_client(logger& log);

}  // namespace engine
