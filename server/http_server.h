#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http_request.h"
#include "server/http_request_reader.h"
#include "server/http_response.h"

class worker_pool;

// Our HTTP/1.1 server: one thread waits on every connection at once (epoll) and reads requests in
// full, within limits and deadlines, before a bounded pool of workers answers them; connections
// are kept alive between requests. A connection costs no worker while it idles or trickles its
// bytes in, so slow and idle clients cannot starve the others: an idle one is closed after
// `idle_timeout` (or sooner when all connection slots are taken), and a request that has not
// arrived in full `request_timeout` after its first byte is dropped.
class http_server {
 public:
  struct options {
    std::string host = "127.0.0.1";
    int port = 0;  // 0: any free port
    int workers = 16;
    std::size_t max_queued = 1024;
    std::size_t max_connections = 4096;
    int backlog = 1024;
    http_request_reader::limits limits;
    std::chrono::milliseconds request_timeout{10000};
    std::chrono::milliseconds idle_timeout{30000};
    std::chrono::milliseconds write_timeout{10000};
  };
  using handler = std::function<http_response(const http_request&)>;

  http_server(options o, handler h);
  ~http_server();
  http_server(const http_server&) = delete;
  http_server& operator=(const http_server&) = delete;

  // Binds and starts the loop; false with a reason when the address cannot be had.
  bool start(std::string* error);
  void stop();
  int port() const { return port_; }
  std::size_t connections() const { return open_connections_; }

 private:
  using clock = std::chrono::steady_clock;
  enum class phase { idle, reading, working, writing };
  struct connection {
    int fd = -1;
    std::uint64_t id = 0;
    phase at = phase::idle;
    std::string in, out;
    std::size_t out_at = 0;
    bool close_after = false;
    bool continue_sent = false;
    clock::time_point since;  // when the current phase began
  };
  struct finished {
    int fd;
    std::uint64_t id;
    std::string bytes;
    bool close;
  };

  void loop();
  void accept_all();
  void on_readable(connection& c);
  void on_writable(connection& c);
  void next_request(connection& c);
  void answer(connection& c, std::string bytes, bool close);
  void watch(connection& c, unsigned events);
  void close(int fd);
  void take_finished();
  void enforce_deadlines();
  static std::string serialise(const http_response& r, bool keep_alive);

  options options_;
  handler handler_;
  std::unique_ptr<worker_pool> pool_;
  int listen_fd_ = -1, epoll_fd_ = -1, wake_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<std::size_t> open_connections_{0};
  std::thread thread_;
  std::uint64_t next_id_ = 1;
  clock::time_point last_sweep_;
  std::unordered_map<int, connection> connections_;
  std::mutex finished_mutex_;
  std::vector<finished> finished_;
};
