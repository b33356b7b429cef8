#include "engine/backends/web/page_origin.h"

namespace engine {

bool page_origin::is_web(const std::string& origin) {
  return origin.rfind("http://", 0) == 0 || origin.rfind("https://", 0) == 0;
}

std::string page_origin::rebase(const std::string& url, const std::string& origin) {
  if (!is_web(origin)) return url;
  std::string base = origin;
  while (!base.empty() && base.back() == '/') base.pop_back();
  const auto scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const auto path = url.find('/', scheme + 3);
  return path == std::string::npos ? base : base + url.substr(path);
}

}  // namespace engine
