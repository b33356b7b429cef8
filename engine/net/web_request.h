#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class settings;
class logger;
class web_client;

// What any web request may take: its whole answer within `deadline`, and at most `max_body`
// bytes of it once decompressed (so a small compressed body cannot inflate past it either). Past
// either, the request fails as one without an answer does.
struct web_limits {
  std::chrono::milliseconds deadline{15000};
  std::size_t max_body = 2u << 20;

  // From the settings web_deadline_seconds and web_max_body_kb; a bad value is reported and the
  // default kept.
  static web_limits from(const settings& s, logger& log);
  // The bound in kilobytes of setting `key` for one kind of request, in bytes (`fallback_kb`
  // when unset or bad, which is reported).
  static std::size_t body_bound(const settings& s, logger& log, const std::string& key,
                                std::size_t fallback_kb);
};

// How a web request ended.
enum class web_result {
  in_progress,
  success,
  connection_error,       // no answer: refused, unreachable, timed out
  protocol_error,         // an answer with an HTTP error status
  data_processing_error,  // an answer that could not be read (for example bad compression)
};

// Whether `url` is an http:// or https:// address, the only kind the web clients fetch.
bool is_http_address(const std::string& url);

// One non-blocking GET. A routine sends it and waits:
//   auto req = engine::web_request::get(url);
//   co_await req->send(app().web());
//   if (req->result() == engine::web_result::success) use(req->text());
class web_request : public std::enable_shared_from_this<web_request> {
 public:
  static std::shared_ptr<web_request> get(std::string url);
  // A POST of `body` with extra header lines ("Name: value").
  static std::shared_ptr<web_request> post(std::string url, std::string body,
                                           std::string content_type,
                                           std::vector<std::string> headers = {});

  // Starts the request on `client` (the app's); the awaitable resumes once it has completed.
  wait_until send(web_client& client);
  // A bound of this request's own on its answer, below the client's (0: the client's).
  web_request& limit_body(std::size_t bytes) {
    max_body_ = bytes;
    return *this;
  }

  const std::string& url() const { return url_; }
  web_result result() const { return result_; }
  bool is_done() const { return result_ != web_result::in_progress; }
  long status() const { return status_; }
  const std::string& text() const { return body_; }
  const std::string& error() const { return error_; }

 private:
  friend class web_client;
  explicit web_request(std::string url) : url_(std::move(url)) {}
  // The transport's verdict. An answer is a success below status 400 and a protocol error from
  // there, named by its status line; `failed` is a request that had no readable answer.
  void answered(long status, std::string status_line);
  void failed(web_result how, std::string why);

  std::string url_;
  bool post_ = false;
  std::string request_body_;
  std::vector<std::string> headers_;
  std::size_t max_body_ = 0;
  web_result result_ = web_result::in_progress;
  long status_ = 0;
  std::string body_;
  std::string error_;
  std::string status_line_;
};

}  // namespace engine
