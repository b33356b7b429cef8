#pragma once

#include <httplib.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "protocol/request_signature.h"

// A keep-alive client that signs its calls as the game's client does, for tests that reach a
// running server over the network.
class signed_client {
 public:
  signed_client(const std::string& host, int port, std::string key = "key",
                std::string secret = "secret")
      : http_(std::make_unique<httplib::Client>(host, port)),
        key_(std::move(key)),
        secret_(std::move(secret)) {
    http_->set_keep_alive(true);
    http_->set_connection_timeout(5);
    http_->set_read_timeout(10);
  }
  struct answer {
    int status = 0;  // 0: no answer
    nlohmann::json body;
    std::string served_by;
  };
  answer call(const std::string& path, const nlohmann::json& body) {
    const std::string text = body.dump();
    const std::string stamp =
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count());
    const std::string nonce = protocol::request_signature::new_nonce();
    httplib::Headers h{{"X-Api-Key", key_},
                       {"X-Timestamp", stamp},
                       {"X-Nonce", nonce},
                       {"X-Signature", protocol::request_signature::sign(secret_, "POST", path,
                                                                         stamp, nonce, text)}};
    auto r = http_->Post(path.c_str(), h, text, "application/json");
    answer a;
    if (!r) return a;
    a.status = r->status;
    a.body = nlohmann::json::parse(r->body, nullptr, false);
    a.served_by = r->get_header_value("X-Served-By");
    return a;
  }

 private:
  std::unique_ptr<httplib::Client> http_;
  std::string key_, secret_;
};
