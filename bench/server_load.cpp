// server_load: the scoreboard server's benchmark client. `preload` fills a database through the
// store's bulk path; `run` drives a running server with keep-alive clients and prints what it
// measured; `hash-ms` times one password hash of the kind registration makes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "protocol/request_signature.h"
#include "server/score_store.h"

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

// One keep-alive client: its socket, the request on its way and what has come back of the answer.
struct client {
  int fd = -1;
  SSL* tls = nullptr;  // with --tls
  int index = 0;       // which of the run's clients: its players are its own
  std::string out, in;
  std::size_t sent = 0;
  clock_type::time_point since;
  long long k = 0;
  std::uint64_t rng = 0;
};

// A connection to the server, its TLS handshake done first when `tls` is given (the
// certificate is the benchmark's own, so it is not checked); false when it cannot be had.
bool connect_to(client& c, int port, SSL_CTX* tls) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<std::uint16_t>(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  if (tls) {
    c.tls = SSL_new(tls);
    SSL_set_fd(c.tls, fd);
    if (SSL_connect(c.tls) != 1) {
      SSL_free(c.tls);
      c.tls = nullptr;
      ::close(fd);
      return false;
    }
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  c.fd = fd;
  return true;
}

// send and recv, through TLS where the client has it: -1 with errno EAGAIN when it would block.
long transmit(client& c, const char* from, std::size_t size) {
  if (!c.tls) return ::send(c.fd, from, size, MSG_NOSIGNAL);
  const int n = SSL_write(c.tls, from, static_cast<int>(size));
  if (n > 0) return n;
  const int e = SSL_get_error(c.tls, n);
  errno = e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE ? EAGAIN : EPIPE;
  return -1;
}
long receive(client& c, char* into, std::size_t size) {
  if (!c.tls) return ::recv(c.fd, into, size, 0);
  const int n = SSL_read(c.tls, into, static_cast<int>(size));
  if (n > 0) return n;
  const int e = SSL_get_error(c.tls, n);
  if (e == SSL_ERROR_ZERO_RETURN) return 0;
  errno = e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE ? EAGAIN : ECONNRESET;
  return -1;
}
void disconnect(client& c) {
  if (c.tls) SSL_free(c.tls);
  c.tls = nullptr;
  if (c.fd >= 0) ::close(c.fd);
  c.fd = -1;
}

// The length of a whole answer at the start of `in` (0 while it is still arriving) and its
// status.
std::size_t whole_answer(const std::string& in, int* status) {
  const auto end = in.find("\r\n\r\n");
  if (end == std::string::npos) return 0;
  std::size_t length = 0;
  for (std::size_t at = in.find("\r\n"); at < end; at = in.find("\r\n", at + 2)) {
    static const char name[] = "content-length:";
    if (in.size() > at + sizeof name &&
        std::equal(name, name + sizeof name - 1, in.begin() + static_cast<std::ptrdiff_t>(at + 2),
                   [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); }))
      length = std::stoul(in.substr(at + 2 + sizeof name - 1, 12));
  }
  if (in.size() < end + 4 + length) return 0;
  *status = in.size() > 12 ? std::atoi(in.c_str() + 9) : 0;
  return end + 4 + length;
}

