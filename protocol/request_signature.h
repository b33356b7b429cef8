#pragma once

#include <string>
#include <vector>

namespace protocol {

// How a scoreboard client proves it holds an app's secret key without ever sending it: an
// HMAC-SHA256, in hexadecimal, over the method, the path, a timestamp, a nonce and the body. The
// server takes each nonce once, so a request caught on the way cannot be sent again.
class request_signature {
 public:
  static std::string sign(const std::string& secret, const std::string& method,
                          const std::string& path, const std::string& timestamp,
                          const std::string& nonce, const std::string& body);
  // The four headers of a signed POST of `body` to `path` at `timestamp_s` (seconds since 1970),
  // as "Name: value" lines: X-Api-Key, X-Timestamp, X-Nonce (a new one) and X-Signature.
  static std::vector<std::string> headers(const std::string& api_key, const std::string& secret,
                                          const std::string& path, long long timestamp_s,
                                          const std::string& body);
  // 32 random hexadecimal digits.
  static std::string new_nonce();
  // 64 random hexadecimal digits (256 bits), for a device's owner secret.
  static std::string new_secret();
  // Compares in constant time.
  static bool equal(const std::string& a, const std::string& b);
};

}  // namespace protocol
