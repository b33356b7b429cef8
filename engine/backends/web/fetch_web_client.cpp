// The page's fetch as the web client's transport. Same-origin requests need no CORS preflight; the
// browser decompresses gzip and deflate bodies itself.
#include "engine/backends/web/fetch_web_client.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "engine/core/logger.h"
#include "engine/net/web_request.h"

namespace {

// Starts fetch(url) and calls sc_web_fetch_done(id, ...) once it has an answer or has failed.
// `kind` there: 0 an answer, 1 no answer, 2 an answer whose body could not be read. The whole
// answer must come within `deadline_ms`, and its body (as the browser decompresses it) hold at
// most `max_body` bytes; past either the fetch is aborted and counts as no answer.
// clang-format off
EM_JS(void, sc_fetch_start, (double id, const char* method, const char* url, const char* headers,
                             const char* body, int body_length, double deadline_ms,
                             double max_body), {
  const controller = new AbortController();
  let why_aborted = "";
  const stop = why => { why_aborted = why; controller.abort(); };
  const timer = setTimeout(() => stop("no whole answer within " + Math.round(deadline_ms / 1000) +
                                      " s"), deadline_ms);
  const too_large = "the answer is larger than " + Math.floor(max_body / 1024) + " kB";
  const init = { method: UTF8ToString(method), headers: {}, cache: "no-store",
                 credentials: "same-origin", signal: controller.signal };
  for (const line of UTF8ToString(headers).split("\n")) {
    const colon = line.indexOf(":");
    if (colon > 0) init.headers[line.slice(0, colon).trim()] = line.slice(colon + 1).trim();
  }
  if (body_length > 0) init.body = HEAPU8.slice(body, body + body_length);
  const text = s => {
    const size = lengthBytesUTF8(s) + 1;
    const p = _malloc(size);
    stringToUTF8(s, p, size);
    return p;
  };
  const done = (kind, status, statusText, bytes, error) => {
    clearTimeout(timer);
    const data = bytes && bytes.length ? _malloc(bytes.length) : 0;
    if (data) HEAPU8.set(bytes, data);
    const line = text(status ? "HTTP/1.1 " + status + (statusText ? " " + statusText : "") : "");
    const why = text(error || "");
    _sc_web_fetch_done(id, kind, status, data, bytes ? bytes.length : 0, line, why);
    _free(data); _free(line); _free(why);
    // A reply wakes a resting game loop, which would otherwise see it at its next rest frame.
    if (typeof _sc_web_wake === "function") _sc_web_wake();
  };
  // The body in chunks, counted as they come, so that an endless one is stopped at the bound.
  const read_body = async response => {
    const declared = Number(response.headers.get("Content-Length") || 0);
    if (!response.headers.get("Content-Encoding") && declared > max_body) {
      stop(too_large);
      throw new Error(too_large);
    }
    if (!response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks = [];
    let total = 0;
    for (;;) {
      const { done: finished, value } = await reader.read();
      if (finished) break;
      total += value.length;
      if (total > max_body) {
        stop(too_large);
        throw new Error(too_large);
      }
      chunks.push(value);
    }
    const all = new Uint8Array(total);
    let at = 0;
    for (const c of chunks) { all.set(c, at); at += c.length; }
    return all;
  };
  fetch(UTF8ToString(url), init).then(
    response => read_body(response).then(
      bytes => done(0, response.status, response.statusText, bytes, ""),
      error => why_aborted ? done(1, 0, "", null, why_aborted)
                           : done(2, response.status, response.statusText, null, String(error))),
    error => done(1, 0, "", null, why_aborted || String(error)));
});
// clang-format on

std::uint64_t g_next_id = 1;

// The answer of one fetch, kept until the frame's turn for web replies. The page calls back into a
// plain function, so the answers wait here for whichever client is running.
struct answer {
  int kind = 0;  // as sc_fetch_start says
  long status = 0;
  std::string body, status_line, error;
};
std::map<std::uint64_t, answer> g_answers;

// A relative address ("/config.json") is the page's own; fetch takes it as it is.
bool fetchable(const std::string& url) {
  return engine::is_http_address(url) || (!url.empty() && url[0] == '/');
}

}  // namespace

namespace engine {

extern "C" EMSCRIPTEN_KEEPALIVE void sc_web_fetch_done(double id, int kind, int status,
                                                       const char* data, int length,
                                                       const char* status_line, const char* error) {
  answer a;
  a.kind = kind;
  a.status = status;
  if (data) a.body.assign(data, static_cast<std::size_t>(length));
  a.status_line = status_line ? status_line : "";
  a.error = error ? error : "";
  g_answers[static_cast<std::uint64_t>(id)] = std::move(a);
}

std::unique_ptr<web_client> make_web_client(logger& log) {
  return std::make_unique<fetch_web_client>(log);
}

fetch_web_client::fetch_web_client(logger& log) : log_(log) {}

fetch_web_client::~fetch_web_client() {
  g_answers.clear();
}

void fetch_web_client::start(std::shared_ptr<web_request> r) {
  if (!fetchable(url_of(*r))) {
    failed(*r, web_result::connection_error, "Cannot resolve destination host");
    return;
  }
  const std::uint64_t id = g_next_id++;
  std::string headers;
  for (const auto& h : header_lines(*r)) headers += h + "\n";
  const auto& body = body_to_send(*r);
  sc_fetch_start(static_cast<double>(id), is_post(*r) ? "POST" : "GET", url_of(*r).c_str(),
                 headers.c_str(), body.data(), static_cast<int>(body.size()),
                 static_cast<double>(limits().deadline.count()),
                 static_cast<double>(body_bound(*r)));
  transfers_[id] = std::move(r);
}

void fetch_web_client::poll() {
  while (!g_answers.empty()) {
    auto node = g_answers.extract(g_answers.begin());
    auto& t = node.mapped();
    auto it = transfers_.find(node.key());
    if (it == transfers_.end()) continue;  // an earlier app's request
    auto request = std::move(it->second);
    transfers_.erase(it);
    auto& r = *request;
    status(r) = t.status;
    status_line(r) = t.status_line;
    if (t.kind == 1) {
      failed(r, web_result::connection_error, t.error.empty() ? "no answer" : t.error);
      log_.info("no answer from " + url_of(r) + ": " + r.error());
    } else if (t.kind == 2) {
      failed(r, web_result::data_processing_error, t.error);
    } else {
      answer_body(r) = std::move(t.body);
      answered(r, t.status, std::move(t.status_line));
    }
  }
}

web_client::response fetch_web_client::get_blocking(const std::string& url, const web_limits&) {
  throw web_error("GET " + url +
                  " cannot wait for its answer in the browser; send it from a routine");
}

}  // namespace engine
