#pragma once

#include <map>
#include <memory>

#include "engine/net/web_client.h"

namespace engine {

// The desktop's transport: libcurl's multi interface for requests, one easy transfer for the
// blocking GET.
class curl_web_client final : public web_client {
 public:
  explicit curl_web_client(logger& log);
  ~curl_web_client() override;

  void start(std::shared_ptr<web_request> r) override;
  void poll() override;
  std::size_t in_flight() const override { return transfers_.size(); }
  bool can_block() const override { return true; }
  using web_client::get_blocking;
  response get_blocking(const std::string& url, const web_limits& limits) override;

 private:
  struct transfer;
  void* multi_ = nullptr;  // CURLM*, kept opaque so that this header needs no libcurl
  std::map<void*, std::unique_ptr<transfer>> transfers_;
};

}  // namespace engine
