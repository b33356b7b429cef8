#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "engine/net/web_client.h"

namespace engine {

// The browser's transport: the page's fetch, whose answers the page hands back by id and the
// frame's poll completes. It cannot wait for an answer: a page that blocked would give up its
// thread, so code that needs one sends a web_request from a routine.
class fetch_web_client final : public web_client {
 public:
  explicit fetch_web_client(logger& log);
  // Fetches still under way answer into nothing: their ids are no longer known.
  ~fetch_web_client() override;

  void start(std::shared_ptr<web_request> r) override;
  void poll() override;
  std::size_t in_flight() const override { return transfers_.size(); }
  bool can_block() const override { return false; }
  using web_client::get_blocking;
  response get_blocking(const std::string& url, const web_limits& limits) override;

 private:
  logger& log_;
  std::map<std::uint64_t, std::shared_ptr<web_request>> transfers_;
};

}  // namespace engine
