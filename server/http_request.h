#pragma once

#include <map>
#include <string>

// One HTTP request as the server reads it: header names in lower case.
struct http_request {
  std::string method;
  std::string target;  // the path and query as sent
  std::string path;    // the target without its query
  std::map<std::string, std::string> headers;
  std::string body;
  bool keep_alive = true;
  std::string peer;  // the address the connection came from

  std::string header(const std::string& lower_name) const {
    auto it = headers.find(lower_name);
    return it == headers.end() ? std::string() : it->second;
  }
};
