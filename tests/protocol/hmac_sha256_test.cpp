#include "protocol/hmac_sha256.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <string>

namespace {

std::string openssl_hmac(const std::string& key, const std::string& message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &length);
  protocol::hmac_sha256::digest d{};
  std::copy(digest, digest + length, d.begin());
  return protocol::hmac_sha256::hex(d);
}

TEST(hmac_sha256_test, sha256_known_answers) {
  // FIPS 180-2.
  EXPECT_EQ(protocol::hmac_sha256::hex(protocol::hmac_sha256::sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(protocol::hmac_sha256::hex(protocol::hmac_sha256::sha256("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

// RFC 4231's test cases for HMAC-SHA-256, all seven; case 5 checks the first 128 bits only.
TEST(hmac_sha256_test, the_rfc_4231_test_cases) {
  std::string counting(25, '\0');
  for (int i = 0; i < 25; ++i) counting[i] = static_cast<char>(i + 1);
  const struct {
    int number;
    std::string key, data;
    const char* hmac;
  } cases[] = {
      {1, std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {2, "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {3, std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {4, counting, std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {5, std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
      {6, std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {7, std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. "
       "The key needs to be hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const auto& c : cases) {
    const std::string hmac = protocol::hmac_sha256::hex(protocol::hmac_sha256::hmac(c.key, c.data));
    EXPECT_EQ(hmac.substr(0, std::string(c.hmac).size()), c.hmac) << "test case " << c.number;
  }
}

// The browser signs the scoreboard's requests with this code and the server checks them with
// OpenSSL: every length around a block's edges, and keys of every kind, give the same bytes.
TEST(hmac_sha256_test, the_same_as_openssl_at_every_block_edge) {
  for (std::size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
    std::string message;
    for (std::size_t i = 0; i < length; ++i) message += static_cast<char>('a' + i * 7 % 26);
    for (const std::string& key : {std::string(), std::string("southern-cross-dev-secret"),
                                   std::string(64, 'k'), std::string(65, '\xff')})
      EXPECT_EQ(protocol::hmac_sha256::hex(protocol::hmac_sha256::hmac(key, message)),
                openssl_hmac(key, message))
          << "message of " << length << " bytes, key of " << key.size();
  }
}

}  // namespace
