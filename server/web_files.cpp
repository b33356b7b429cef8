#include "server/web_files.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace {

bool read_file(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

// Pictures and sounds are compressed already; text, wasm and the data file are not.
bool compresses(const std::string& type) {
  return type.rfind("text/", 0) == 0 || type.find("json") != std::string::npos ||
         type == "application/wasm" || type == "application/octet-stream";
}

bool gzip(const std::string& in, std::string& out) {
  z_stream z{};
  if (deflateInit2(&z, 6, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  out.resize(deflateBound(&z, in.size()) + 32);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int rc = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return rc == Z_STREAM_END;
}

bool takes_gzip(const std::string& accept_encoding) {
  return accept_encoding.find("gzip") != std::string::npos;
}

// The request path as plain names under the root; false for anything else. Empty parts ("//"),
// "." and "..", backslashes, percent signs (a name escaped once more than it should be) and
// control characters (NUL among them) are refused rather than interpreted.
bool plain_names(const std::string& path, std::filesystem::path& relative) {
  if (path.empty() || path[0] != '/') return false;
  for (const char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\' || c == '%') return false;
  std::size_t from = 1;
  while (from < path.size()) {
    const auto end = std::min(path.find('/', from), path.size());
    const auto part = path.substr(from, end - from);
    if (part.empty() || part == "." || part == "..") return false;
    relative /= part;
    from = end + 1;
  }
  return true;
}

// True when `inside` is `root` or lies below it, part by part (both resolved).
bool lies_under(const std::filesystem::path& inside, const std::filesystem::path& root) {
  return std::mismatch(root.begin(), root.end(), inside.begin(), inside.end()).first == root.end();
}

}  // namespace

web_files::web_files(std::filesystem::path root) : root_(std::move(root)) {}

std::filesystem::path web_files::resolve(const std::filesystem::path& relative) const {
  std::error_code ec;
  // Resolved at each request: the root may be made, or moved to a new build, while the server runs.
  const auto root = std::filesystem::canonical(root_, ec);
  if (ec) return {};
  const auto file = std::filesystem::canonical(root / relative, ec);
  if (ec || !lies_under(file, root) || !std::filesystem::is_regular_file(file, ec)) return {};
  return file;
}

std::string web_files::content_type(const std::filesystem::path& file) {
  static const std::map<std::string, std::string> types = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
  };
  const auto it = types.find(file.extension().string());
  return it == types.end() ? "application/octet-stream" : it->second;
}

web_files::reply web_files::get(const std::string& path, const std::string& accept_encoding,
                                const std::string& if_none_match) const {
  reply r;
  r.body = "Not Found";
  std::filesystem::path relative;
  if (!plain_names(path, relative)) return r;
  if (relative.empty() || path.back() == '/') relative /= "index.html";
  const auto file = resolve(relative);
  if (file.empty()) return r;
  std::error_code ec;

  const auto size = std::filesystem::file_size(file, ec);
  const auto changed = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  r.content_type = content_type(file);
  auto packed_name = relative;
  packed_name += ".gz";
  const auto packed = resolve(packed_name);
  // A .gz older than its file is left from an earlier build: the file is packed on the way.
  const bool has_packed = !packed.empty() && std::filesystem::last_write_time(packed, ec) >=
                                                 std::filesystem::last_write_time(file, ec);
  // The two encodings of a file are two versions of it for a cache.
  const bool gzipped = takes_gzip(accept_encoding) && (has_packed || compresses(r.content_type));
  const std::string etag =
      "\"" + std::to_string(size) + "-" + std::to_string(changed) + (gzipped ? "-gz" : "") + "\"";
  r.headers = {{"Cache-Control", "no-cache"}, {"ETag", etag}, {"Vary", "Accept-Encoding"}};
  if (!if_none_match.empty() && if_none_match == etag) {
    r.status = 304;
    r.body.clear();
    return r;
  }
  std::string body;
  if (gzipped && has_packed && read_file(packed, body)) {
    r.headers.emplace_back("Content-Encoding", "gzip");
  } else if (!read_file(file, body)) {
    r.status = 500;
    r.body = "Cannot read " + relative.string();
    return r;
  } else if (gzipped) {
    std::string smaller;
    if (gzip(body, smaller) && smaller.size() < body.size()) {
      body = std::move(smaller);
      r.headers.emplace_back("Content-Encoding", "gzip");
    }
  }
  r.status = 200;
  r.body = std::move(body);
  return r;
}
