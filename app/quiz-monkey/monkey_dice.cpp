#include "app/quiz-monkey/monkey_dice.h"

#include <climits>

long long monkey_dice::between(long long lo, long long hi) {
  if (hi <= lo) return lo;
  // Rejection sampling, so that a seed draws the same values with every standard library.
  const auto span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
  if (span == 0) return static_cast<long long>(gen_());
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = gen_();
  while (r >= limit);
  return static_cast<long long>(static_cast<std::uint64_t>(lo) + r % span);
}

bool monkey_dice::chance(double p) {
  return static_cast<double>(gen_() >> 11) * 0x1.0p-53 < p;
}

std::string monkey_dice::typed_text() {
  static const std::vector<std::string> pieces = {"a",
                                                  "Zoe",
                                                  " ",
                                                  "5891",
                                                  "@",
                                                  ".",
                                                  "me@example.com",
                                                  "|",
                                                  "\"",
                                                  "\\",
                                                  "'",
                                                  "<sprite=0>",
                                                  "<sprite=999999999999>",
                                                  "<b>",
                                                  "%s%n",
                                                  "{{http}}",
                                                  "Ünïcödé",
                                                  "Привет",
                                                  "東京",
                                                  "مرحبا",
                                                  "שלום",
                                                  "🦘",
                                                  "🇦🇺",
                                                  "e\u0301",
                                                  "\u200b",
                                                  "ﬁ",
                                                  "0",
                                                  "-1",
                                                  "99999999999999999999",
                                                  "null",
                                                  "[]",
                                                  "{\"a\":1}",
                                                  "\t",
                                                  "Ω≈ç√∫",
                                                  "ſ"};
  switch (between(0, 5)) {
    case 0:
      return "";
    case 1:  // a long text, past any field's limit
    {
      std::string s;
      const std::string& p = pick(pieces);
      const long long n = between(100, 2000);
      for (long long i = 0; i < n; ++i) s += p;
      return s;
    }
    default: {
      std::string s;
      const long long n = between(1, 8);
      for (long long i = 0; i < n; ++i) s += pick(pieces);
      return s;
    }
  }
}

int monkey_dice::odd_int(int lo, int hi) {
  switch (between(0, 9)) {
    case 0:
      return pick(std::vector<int>{INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1, -1, 0});
    case 1:
      return static_cast<int>(between(lo - 3, lo - 1));
    case 2:
      return static_cast<int>(
          between(static_cast<long long>(hi) + 1, static_cast<long long>(hi) + 100));
    default:
      return static_cast<int>(between(lo, hi));
  }
}
