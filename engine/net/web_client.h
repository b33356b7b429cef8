#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/net/web_request.h"

namespace engine {

class logger;

// Raised by the blocking GET when no HTTP answer can be had.
class web_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs web requests through libcurl's multi interface, polled once a frame on the main thread;
// also offers a blocking GET for the code that must wait for its answer. Every request is held to
// the client's limits (a request may bound its body lower): a server that never answers, or
// answers without end, costs the player a "no answer", not the game.
class web_client {
 public:
  explicit web_client(logger& log);
  ~web_client();
  web_client(const web_client&) = delete;
  web_client& operator=(const web_client&) = delete;

  void start(std::shared_ptr<web_request> r);
  void set_limits(web_limits l) { limits_ = l; }
  const web_limits& limits() const { return limits_; }
  // Moves transfers along and completes finished requests; never blocks.
  void poll();
  std::size_t in_flight() const { return transfers_.size(); }

  struct response {
    long status = 0;
    std::string body;
  };
  // Waits for the answer; gzip and deflate bodies are decompressed. Raises web_error, saying
  // why, for an address that is not http(s) or a request that gets no whole answer within the
  // limits.
  static response get_blocking(const std::string& url, const web_limits& limits = {});

 private:
  struct transfer;
  // The page's transport says here which requests got no answer; libcurl's has no such need.
  [[maybe_unused]] logger& log_;
  void* multi_ = nullptr;
  web_limits limits_;
  std::map<void*, std::unique_ptr<transfer>> transfers_;
};

}  // namespace engine
