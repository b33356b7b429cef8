#pragma once

#include <string>
#include <utility>
#include <vector>

// What a handler answers; the server adds the length and the connection's fate.
struct http_response {
  int status = 200;
  std::string content_type = "application/json";
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  bool close = false;  // end the connection after this answer
};
