#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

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
//   co_await req->send();
//   if (req->result() == engine::web_result::success) use(req->text());
class web_request : public std::enable_shared_from_this<web_request> {
 public:
  static std::shared_ptr<web_request> get(std::string url);
  // A POST of `body` with extra header lines ("Name: value").
  static std::shared_ptr<web_request> post(std::string url, std::string body,
                                           std::string content_type,
                                           std::vector<std::string> headers = {});

  // Starts the request on the app's web client; the awaitable resumes once it has completed.
  wait_until send();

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
  web_result result_ = web_result::in_progress;
  long status_ = 0;
  std::string body_;
  std::string error_;
  std::string status_line_;
};

}  // namespace engine
