// build/bin/quiz-monkey [--sessions N] [--seed S] [--trace]: random play against the game,
// headless, checking its invariants after every frame. Session k plays from seed S + k, so
// `--sessions 1 --seed S+k` replays it alone.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>

#include "app/quiz-monkey/monkey_session.h"
#include "app/quiz-monkey/session_process.h"

namespace {

// The exit codes of a session's process: all held, an invariant broken (and reported).
constexpr int held = 0, broken = 101;

const char* const usage =
    "usage: quiz-monkey [--sessions N] [--seed S] [--trace]\n"
    "  --sessions N  how many sessions to play (default 1)\n"
    "  --seed S      the seed of the first session; session k plays from S + k (default 1)\n"
    "  --trace       print every move as it is made\n";

bool whole_number(const std::string& text, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

void report(const monkey_session::outcome& o, std::uint64_t seed) {
  std::cout << "BROKEN in the session of seed " << seed << " after frame " << o.broken_at << ": "
            << *o.broken << "\n";
  std::cout << "set-up:\n";
  for (auto& s : o.setup) std::cout << "  " << s << "\n";
  std::cout << "last moves:\n";
  for (auto& m : o.moves) std::cout << "  " << m << "\n";
  std::cout << "last log lines:\n";
  for (auto& l : o.log) std::cout << "  " << l << "\n";
  std::cout << "replay: quiz-monkey --sessions 1 --seed " << seed << " (breaks after frame "
            << o.broken_at << ")\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t sessions = 1, first_seed = 1;
  bool trace = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--sessions" || a == "--seed") && i + 1 < argc) {
      if (!whole_number(argv[++i], a == "--sessions" ? sessions : first_seed)) {
        std::cerr << "quiz-monkey: " << a << " takes a whole number, found " << argv[i] << "\n"
                  << usage;
        return 2;
      }
    } else if (a == "--trace") {
      trace = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << usage;
      return 0;
    } else {
      std::cerr << "quiz-monkey: unknown option " << a << "\n" << usage;
      return 2;
    }
  }
  long long frames = 0;
  for (std::uint64_t k = 0; k < sessions; ++k) {
    const std::uint64_t seed = first_seed + k;
    const auto r = session_process::run(
        [&](std::atomic<long long>& progress) {
          if (trace) std::cout << "session of seed " << seed << "\n";
          monkey_session session(seed, trace ? &std::cout : nullptr, &progress);
          const auto o = session.run();
          if (!o.broken) return held;
          report(o, seed);
          return broken;
        },
        {held, broken});
    frames += r.frames;
    if (r.died)
      std::cout << "DIED in the session of seed " << seed << " at frame " << r.frames << " ("
                << r.how << ")\nreplay: quiz-monkey --sessions 1 --seed " << seed << "\n";
    if (r.died || r.exit_code == broken) {
      std::cout << "quiz-monkey: " << k << " sessions passed, " << frames
                << " frames, before the session of seed " << seed << " ended it\n";
      return 1;
    }
  }
  std::cout << "quiz-monkey: " << sessions << " sessions (seeds " << first_seed << " to "
            << first_seed + sessions - 1 << "), " << frames << " frames, no invariant broken\n";
  return 0;
}
