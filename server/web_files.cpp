#include "server/web_files.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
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

// Whether Accept-Encoding names `coding` (or "*") without q=0.
bool takes(const std::string& accept_encoding, const std::string& coding) {
  std::size_t from = 0;
  while (from <= accept_encoding.size()) {
    const auto end = std::min(accept_encoding.find(',', from), accept_encoding.size());
    std::string item = accept_encoding.substr(from, end - from);
    from = end + 1;
    const auto semicolon = item.find(';');
    std::string name = item.substr(0, semicolon);
    name.erase(0, name.find_first_not_of(" \t"));
    name.erase(name.find_last_not_of(" \t") + 1);
    for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name != coding && name != "*") continue;
    if (semicolon == std::string::npos) return true;
    std::string q = item.substr(semicolon + 1);
    q.erase(std::remove(q.begin(), q.end(), ' '), q.end());
    return !(q.rfind("q=0", 0) == 0 && q.find_first_not_of("0.", 3) == std::string::npos);
  }
  return false;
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
      {".webp", "image/webp"},
      {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},
      {".ttf", "font/ttf"},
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
  // A precompressed copy the build left beside the file, unless the file is newer (an earlier
  // build's copy): Brotli first, then gzip, as the browser takes them; other text is packed with
  // gzip on the way.
  auto beside = [&](const char* suffix) {
    auto name = relative;
    name += suffix;
    const auto copy = resolve(name);
    return !copy.empty() && std::filesystem::last_write_time(copy, ec) >=
                                std::filesystem::last_write_time(file, ec)
               ? copy
               : std::filesystem::path();
  };
  std::filesystem::path packed;
  std::string encoding;
  if (takes(accept_encoding, "br") && !(packed = beside(".br")).empty()) {
    encoding = "br";
  } else if (takes(accept_encoding, "gzip")) {
    packed = beside(".gz");
    if (!packed.empty() || compresses(r.content_type)) encoding = "gzip";
  }
  // The encodings of a file are versions of it for a cache.
  const std::string etag = "\"" + std::to_string(size) + "-" + std::to_string(changed) +
                           (encoding.empty() ? "" : "-" + encoding) + "\"";
  r.headers = {{"Cache-Control", "no-cache"}, {"ETag", etag}, {"Vary", "Accept-Encoding"}};
  if (!if_none_match.empty() && if_none_match == etag) {
    r.status = 304;
    r.body.clear();
    return r;
  }
  std::string body;
  if (!packed.empty() && read_file(packed, body)) {
    r.headers.emplace_back("Content-Encoding", encoding);
  } else if (!read_file(file, body)) {
    r.status = 500;
    r.body = "Cannot read " + relative.string();
    return r;
  } else if (encoding == "gzip") {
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
