#include "server/http_request_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

bool is_token(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (c <= 32 || c >= 127 ||
        std::string_view("()<>@,;:\\\"/[]?={}").find(static_cast<char>(c)) !=
            std::string_view::npos)
      return false;
  return true;
}

}  // namespace

http_request_reader::state http_request_reader::refuse(int status, std::string reason) {
  status_ = status;
  reason_ = std::move(reason);
  return state::refused;
}

http_request_reader::state http_request_reader::read(const std::string& in, http_request& request,
                                                     std::size_t& used) {
  wants_continue_ = false;
  // Blank lines before a request are allowed between keep-alive requests.
  std::size_t start = 0;
  while (start + 1 < in.size() && in[start] == '\r' && in[start + 1] == '\n') start += 2;
  const auto end = in.find("\r\n\r\n", start);
  if (end == std::string::npos) {
    if (in.size() - start > limits_.max_header_bytes)
      return refuse(431, "the request's headers are too long");
    return state::need_more;
  }
  if (end - start > limits_.max_header_bytes)
    return refuse(431, "the request's headers are too long");

  http_request r;
  std::size_t line_end = in.find("\r\n", start);
  const std::string line = in.substr(start, line_end - start);
  const auto sp1 = line.find(' '), sp2 = line.rfind(' ');
  if (sp1 == std::string::npos || sp2 == sp1) return refuse(400, "a bad request line");
  r.method = line.substr(0, sp1);
  r.target = line.substr(sp1 + 1, sp2 - sp1 - 1);
  const std::string version = line.substr(sp2 + 1);
  if (!is_token(r.method) || r.target.empty() || r.target[0] != '/' ||
      r.target.find_first_of(" \t") != std::string::npos)
    return refuse(400, "a bad request line");
  if (version != "HTTP/1.1" && version != "HTTP/1.0")
    return refuse(505, "only HTTP/1.0 and HTTP/1.1 are spoken");
  r.path = r.target.substr(0, r.target.find('?'));

  for (std::size_t at = line_end + 2; at < end + 2;) {
    const auto next = in.find("\r\n", at);
    const std::string h = in.substr(at, next - at);
    at = next + 2;
    const auto colon = h.find(':');
    if (colon == std::string::npos || colon == 0 || h[0] == ' ' || h[0] == '\t' ||
        !is_token(h.substr(0, colon)))
      return refuse(400, "a bad header line");
    const std::string name = lower(h.substr(0, colon));
    const std::string value = trim(h.substr(colon + 1));
    if (value.find('\0') != std::string::npos) return refuse(400, "a bad header line");
    auto [it, fresh] = r.headers.emplace(name, value);
    if (!fresh) {
      if (name == "content-length" || name == "host") return refuse(400, "a repeated " + name);
      it->second += ", " + value;
    }
  }

  const std::string connection = lower(r.header("connection"));
  r.keep_alive = version == "HTTP/1.1" ? connection.find("close") == std::string::npos
                                       : connection.find("keep-alive") != std::string::npos;
  if (r.headers.count("transfer-encoding"))
    return refuse(411, "a body needs a Content-Length; chunked bodies are not taken");
  if (auto ce = lower(r.header("content-encoding")); !ce.empty() && ce != "identity")
    return refuse(415, "compressed bodies are not taken");

  std::size_t length = 0;
  if (r.headers.count("content-length")) {
    const std::string v = r.header("content-length");
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), length);
    if (v.empty() || ec != std::errc() || p != v.data() + v.size())
      return refuse(400, "a bad Content-Length");
    if (length > limits_.max_body_bytes) return refuse(413, "the body is too large");
  }
  const std::size_t body_at = end + 4;
  if (in.size() - body_at < length) {
    wants_continue_ = lower(r.header("expect")) == "100-continue";
    return state::need_more;
  }
  r.body = in.substr(body_at, length);
  used = body_at + length;
  request = std::move(r);
  return state::complete;
}
