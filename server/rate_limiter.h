#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

// Token buckets by key (a client's address, an app key): each key may take `burst` at once, and
// `burst` more over each `window_ms`. A key whose bucket has filled again is forgotten, and the
// table is swept of such keys whenever it grows past `max_keys`, so a flood from many addresses
// costs a bounded amount of memory; past that bound a new key is refused until the sweep frees
// room.
class rate_limiter {
 public:
  rate_limiter(double burst, double window_ms, std::size_t max_keys = 100000);

  // True, taking a token, when `key` has one at `now_ms`.
  bool take(const std::string& key, std::int64_t now_ms);
  // How long until `key` has a token again, in whole seconds (at least 1), for Retry-After.
  std::int64_t wait_s(const std::string& key, std::int64_t now_ms);
  std::size_t keys();

 private:
  struct bucket {
    double tokens = 0;
    std::int64_t at_ms = 0;  // when `tokens` was counted
  };
  double level(const bucket& b, std::int64_t now_ms) const;
  void sweep(std::int64_t now_ms);

  double burst_;
  double ms_per_token_;
  std::size_t max_keys_;
  std::mutex mutex_;
  std::unordered_map<std::string, bucket> buckets_;
};
