/*
 * Carries web requests over libcurl. start sets up an easy handle for a request and adds it to the
 * multi handle; poll, called repeatedly, moves all transfers along and gives each finished one its
 * verdict. get_blocking runs a separate easy handle to its end and raises web_error on failure.
 * Both ways share the same options and the same size-limited body sink, which libcurl fills
 * through callbacks.
 */
#include "engine/net/curl_web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "engine/core/logger.h"
#include "engine/net/web_request.h"

namespace engine {

namespace {
// libcurl's global setup must run once per process, however many clients are made.
std::once_flag curl_once;

// Where a transfer's body goes, and the most it may hold.
struct body_sink {
  std::string* body = nullptr;
  std::size_t max = 0;
  // Tells a stop at the bound from other write errors, since libcurl reports both with the same
  // code.
  bool too_large = false;
};

// Counts bytes after decompression. With a max of 1024 and 1000 held, a piece of 24 fits and one
// of 25 ends the transfer.
size_t append_body(char* data, size_t size, size_t n, void* user) {
  auto& sink = *static_cast<body_sink*>(user);
  if (sink.body->size() + size * n > sink.max) {
    sink.too_large = true;
    return 0;  // libcurl stops the transfer
  }
  sink.body->append(data, size * n);
  return size * n;
}

std::string kilobytes(std::size_t bytes) {
  return std::to_string(bytes / 1024) + " kB";
}

// Why a transfer that libcurl gave up on got no answer, in the player's log.
std::string why_failed(CURLcode code, const char* error, const body_sink& sink,
                       const web_limits& limits) {
  if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED)
    return "the answer is larger than " + kilobytes(sink.max);
  if (code == CURLE_OPERATION_TIMEDOUT)
    return "no whole answer within " +
           std::to_string(
               std::chrono::duration_cast<std::chrono::seconds>(limits.deadline).count()) +
           " s";
  // libcurl may leave the buffer empty; the general text for the code stands in then.
  return error[0] ? error : curl_easy_strerror(code);
}

// Called for every header line, including those of redirects, so the last "HTTP/" line wins and
// names the final answer. The data has no terminating zero, hence the explicit length.
size_t keep_status_line(char* data, size_t size, size_t n, void* user) {
  std::string line(data, size * n);
  if (line.rfind("HTTP/", 0) == 0) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    *static_cast<std::string*>(user) = line;
  }
  // Returning any other count would make libcurl abort the transfer.
  return size * n;
}

void common_options(CURL* e, const std::string& url, const web_limits& limits, body_sink& sink) {
  // Covers the whole transfer, with connecting and redirects, not each step.
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.deadline.count()));
  // A body announced larger than the bound is refused before it is read.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(sink.max));
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, append_body);
  // libcurl keeps this bare pointer, so the sink must outlive the transfer.
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // The address was checked only before the start; this holds redirects to the same two schemes.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");  // every encoding libcurl can decode
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "SouthernCross/1.0");
}
}  // namespace

// Everything libcurl points into while a request runs. It lives on the heap so that the addresses
// of sink and error stay fixed, and it shares ownership of the request, whose strings are used
// too.
struct curl_web_client::transfer {
  std::shared_ptr<web_request> request;
  body_sink sink;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char error[CURL_ERROR_SIZE] = {};
};

std::unique_ptr<web_client> make_web_client(logger& log) {
  return std::make_unique<curl_web_client>(log);
}

