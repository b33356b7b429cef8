#pragma once

#include <string>

namespace engine {

// The page's own origin ("https://host:port"). A game served by its own server reaches that
// server at the page's origin, so a configured address keeps its path and takes the page's
// scheme, host and port: no request ever crosses origins.
class page_origin {
 public:
  // `origin` itself when it is not an http(s) origin, or `url` has no scheme and host; else
  // origin + the path (and query) of `url`.
  static std::string rebase(const std::string& url, const std::string& origin);
  static bool is_web(const std::string& origin);
};

}  // namespace engine
