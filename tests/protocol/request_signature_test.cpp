#include "protocol/request_signature.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

bool lower_hex(const std::string& s, std::size_t size) {
  return s.size() == size && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// The signature covers the method, path, time, nonce and body, each on a line of its own, as the
// server and the documentation spell it out (the value from OpenSSL's command line).
TEST(request_signature_test, signs_the_five_lines_of_a_request) {
  const std::string body = R"({"game":"SYYS","score":12.0,"token":"t0k","user":"Ada| 123"})";
  EXPECT_EQ(
      protocol::request_signature::sign("southern-cross-dev-secret", "POST", "/scores",
                                        "1767225600", "0123456789abcdef0123456789abcdef", body),
      "a7f249477f64d696550c786466301307c762b499de073d8e0cd3715055369394");
}

TEST(request_signature_test, the_headers_carry_the_key_the_time_a_new_nonce_and_the_signature) {
  const std::string body = R"({"game":"G","max":10})";
  std::map<std::string, std::string> first, second;
  for (auto* into : {&first, &second})
    for (const auto& line :
         protocol::request_signature::headers("key", "secret", "/top", 1767225600, body)) {
      const auto colon = line.find(": ");
      ASSERT_NE(colon, std::string::npos) << line;
      (*into)[line.substr(0, colon)] = line.substr(colon + 2);
    }
  ASSERT_EQ(first.size(), 4u);
  EXPECT_EQ(first["X-Api-Key"], "key");
  EXPECT_EQ(first["X-Timestamp"], "1767225600");
  EXPECT_TRUE(lower_hex(first["X-Nonce"], 32)) << first["X-Nonce"];
  EXPECT_EQ(first["X-Signature"],
            protocol::request_signature::sign("secret", "POST", "/top", "1767225600",
                                              first["X-Nonce"], body));
  // Each request its own nonce, so the server takes each once.
  EXPECT_NE(first["X-Nonce"], second["X-Nonce"]);
  EXPECT_NE(first["X-Signature"], second["X-Signature"]);
}

TEST(request_signature_test, secrets_are_random_and_comparisons_exact) {
  const auto a = protocol::request_signature::new_secret();
  EXPECT_TRUE(lower_hex(a, 64)) << a;
  EXPECT_NE(a, protocol::request_signature::new_secret());
  EXPECT_TRUE(protocol::request_signature::equal(a, a));
  EXPECT_TRUE(protocol::request_signature::equal("", ""));
  EXPECT_FALSE(protocol::request_signature::equal(a, a.substr(0, 63)));
  std::string last_differs = a;
  last_differs.back() = last_differs.back() == '0' ? '1' : '0';
  EXPECT_FALSE(protocol::request_signature::equal(a, last_differs));
}

}  // namespace
