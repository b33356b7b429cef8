#include "protocol/request_signature.h"

#ifdef SC_PORTABLE_HMAC
#include "protocol/hmac_sha256.h"
#else
#include <openssl/evp.h>
#include <openssl/hmac.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <random>

namespace protocol {

std::string request_signature::sign(const std::string& secret, const std::string& method,
                                    const std::string& path, const std::string& timestamp,
                                    const std::string& nonce, const std::string& body) {
  const std::string message = method + "\n" + path + "\n" + timestamp + "\n" + nonce + "\n" + body;
#ifdef SC_PORTABLE_HMAC
  return protocol::hmac_sha256::hex(protocol::hmac_sha256::hmac(secret, message));
#else
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    out += hex[digest[i] >> 4];
    out += hex[digest[i] & 0xF];
  }
  return out;
#endif
}

std::vector<std::string> request_signature::headers(const std::string& api_key,
                                                    const std::string& secret,
                                                    const std::string& path, long long timestamp_s,
                                                    const std::string& body) {
  const std::string stamp = std::to_string(timestamp_s);
  const std::string nonce = new_nonce();
  return {"X-Api-Key: " + api_key, "X-Timestamp: " + stamp, "X-Nonce: " + nonce,
          "X-Signature: " + sign(secret, "POST", path, stamp, nonce, body)};
}

namespace {
// `count` bytes from the system's entropy source (the kernel's; the browser's crypto on the web),
// in hexadecimal. getentropy is one system call; std::random_device may take the CPU's random
// instruction, which under some virtual machines costs about 100 us a call and more when cores
// share it.
std::string random_hex(std::size_t count) {
  unsigned char bytes[32];
  count = std::min(count, sizeof bytes);
  if (::getentropy(bytes, count) != 0) {
    std::random_device source;
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<unsigned char>(source());
  }
  static const char* hex = "0123456789abcdef";
  std::string out;
  out.reserve(2 * count);
  for (std::size_t i = 0; i < count; ++i) {
    out += hex[bytes[i] >> 4];
    out += hex[bytes[i] & 0xF];
  }
  return out;
}
}  // namespace

std::string request_signature::new_nonce() {
  return random_hex(16);
}

std::string request_signature::new_secret() {
  return random_hex(32);
}

bool request_signature::equal(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

}  // namespace protocol
