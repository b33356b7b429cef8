// server_load: the scoreboard server's benchmark client. `preload` fills a database through the
// store's bulk path; `run` drives a running server with keep-alive clients and prints what it
// measured; `hash-ms` times one password hash of the kind registration makes.
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "server/score_store.h"
#include "services/scoreboard/request_signature.h"

namespace {

using clock_type = std::chrono::steady_clock;

long long now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string sha256_hex(const std::string& text) {
  unsigned char out[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out);
  static const char* digits = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : out) (hex += digits[b >> 4]) += digits[b & 0xF];
  return hex;
}

std::string player(long long i) {
  return "player-" + std::to_string(i) + "| 1";
}
double preloaded_score(long long i) {
  return static_cast<double>(i % 1000);
}

std::string arg(const std::vector<std::string>& a, const std::string& name, std::string fallback) {
  for (std::size_t i = 0; i + 1 < a.size(); ++i)
    if (a[i] == name) return a[i + 1];
  return fallback;
}

int preload(const std::vector<std::string>& a) {
  const std::string db = arg(a, "--db", "");
  const long long users = std::stoll(arg(a, "--users", "10000"));
  const auto started = clock_type::now();
  std::string error;
  auto store = score_store::open(db, &error);
  if (!store) return std::cerr << "server_load: " << error << "\n", 1;
  const long long long_ago = now_ms() - 86'400'000;
  constexpr long long chunk = 100'000;
  for (long long from = 0; from < users; from += chunk) {
    std::vector<score_store::user> us;
    std::vector<score_store::score> ss;
    for (long long i = from; i < std::min(users, from + chunk); ++i) {
      // A real hash for each would take hours: the preload keeps a stand-in.
      us.push_back({player(i), "preload$preload", "p@example.org",
                    sha256_hex("token-" + std::to_string(i)), long_ago});
      score_store::score s;
      s.board = "bench";
      s.user = player(i);
      s.value = preloaded_score(i);
      s.now_ms = long_ago;
      ss.push_back(s);
    }
    if (!store->bulk_load(us, ss)) return std::cerr << "server_load: the preload failed\n", 1;
  }
  if (!store->bulk_loaded()) return std::cerr << "server_load: the preload failed\n", 1;
  std::printf("preloaded %lld users in %.1f s\n", users,
              std::chrono::duration<double>(clock_type::now() - started).count());
  return 0;
}

int run(const std::vector<std::string>& a) {
  const int port = std::stoi(arg(a, "--port", "8766"));
  const long long users = std::stoll(arg(a, "--users", "10000"));
  const double seconds = std::stod(arg(a, "--seconds", "5"));
  const int clients = std::stoi(arg(a, "--clients", "64"));
  const std::string what = arg(a, "--what", "submit");
  const std::string tag = std::to_string(now_ms());
  std::vector<std::vector<double>> latencies(clients);
  std::vector<std::atomic<int>> raised(static_cast<std::size_t>(users));
  std::atomic<long long> failures{0};
  const auto until = clock_type::now() + std::chrono::duration<double>(seconds);
  std::vector<std::thread> threads;
  for (int t = 0; t < clients; ++t)
    threads.emplace_back([&, t] {
      httplib::Client http("127.0.0.1", port);
      http.set_keep_alive(true);
      http.set_tcp_nodelay(true);
      http.set_read_timeout(30);
      std::uint64_t rng = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(t + 1);
      for (long long k = 0; clock_type::now() < until; ++k) {
        rng ^= rng << 13;
        rng ^= rng >> 7;
        rng ^= rng << 17;
        // Each client has its own players, so one player's scores arrive in the order sent.
        const long long slots = std::max<long long>(1, users / clients);
        const long long u =
            std::min(users - 1,
                     static_cast<long long>(rng % static_cast<std::uint64_t>(slots)) * clients + t);
        std::string path;
        nlohmann::json body;
        if (what == "submit") {
          path = "/scores";
          body = {{"game", "bench"},
                  {"user", player(u)},
                  {"score", preloaded_score(u) + ++raised[static_cast<std::size_t>(u)]},
                  {"token", "token-" + std::to_string(u)}};
        } else if (what == "top") {
          path = "/top";
          body = {{"game", "bench"}, {"max", 40}};
        } else if (what == "rank") {
          path = "/rank";
          body = {{"game", "bench"}, {"user", player(u)}};
        } else {
          path = "/users";
          body = {{"name", "reg-" + tag + "-" + std::to_string(t) + "-" + std::to_string(k)},
                  {"password", "wattlebay"},
                  {"email", "r@example.org"}};
        }
        const std::string text = body.dump();
        const std::string stamp = std::to_string(now_ms() / 1000);
        const std::string nonce = services::request_signature::new_nonce();
        httplib::Headers h{{"X-Api-Key", "bench"},
                           {"X-Timestamp", stamp},
                           {"X-Nonce", nonce},
                           {"X-Signature", services::request_signature::sign(
                                               "bench-secret", "POST", path, stamp, nonce, text)}};
        const auto sent = clock_type::now();
        auto r = http.Post(path.c_str(), h, text, "application/json");
        const double ms =
            std::chrono::duration<double, std::milli>(clock_type::now() - sent).count();
        if (!r || r->status != 200) {
          ++failures;
          continue;
        }
        latencies[static_cast<std::size_t>(t)].push_back(ms);
      }
    });
  for (auto& th : threads) th.join();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  auto pct = [&](double p) {
    return all.empty() ? 0.0
                       : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))];
  };
  std::printf("%s %.0f %.2f %.2f %lld\n", what.c_str(), all.size() / seconds, pct(0.50), pct(0.99),
              failures.load());
  return 0;
}

int hash_ms() {
  // The same hash as registration: PBKDF2-SHA256, 100,000 rounds, 16 bytes of salt.
  unsigned char salt[16] = {}, out[32];
  const std::string password = "wattlebay";
  const auto started = clock_type::now();
  constexpr int rounds = 5;
  for (int i = 0; i < rounds; ++i)
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt, sizeof salt, 100000,
                      EVP_sha256(), sizeof out, out);
  std::printf(
      "%.2f\n",
      std::chrono::duration<double, std::milli>(clock_type::now() - started).count() / rounds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (!a.empty() && a[0] == "preload") return preload(a);
  if (!a.empty() && a[0] == "run") return run(a);
  if (!a.empty() && a[0] == "hash-ms") return hash_ms();
  std::cerr << "usage: server_load preload --db URL --users N\n"
               "       server_load run --port P --users N --what submit|top|rank|register "
               "[--seconds S] [--clients C]\n"
               "       server_load hash-ms\n";
  return 2;
}
