#include "server/nonce_set.h"

#include <random>

namespace {

constexpr std::int64_t minute_ms = 60000;

// A 64-bit mix (splitmix64's finaliser), so the table's slots are spread evenly.
std::uint64_t mix(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ull;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebull;
  return x ^ (x >> 31);
}

}  // namespace

nonce_set::nonce_set() {
  std::random_device source;
  salt_ = (static_cast<std::uint64_t>(source()) << 32) | source();
}

std::uint64_t nonce_set::hash(const std::string& api_key, const std::string& nonce) const {
  // FNV-1a over the key and the nonce, salted per process, then mixed; 0 marks an empty slot.
  std::uint64_t h = 1469598103934665603ull ^ salt_;
  for (unsigned char c : api_key) h = (h ^ c) * 1099511628211ull;
  h = (h ^ 0xFF) * 1099511628211ull;
  for (unsigned char c : nonce) h = (h ^ c) * 1099511628211ull;
  h = mix(h);
  return h ? h : 1;
}

bool nonce_set::table::holds(std::uint64_t h) const {
  if (slots.empty()) return false;
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = h & mask;; i = (i + 1) & mask) {
    if (slots[i] == h) return true;
    if (slots[i] == 0) return false;
  }
}

void nonce_set::table::insert(std::uint64_t h) {
  if ((used + 1) * 2 > slots.size()) {
    // Half full at most: grow by doubling and place every hash again.
    std::vector<std::uint64_t> old;
    old.swap(slots);
    slots.assign(old.empty() ? 1024 : old.size() * 2, 0);
    used = 0;
    for (auto x : old)
      if (x) insert(x);
  }
  const std::size_t mask = slots.size() - 1;
  std::size_t i = h & mask;
  while (slots[i] != 0) i = (i + 1) & mask;
  slots[i] = h;
  ++used;
}

bool nonce_set::spend(const std::string& api_key, const std::string& nonce, std::int64_t expires_ms,
                      std::int64_t now_ms) {
  const std::uint64_t h = hash(api_key, nonce);
  shard& s = shards_[h >> 60];
  std::lock_guard lock(s.mutex);
  while (!s.tables.empty() && s.tables.front().until_ms <= now_ms) s.tables.pop_front();
  for (const auto& t : s.tables)
    if (t.holds(h)) return false;
  const std::int64_t until = (expires_ms / minute_ms + 1) * minute_ms;
  if (s.tables.empty() || s.tables.back().until_ms < until) {
    s.tables.emplace_back();
    s.tables.back().until_ms = until;
  }
  // Expiries arrive in order, nearly: a nonce goes to the first table that outlives it.
  for (auto& t : s.tables)
    if (t.until_ms >= until) {
      t.insert(h);
      break;
    }
  return true;
}

std::size_t nonce_set::size() {
  std::size_t n = 0;
  for (auto& s : shards_) {
    std::lock_guard lock(s.mutex);
    for (const auto& t : s.tables) n += t.used;
  }
  return n;
}
