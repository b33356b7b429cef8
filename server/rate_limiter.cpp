#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

rate_limiter::rate_limiter(double burst, double window_ms, std::size_t max_keys)
    : burst_(burst),
      ms_per_token_(burst > 0 ? window_ms / burst : window_ms),
      max_keys_(max_keys) {}

double rate_limiter::level(const bucket& b, std::int64_t now_ms) const {
  const auto gone = static_cast<double>(std::max<std::int64_t>(0, now_ms - b.at_ms));
  return std::min(burst_, b.tokens + gone / ms_per_token_);
}

void rate_limiter::sweep(std::int64_t now_ms) {
  for (auto it = buckets_.begin(); it != buckets_.end();)
    it = level(it->second, now_ms) >= burst_ ? buckets_.erase(it) : std::next(it);
}

bool rate_limiter::take(const std::string& key, std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(key);
  if (it == buckets_.end()) {
    if (buckets_.size() >= max_keys_) sweep(now_ms);
    if (buckets_.size() >= max_keys_ || burst_ < 1) return false;
    buckets_.emplace(key, bucket{burst_ - 1, now_ms});
    return true;
  }
  const double now_level = level(it->second, now_ms);
  if (now_level < 1) return false;
  it->second = {now_level - 1, now_ms};
  return true;
}

std::int64_t rate_limiter::wait_s(const std::string& key, std::int64_t now_ms) {
  std::lock_guard lock(mutex_);
  const auto it = buckets_.find(key);
  if (it == buckets_.end()) return 1;
  const double missing = 1 - level(it->second, now_ms);
  if (missing <= 0) return 1;
  const double ms = missing * ms_per_token_;
  return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(ms / 1000)));
}

std::size_t rate_limiter::keys() {
  std::lock_guard lock(mutex_);
  return buckets_.size();
}
