#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

// The monkey's random choices for one session, all drawn from one seed so that the seed replays
// the session: numbers in a range, odds, picks from a list, and the odd values a careless player,
// an old build or a damaged store can produce (long, empty and non-Latin texts, extreme numbers).
class monkey_dice {
 public:
  explicit monkey_dice(std::uint64_t seed) : gen_(seed) {}

  // A whole number n with lo <= n <= hi.
  long long between(long long lo, long long hi);
  // True with probability p.
  bool chance(double p);
  template <class T>
  const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(between(0, static_cast<long long>(from.size()) - 1))];
  }

  // A text a player might type: empty, ordinary, long, non-Latin, or full of markup and escapes.
  std::string typed_text();
  // A number for an integer setting: mostly in [lo, hi], sometimes just outside, sometimes extreme.
  int odd_int(int lo, int hi);

 private:
  std::mt19937_64 gen_;
};