curl_web_client::curl_web_client(logger&) {
  std::call_once(curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  multi_ = curl_multi_init();
}

curl_web_client::~curl_web_client() {
  for (auto& [easy, t] : transfers_) {
    // A handle has to leave the multi handle before it is cleaned up, and its header list is freed
    // only after that.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
  }
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void curl_web_client::start(std::shared_ptr<web_request> r) {
  // Fails at once, without a transfer, so the request is already done when start returns.
  if (!is_http_address(url_of(*r))) {
    failed(*r, web_result::connection_error, "Cannot resolve destination host");
    return;
  }
  auto t = std::make_unique<transfer>();
  t->request = std::move(r);
  t->easy = curl_easy_init();
  auto& req = *t->request;
  t->sink.body = &answer_body(req);
  t->sink.max = body_bound(req);
  common_options(t->easy, url_of(req), limits(), t->sink);
  curl_easy_setopt(t->easy, CURLOPT_HEADERFUNCTION, keep_status_line);
  curl_easy_setopt(t->easy, CURLOPT_HEADERDATA, &status_line(req));
  curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->error);
  if (is_post(req)) {
    curl_easy_setopt(t->easy, CURLOPT_POST, 1L);
    // libcurl does not copy the body; the request held by the transfer keeps it alive. The
    // explicit size lets it contain zero bytes.
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDS, body_to_send(req).c_str());
    curl_easy_setopt(t->easy, CURLOPT_POSTFIELDSIZE,
                     static_cast<long>(body_to_send(req).size()));
  }
  for (auto& h : header_lines(req)) t->headers = curl_slist_append(t->headers, h.c_str());
  if (t->headers) curl_easy_setopt(t->easy, CURLOPT_HTTPHEADER, t->headers);
  curl_multi_add_handle(static_cast<CURLM*>(multi_), t->easy);
  transfers_[t->easy] = std::move(t);
}

void curl_web_client::poll() {
  if (transfers_.empty()) return;
  auto* m = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(m, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    auto it = transfers_.find(msg->easy_handle);
    if (it == transfers_.end()) continue;
    // Taken out of the map first, so in_flight no longer counts it; t then owns it until the end
    // of this pass.
    auto t = std::move(it->second);
    transfers_.erase(it);
    auto& r = *t->request;
    // Copied now because msg does not survive removing the handle below.
    const CURLcode code = msg->data.result;
    // Must be read before the handle is cleaned up. It is 0 when no response arrived, which the
    // branches below rely on.
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status(r));
    const std::string why = why_failed(code, t->error, t->sink, limits());
    if (code == CURLE_OK) {
      // A 404 comes this way too: to libcurl it is a completed transfer, and the request sorts it
      // by status.
      answered(r, status(r), status_line(r));
    } else if (t->sink.too_large || code == CURLE_FILESIZE_EXCEEDED) {
      // Past the bound, a request fails as one without an answer: nothing of it is kept.
      answer_body(r).clear();
      answer_body(r).shrink_to_fit();
      failed(r, web_result::connection_error, why);
    } else if (code == CURLE_BAD_CONTENT_ENCODING || code == CURLE_WRITE_ERROR ||
               code == CURLE_RECV_ERROR || code == CURLE_PARTIAL_FILE) {
      // An answer began but could not be read; without a status there was no answer at all.
      failed(r, status(r) > 0 ? web_result::data_processing_error : web_result::connection_error,
             why);
    } else {
      // A timeout lands here even if a status had come, since the deadline is for the whole
      // answer.
      failed(r, web_result::connection_error, why);
    }
    curl_multi_remove_handle(m, t->easy);
    curl_easy_cleanup(t->easy);
    curl_slist_free_all(t->headers);
  }
}

web_client::response curl_web_client::get_blocking(const std::string& url, const web_limits& limits) {
  std::call_once(curl_once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (!is_http_address(url)) throw web_error("not an HTTP address: " + url);
  CURL* e = curl_easy_init();
  if (!e) throw web_error("the web client cannot start");
  response out;
  char error[CURL_ERROR_SIZE] = {};
  body_sink sink{&out.body, limits.max_body};
  common_options(e, url, limits, sink);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, error);
  const CURLcode code = curl_easy_perform(e);
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &out.status);
  // The handle can go before the reason is built, because error and sink are locals of this
  // function.
  curl_easy_cleanup(e);
  // Only a failed transfer raises; an HTTP error status is returned to the caller in out.status.
  if (code != CURLE_OK)
    throw web_error("GET " + url + ": " + why_failed(code, error, sink, limits));
  return out;
}

}  // namespace engine
