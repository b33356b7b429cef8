// build/bin/store-kill-test [--trials N] [--seed S] [--dir DIR]: the preference store killed with
// SIGKILL while it writes. Each trial forks a writer that opens the store and makes changes one
// after another (integers, texts up to 3 kB with non-Latin letters, deletions, now and then every
// key at once), telling the launcher on a pipe after each change call has returned: that change
// is acknowledged. At a random moment, from the store's opening to well into the writes, the
// launcher kills it, reopens the store the way the game does and checks that
//   - the store opens as it is: no damage found, nothing set aside, no error logged, and SQLite's
//     own integrity check says ok;
//   - every key holds what the acknowledged changes left, or what the one change in flight at the
//     kill left (a change may be on disk before its call has returned).
// The next trial goes on with the same file, so a trial also opens a store killed mid-write; every
// tenth starts from no file at all, so kills also land in the store's creation. The changes of a
// trial come from its seed, so a failure names the seed that replays it.
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/logger.h"
#include "engine/prefs/preference_store.h"

namespace {

constexpr int kKeys = 40;
constexpr int kChangesPerTrial = 5000;  // far more than a writer makes before its kill

using stored = std::variant<int, std::string>;
using state = std::map<std::string, stored>;

struct change {
  enum kind { set_int, set_text, remove, remove_all } what;
  std::string key;
  stored value;
};

std::string key_name(int k) {
  return "key_" + std::to_string(k);
}

// The changes of one trial, the same in the writer and the launcher for the same seed.
std::vector<change> changes_of(std::uint64_t seed) {
  std::mt19937_64 dice(seed);
  auto below = [&](int n) { return static_cast<int>(dice() % static_cast<std::uint64_t>(n)); };
  static const char* const pieces[] = {"a", "Z",   "7",  " ",    "é",  "ß",
                                       "Ğ", "дом", "海", "🦘", "\"", "'"};
  std::vector<change> out;
  out.reserve(kChangesPerTrial);
  for (int i = 0; i < kChangesPerTrial; ++i) {
    const int roll = below(1000);
    const std::string key = key_name(below(kKeys));
    if (roll < 550) {
      out.push_back({change::set_int, key, static_cast<int>(dice())});
    } else if (roll < 900) {
      std::string text = "#" + std::to_string(i) + ":";  // never the same text twice
      const int length = below(8) == 0 ? below(3000) : below(40);
      while (static_cast<int>(text.size()) < length) text += pieces[below(std::size(pieces))];
      out.push_back({change::set_text, key, text});
    } else if (roll < 995) {
      out.push_back({change::remove, key, 0});
    } else {
      out.push_back({change::remove_all, "", 0});
    }
  }
  return out;
}

void apply(state& s, const change& c) {
  switch (c.what) {
    case change::set_int:
    case change::set_text:
      s[c.key] = c.value;
      break;
    case change::remove:
      s.erase(c.key);
      break;
    case change::remove_all:
      s.clear();
      break;
  }
}

// The writer: opens the store and makes the trial's changes, acknowledging each on `ack_fd` once
// its call has returned. It is killed long before it runs out of changes.
[[noreturn]] void write_until_killed(const std::filesystem::path& file, std::uint64_t seed,
                                     int ack_fd) {
  const auto changes = changes_of(seed);
  engine::logger log;
  log.set_echo(false);
  engine::preference_store store(file, log);
  if (!store.persistent()) _exit(3);
  for (std::uint32_t i = 0; i < changes.size(); ++i) {
    const auto& c = changes[i];
    switch (c.what) {
      case change::set_int:
        store.set_int(c.key, std::get<int>(c.value));
        break;
      case change::set_text:
        store.set_string(c.key, std::get<std::string>(c.value));
        break;
      case change::remove:
        store.delete_key(c.key);
        break;
      case change::remove_all:
        store.delete_all();
        break;
    }
    if (::write(ack_fd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
  }
  _exit(0);
}

// What the store holds now, read as the game reads it at its start; an error when it does not
// open as it was or says anything in its log.
std::optional<state> reopen(const std::filesystem::path& file, std::string& error) {
  engine::logger log;
  log.set_echo(false);
  state s;
  {
    engine::preference_store store(file, log);
    if (!store.persistent()) error = "the store did not open from its file";
    for (int k = 0; k < kKeys; ++k) {
      const auto key = key_name(k);
      if (!store.has_key(key)) continue;
      if (store.holds_text(key))
        s[key] = store.get_string(key);
      else
        s[key] = store.get_int(key);
    }
  }
  for (const auto& l : log.lines()) error += (error.empty() ? "" : "; ") + l.text;
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    if (entry.path().filename().string().find(".corrupt") != std::string::npos)
      error += (error.empty() ? "" : "; ") + ("set aside: " + entry.path().string());
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW) {
      const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
      if (!verdict || std::string(verdict) != "ok")
        error += std::string(error.empty() ? "" : "; ") +
                 "integrity check: " + (verdict ? verdict : "no verdict");
    } else {
      error += std::string(error.empty() ? "" : "; ") + "integrity check: " + sqlite3_errmsg(db);
    }
    sqlite3_finalize(q);
  } else {
    error += std::string(error.empty() ? "" : "; ") + "cannot open the file read-only";
  }
  sqlite3_close(db);
  if (!error.empty()) return std::nullopt;
  return s;
}

std::string shown(const state& s, const std::string& key) {
  auto it = s.find(key);
  if (it == s.end()) return "(absent)";
  if (auto* i = std::get_if<int>(&it->second)) return std::to_string(*i);
  const auto& t = std::get<std::string>(it->second);
  return "\"" + (t.size() > 40 ? t.substr(0, 40) + "...\" (" + std::to_string(t.size()) + " bytes)"
                               : t + "\"");
}

// The first key where `found` differs from both states it may be in.
std::string first_difference(const state& found, const state& acked, const state& in_flight) {
  for (int k = 0; k < kKeys; ++k) {
    const auto key = key_name(k);
    auto value = [&](const state& s) {
      auto it = s.find(key);
      return it == s.end() ? std::optional<stored>{} : std::optional<stored>{it->second};
    };
    if (value(found) != value(acked) && value(found) != value(in_flight))
      return key + " holds " + shown(found, key) + ", acknowledged " + shown(acked, key) +
             (value(in_flight) != value(acked) ? ", in flight " + shown(in_flight, key) : "");
  }
  return "the store holds a mixture of the two states";
}

bool whole_number(const std::string& text, std::uint64_t& out) {
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc() && p == text.data() + text.size();
}

const char* const usage =
    "usage: store-kill-test [--trials N] [--seed S] [--dir DIR]\n"
    "  --trials N  writers killed (default 1000)\n"
    "  --seed S    the seed of the first trial; trial k plays from S + k (default 1)\n"
    "  --dir DIR   where the store lives (default: a new folder under the temporary one)\n";

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t trials = 1000, first_seed = 1;
  std::filesystem::path dir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if ((a == "--trials" || a == "--seed") && i + 1 < argc) {
      if (!whole_number(argv[++i], a == "--trials" ? trials : first_seed)) {
        std::cerr << "store-kill-test: " << a << " takes a whole number\n" << usage;
        return 2;
      }
    } else if (a == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::cout << usage;
      return 0;
    } else {
      std::cerr << "store-kill-test: unknown option " << a << "\n" << usage;
      return 2;
    }
  }
  const bool own_dir = dir.empty();
  if (own_dir) {
    std::string pattern = (std::filesystem::temp_directory_path() / "sc-kill-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("store-kill-test: mkdtemp");
      return 1;
    }
    dir = pattern;
  }
  std::filesystem::create_directories(dir);
  const auto file = dir / "prefs.db";

  state before;  // what the store held when the trial began
  long long acknowledged = 0, in_flight_kept = 0, killed_writing = 0, killed_opening = 0;
  std::mt19937_64 timing(first_seed * 7919);
  const auto t0 = std::chrono::steady_clock::now();
  for (std::uint64_t t = 0; t < trials; ++t) {
    const std::uint64_t seed = first_seed + t;
    if (t % 10 == 0) {
      for (const char* extra : {"", "-journal", "-wal", "-shm"})
        std::filesystem::remove(file.string() + extra);
      before.clear();
    }
    int fds[2];
    if (pipe(fds) != 0) {
      std::perror("store-kill-test: pipe");
      return 1;
    }
    // From the first moments of the store's opening to some hundreds of changes into the writes.
    const auto delay = std::chrono::microseconds(timing() % 40000);
    const pid_t pid = fork();
    if (pid < 0) {
      std::perror("store-kill-test: fork");
      return 1;
    }
    if (pid == 0) {
      ::close(fds[0]);
      write_until_killed(file, seed, fds[1]);
    }
    ::close(fds[1]);
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::uint32_t acks = 0, last = 0;
    for (;;) {
      const ssize_t n = ::read(fds[0], &last, sizeof last);
      if (n == static_cast<ssize_t>(sizeof last)) {
        if (last != acks) {
          std::cerr << "store-kill-test: acknowledgements out of order in the trial of seed "
                    << seed << "\n";
          return 1;
        }
        ++acks;
      } else if (n == 0 || (n < 0 && errno != EINTR)) {
        break;
      }
    }
    ::close(fds[0]);
    if (!WIFSIGNALED(status)) {
      std::cerr << "store-kill-test: the writer of seed " << seed << " ended by itself (status "
                << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ") before its kill\n";
      return 1;
    }
    (acks ? killed_writing : killed_opening) += 1;
    acknowledged += acks;

    const auto changes = changes_of(seed);
    state acked = before;
    for (std::uint32_t i = 0; i < acks; ++i) apply(acked, changes[i]);
    state in_flight = acked;
    if (acks < changes.size()) apply(in_flight, changes[acks]);

    std::string error;
    const auto found = reopen(file, error);
    if (!found) {
      std::cerr << "FAILED in the trial of seed " << seed << " (killed after " << acks
                << " acknowledged changes): the store did not reopen as it was: " << error
                << "\nreplay: store-kill-test --trials 1 --seed " << seed << "\n";
      return 1;
    }
    if (*found != acked && *found != in_flight) {
      std::cerr << "FAILED in the trial of seed " << seed << " (killed after " << acks
                << " acknowledged changes): " << first_difference(*found, acked, in_flight) << "\n";
      return 1;
    }
    in_flight_kept += *found != acked;
    before = *found;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  std::printf(
      "%llu trials in %.1f s: %lld writers killed while writing, %lld while opening the store; "
      "%lld acknowledged changes, 0 lost, 0 stores damaged; %lld kills kept the change in flight "
      "as well\n",
      static_cast<unsigned long long>(trials), seconds, killed_writing, killed_opening,
      acknowledged, in_flight_kept);
  if (own_dir) std::filesystem::remove_all(dir);
  return 0;
}
