#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class web_request;
class logger;

// Raised by the blocking GET when no HTTP answer can be had.
class web_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Runs web requests through libcurl's multi interface, polled once a frame on the main thread;
// also offers a blocking GET for the code that must wait for its answer.
class web_client {
 public:
  explicit web_client(logger& log);
  ~web_client();
  web_client(const web_client&) = delete;
  web_client& operator=(const web_client&) = delete;

  void start(std::shared_ptr<web_request> r);
  // Moves transfers along and completes finished requests; never blocks.
  void poll();
  std::size_t in_flight() const { return transfers_.size(); }

  struct response {
    long status = 0;
    std::string body;
  };
  // Waits for the answer; gzip and deflate bodies are decompressed. Raises web_error for an
  // address that is not http(s) or a request that gets no answer.
  static response get_blocking(const std::string& url);

 private:
  struct transfer;
  // The page's transport says here which requests got no answer; libcurl's has no such need.
  [[maybe_unused]] logger& log_;
  void* multi_ = nullptr;
  std::map<void*, std::unique_ptr<transfer>> transfers_;
};

}  // namespace engine
