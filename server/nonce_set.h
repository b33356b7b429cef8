#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The nonces that requests have spent, in memory, each kept until it expires: a second spend of
// one is refused. Sixteen shards, each with its own lock, so that spends rarely wait for each
// other; within a shard, nonces are kept in one table a minute of expiry (64-bit keyed hashes in
// open addressing, about 16 bytes a nonce), and a minute's table is dropped whole once it expires.
class nonce_set {
 public:
  nonce_set();
  // False when the nonce was spent before and has not expired.
  bool spend(const std::string& api_key, const std::string& nonce, std::int64_t expires_ms,
             std::int64_t now_ms);
  std::size_t size();

 private:
  struct table {
    std::int64_t until_ms = 0;  // every nonce in it expires before this
    std::vector<std::uint64_t> slots;
    std::size_t used = 0;
    bool holds(std::uint64_t h) const;
    void insert(std::uint64_t h);
  };
  struct shard {
    std::mutex mutex;
    std::deque<table> tables;  // by expiry
  };
  std::uint64_t hash(const std::string& api_key, const std::string& nonce) const;

  std::uint64_t salt_;
  shard shards_[16];
};
