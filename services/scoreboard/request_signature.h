#pragma once

#include <string>

namespace services {

// How a scoreboard client proves it holds an app's secret key without ever sending it: an
// HMAC-SHA256, in hexadecimal, over the method, the path, a timestamp and the body.
class request_signature {
 public:
  static std::string sign(const std::string& secret, const std::string& method,
                          const std::string& path, const std::string& timestamp,
                          const std::string& body);
  // Compares in constant time.
  static bool equal(const std::string& a, const std::string& b);
};

}  // namespace services