int run(const std::vector<std::string>& a) {
  const int port = std::stoi(arg(a, "--port", "8766"));
  const long long users = std::stoll(arg(a, "--users", "10000"));
  const double seconds = std::stod(arg(a, "--seconds", "5"));
  const int clients = std::stoi(arg(a, "--clients", "64"));
  const int threads_wanted = std::stoi(arg(a, "--threads", "2"));
  const std::string what = arg(a, "--what", "submit");
  SSL_CTX* tls = nullptr;
  if (std::find(a.begin(), a.end(), "--tls") != a.end()) {
    tls = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_verify(tls, SSL_VERIFY_NONE, nullptr);
  }
  const std::string tag = std::to_string(now_ms());
  std::vector<std::vector<double>> latencies(clients);
  std::vector<std::atomic<int>> raised(static_cast<std::size_t>(users));
  // How far each player's best was raised by earlier runs on the same board, so that every
  // submission of this one raises it again (one that does not is cheaper, and flatters).
  const std::string state = arg(a, "--state", "");
  if (!state.empty()) {
    std::ifstream in(state, std::ios::binary);
    int v = 0;
    for (std::size_t u = 0; u < raised.size() && in.read(reinterpret_cast<char*>(&v), sizeof v);
         ++u)
      raised[u] = v;
  }
  std::atomic<long long> failures{0};
  const auto until = clock_type::now() + std::chrono::duration<double>(seconds);

  // The next request of client `c`, signed, as it goes on the wire.
  auto next_request = [&](client& c) {
    c.rng ^= c.rng << 13;
    c.rng ^= c.rng >> 7;
    c.rng ^= c.rng << 17;
    // Each client has its own players, so one player's scores arrive in the order sent.
    const long long slots = std::max<long long>(1, users / clients);
    const long long u = std::min(
        users - 1,
        static_cast<long long>(c.rng % static_cast<std::uint64_t>(slots)) * clients + c.index);
    std::string path;
    nlohmann::json body;
    // The mixed load: nine submissions in ten, the rest top lists and ranks half and half.
    const auto pick = what != "mixed"         ? what
                      : c.rng % 100 < 90      ? std::string("submit")
                      : (c.rng >> 8) % 2 == 0 ? std::string("top")
                                              : std::string("rank");
    if (pick == "submit") {
      path = "/scores";
      body = {{"game", "bench"},
              {"user", player(u)},
              {"score", preloaded_score(u) + ++raised[static_cast<std::size_t>(u)]},
              {"token", "token-" + std::to_string(u)}};
    } else if (pick == "top") {
      path = "/top";
      body = {{"game", "bench"}, {"max", 40}};
    } else if (pick == "rank") {
      path = "/rank";
      body = {{"game", "bench"}, {"user", player(u)}};
    } else {
      path = "/users";
      body = {{"name", "reg-" + tag + "-" + std::to_string(c.index) + "-" + std::to_string(c.k)},
              {"password", "wattlebay"},
              {"email", "r@example.org"}};
    }
    ++c.k;
    const std::string text = body.dump();
    const std::string stamp = std::to_string(now_ms() / 1000);
    const std::string nonce = protocol::request_signature::new_nonce();
    c.out = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
            "X-Api-Key: bench\r\nX-Timestamp: " + stamp + "\r\nX-Nonce: " + nonce +
            "\r\nX-Signature: " +
            protocol::request_signature::sign("bench-secret", "POST", path, stamp, nonce, text) +
            "\r\nContent-Length: " + std::to_string(text.size()) + "\r\n\r\n" + text;
    c.sent = 0;
    c.since = clock_type::now();
  };

  // A few threads, each with its share of the clients on an epoll set of its own, as an event
  // loop: a client's answer finds its thread awake more often than not, as it would a server's
  // real clients behind a network card, where one thread a client would have the kernel wake a
  // sleeping thread for every answer.
  const int thread_count = std::max(1, std::min(threads_wanted, clients));
  std::vector<std::thread> threads;
  for (int t = 0; t < thread_count; ++t)
    threads.emplace_back([&, t] {
      const int ep = ::epoll_create1(EPOLL_CLOEXEC);
      std::vector<client> mine;
      for (int i = t; i < clients; i += thread_count) {
        client c;
        c.index = i;
        c.rng = 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(i + 1);
        mine.push_back(std::move(c));
      }
      auto start = [&](client& c) {
        if (c.fd < 0) {
          if (!connect_to(c, port, tls)) return false;
          epoll_event ev{};
          ev.events = EPOLLIN;
          ev.data.ptr = &c;
          ::epoll_ctl(ep, EPOLL_CTL_ADD, c.fd, &ev);
        }
        next_request(c);
        while (c.sent < c.out.size()) {
          const long n = transmit(c, c.out.data() + c.sent, c.out.size() - c.sent);
          if (n > 0) {
            c.sent += static_cast<std::size_t>(n);
          } else if (n < 0 && errno == EAGAIN) {
            pollfd p{c.fd, POLLOUT, 0};
            ::poll(&p, 1, 1000);  // a request is small: its socket's buffer takes it at once
          } else {
            return false;
          }
        }
        return true;
      };
      auto drop = [&](client& c) {
        ++failures;
        ::epoll_ctl(ep, EPOLL_CTL_DEL, c.fd, nullptr);
        disconnect(c);
        c.in.clear();
      };
      int live = 0;
      for (auto& c : mine)
        if (start(c)) ++live;
      epoll_event events[64];
      char buf[16384];
      while (live > 0) {
        const int n = ::epoll_wait(ep, events, 64, 1000);
        if (n <= 0 && clock_type::now() >= until) break;
        for (int e = 0; e < n; ++e) {
          auto& c = *static_cast<client*>(events[e].data.ptr);
          long got = receive(c, buf, sizeof buf);
          if (got <= 0) {
            if (got < 0 && errno == EAGAIN) continue;
            drop(c);
            if (clock_type::now() >= until || !start(c)) --live;
            continue;
          }
          c.in.append(buf, static_cast<std::size_t>(got));
          // What TLS has taken in and not yet given, which epoll does not announce again.
          while (c.tls && SSL_pending(c.tls) > 0 && (got = receive(c, buf, sizeof buf)) > 0)
            c.in.append(buf, static_cast<std::size_t>(got));
          int status = 0;
          const std::size_t used = whole_answer(c.in, &status);
          if (used == 0) continue;
          c.in.erase(0, used);
          const auto now = clock_type::now();
          if (status == 200)
            latencies[static_cast<std::size_t>(c.index)].push_back(
                std::chrono::duration<double, std::milli>(now - c.since).count());
          else
            ++failures;
          if (now >= until || !start(c)) --live;
        }
      }
      for (auto& c : mine) disconnect(c);
      ::close(ep);
    });
  for (auto& th : threads) th.join();
  if (tls) SSL_CTX_free(tls);
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  auto pct = [&](double p) {
    return all.empty() ? 0.0
                       : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))];
  };
  std::printf("%s %.0f %.2f %.2f %lld %.2f\n", what.c_str(), all.size() / seconds, pct(0.50),
              pct(0.99), failures.load(), pct(0.999));
  if (!state.empty()) {
    std::ofstream out(state, std::ios::binary | std::ios::trunc);
    for (auto& r : raised) {
      const int v = r.load();
      out.write(reinterpret_cast<const char*>(&v), sizeof v);
    }
  }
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
               "       server_load run --port P --users N --what submit|top|rank|register|mixed "
               "[--seconds S] [--clients C] [--threads T] [--state FILE] [--tls]\n"
               "       server_load hash-ms\n";
  return 2;
}
