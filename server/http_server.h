#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http_request.h"
#include "server/http_request_reader.h"
#include "server/http_response.h"

struct ssl_st;
struct ssl_ctx_st;

// Our HTTP/1.1 server. A fixed pool of threads waits on every connection at once (one epoll set,
// each connection armed for one thread at a time); the thread that finds a connection ready reads
// what has arrived and, once a whole request is in, within the limits, answers it there and then,
// so a request crosses no queue between threads. Connections are kept alive between requests.
//
// A connection costs no thread while it idles or trickles its bytes in, and no client can hold
// the server: an idle connection is closed after `idle_timeout`; a request's headers must be in
// within `header_timeout` of its first byte and the whole request within `request_timeout`; one
// address holds at most `max_per_address` connections (a trusted proxy's are not counted); and
// when every slot is taken, or the process runs out of file descriptors, the connection idle the
// longest, or else the one whose request has been trickling in the longest, makes room.
//
// With a certificate and key it speaks HTTPS on the same loop (OpenSSL, non-blocking), under the
// same limits: a handshake counts as the start of a request, so it too must be done within
// `header_timeout`. TLS 1.2 is offered with forward-secret AEAD suites only; TLS 1.3 as OpenSSL
// has it.
class http_server {
 public:
  struct options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    int threads = 16;
    std::size_t max_connections = 0;  // 0: as many as the file limit leaves room for
    std::size_t max_per_address = 256;
    std::vector<std::string> unlimited_peers;  // addresses exempt from `max_per_address`
    int backlog = 1024;
    http_request_reader::limits limits;
    std::chrono::milliseconds header_timeout{5000};
    std::chrono::milliseconds request_timeout{10000};
    std::chrono::milliseconds idle_timeout{30000};
    std::chrono::milliseconds write_timeout{10000};
    std::string tls_cert, tls_key;  // both set: HTTPS (PEM files)
  };
  class responder;
  // Answers a request through `responder`, at once or later from any thread (a write answers
  // once it is durable, from the thread that committed it).
  using handler = std::function<void(const http_request&, responder)>;

  http_server(options o, handler h);
  ~http_server();
  http_server(const http_server&) = delete;
  http_server& operator=(const http_server&) = delete;

  // Binds and starts the threads; false with a reason when the address cannot be had.
  bool start(std::string* error);
  void stop();
  int port() const { return port_; }
  std::size_t connections();

 private:
  using clock = std::chrono::steady_clock;
  enum class phase { idle, reading, working, writing };
  // One client's connection. Whoever works on it holds `mutex`: the thread epoll woke for it, or
  // the sweeper closing it when it is overdue.
  struct connection {
    int fd = -1;
    ssl_st* tls = nullptr;  // null on plain HTTP
    std::uint32_t generation = 0;
    std::string peer;
    std::mutex mutex;
    bool closed = false;
    phase at = phase::idle;
    std::string in, out;
    std::size_t out_at = 0;
    bool close_after = false;
    bool continue_sent = false;
    bool headers_in = false;  // the request being read has all its headers
    clock::time_point since;  // when the current phase began
  };
  using connection_ptr = std::shared_ptr<connection>;

  // What answers reach while the server runs; after `stop`, an answer goes nowhere.
  struct shared_state {
    std::shared_mutex mutex;
    bool alive = true;
    http_server* server = nullptr;
  };

 public:
  class responder {
   public:
    void answer(http_response r) const;

   private:
    friend class http_server;
    std::shared_ptr<shared_state> state_;
    connection_ptr connection_;
    bool keep_alive_ = true;
    bool head_ = false;  // a HEAD request: the headers of the answer only
  };

 private:
  void deliver(connection& c, http_response r, bool keep_alive, bool head);
  void serve();
  void sweep();
  // Takes every waiting connection; false when out of descriptors with none to shed, so that the
  // listening socket rests until the sweeper arms it again.
  bool accept_all();
  void arm_listener();
  // Reads what has arrived; a whole request comes back for its handler, the connection then
  // working until it is answered.
  std::optional<http_request> work_on(connection& c);
  std::optional<http_request> next_request(connection& c);
  // Sends what is left of `out`; false when the connection was closed.
  bool flush(connection& c);
  // recv and send, through TLS where the connection has it: -1 with EAGAIN when it would block
  // (`wants_write` when TLS must send before it can go on), 0 when the peer closed.
  static long receive(connection& c, char* into, std::size_t size, bool* wants_write);
  static long transmit(connection& c, const char* from, std::size_t size);
  bool make_tls_context(std::string* error);
  void arm(connection& c, unsigned events);
  void close(connection& c);
  // Closes the connection idle the longest, or else the slowest one still sending its request;
  // false when every connection is busy.
  bool make_room();
  // Whether a newcomer from `peer` may have a slot; counts it in and files it when so.
  bool admit(const std::string& peer, const connection_ptr& c);
  static std::string serialise(const http_response& r, bool keep_alive, bool head = false);

  options options_;
  handler handler_;
  int listen_fd_ = -1, epoll_fd_ = -1, wake_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<bool> listener_paused_{false};
  std::vector<std::thread> threads_;
  std::thread sweeper_;
  std::mutex sweeper_mutex_;
  std::condition_variable sweeper_wake_;
  std::atomic<std::uint32_t> next_generation_{1};
  std::mutex table_mutex_;
  std::unordered_map<int, connection_ptr> table_;
  std::unordered_map<std::string, std::size_t> per_address_;  // under table_mutex_
  int spare_fd_ = -1;
  ssl_ctx_st* tls_context_ =
      nullptr;  // given up to take and close a newcomer when no descriptor is left
  std::shared_ptr<shared_state> state_ = std::make_shared<shared_state>();
};
