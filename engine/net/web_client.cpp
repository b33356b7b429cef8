#include "engine/net/web_client.h"

#include <curl/curl.h>

#include <mutex>

#include "engine/core/logger.h"
#include "engine/net/web_request.h"

namespace engine {

namespace {
std::once_flag curl_once;

size_t append_body(char* data, size_t size, size_t n, void* user) {
  static_cast<std::string*>(user)->append(data, size * n);
  return size * n;
}

size_t keep_status_line(char* data, size_t size, size_t n, void* user) {
  std::string line(data, size * n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    *static_cast<std::string*>(user) = line;
  }
  return size * n;
}

void common_options(CURL* e, const std::string& url) {
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl can decode
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "SouthernCross/1.0");
}
}  // namespace

struct web_client::transfer {
  std::shared_ptr<web_request> request;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};
};

web_client::web_client(logger& log) : log_(log) {
  std::call_once(curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

web_client::~web_client() {
  for (auto& [easy, t] : transfers_) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
  }
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void web_client::start(std::shared_ptr<web_request> r) {
  if (!is_http_address(r->url_)) {
    r->failed(web_result::connection_error, "Cannot resolve destination host");
    return;
  }
  auto t = std::make_unique<transfer>();
  t->request = std::move(r);
  t->easy = curl_easy_init();
  common_options(t->easy, t->request->url_);
  curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, &t->request->body_);
  curl_easy_setopt(t->easy, CURLOPT_HEADERFUNCTION, keep_status_line);
  curl_easy_setopt(t->easy, CURLOPT_HEADERDATA, &t->request->status_line_);
  curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->error);
  if (t->request->post_) {
    curl_easy_setopt(t->easy, CURLOPT_POST, 1L);
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, t->request->request_body_.c_str());
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE,
                     static_cast<long>(t->request->request_body_.size()));
  }
  for (auto& h : t->request->headers_) t->headers = curl_slist_append(t->headers, h.c_str());
  if (t->headers) curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy);
  transfers_[t->easy] = std::move(t);
}

void web_client::poll() {
  if (transfers_.empty()) return;
  auto* m = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(m, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(msg->easy_handle);
    if (it == transfers_.end()) continue;
    auto t = std::move(it->second);
    transfers_.erase(it);
    auto& r = *t->request;
    const CURLcode code = msg->data.result;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status_);
    const std::string why = t->error[0] ? t->error : curl_easy_strerror(code);
    if (code == CURLE_OK) {
      r.answered(r.status_, r.status_line_);
    } else if (code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR ||
               code == CURLE_RECV_ERROR || code == CURLE_PARTIAL_FILE) {
      // An answer began but could not be read; without a status there was no answer at all.
      r.failed(r.status_ > 0 ? web_result::data_processing_error : web_result::connection_error,
               why);
    } else {
      r.failed(web_result::connection_error, why);
    }
    curl_multi_remove_handle(m, t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
  }
}

web_client::response web_client::get_blocking(const std::string& url) {
  std::call_once(curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (!is_http_address(url)) throw web_error("not an HTTP address: " + url);
  CURL* e = curl_easy_init();
  if (!e) throw web_error("the web client cannot start");
  response out;
  char error[CURL_ERROR_SIZE] = {};
  common_options(e, url);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, append_body);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &out.body);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  const CURLcode code = curl_easy_perform(e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &out.status);
  curl_easy_cleanup(e);
  if (code != CURLE_OK) throw web_error(error[0] ? error : curl_easy_strerror(code));
  return out;
}

}  // namespace engine
