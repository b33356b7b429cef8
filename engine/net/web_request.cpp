#include "engine/net/web_request.h"

#include "engine/app/app.h"
#include "engine/net/web_client.h"

namespace engine {

bool is_http_address(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

wait_until web_request::send() {
  app::current().web().start(shared_from_this());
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
