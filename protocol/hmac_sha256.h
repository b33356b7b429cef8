#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace protocol {

// SHA-256 and HMAC-SHA256 in plain C++, for builds without OpenSSL (the browser's). The results
// are the same bytes OpenSSL gives.
class hmac_sha256 {
 public:
  using digest = std::array<std::uint8_t, 32>;

  static digest sha256(const std::string& message);
  static digest hmac(const std::string& key, const std::string& message);
  // Lower-case hexadecimal, two digits a byte.
  static std::string hex(const digest& d);
};

}  // namespace protocol
