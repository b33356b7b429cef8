#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace scenario {

// The scenario's own web server on loopback: it answers GET requests from a table that the
// scenario fills, on a thread of its own (so blocking requests are served too).
class stub_http_server {
 public:
  stub_http_server();
  ~stub_http_server();
  stub_http_server(const stub_http_server&) = delete;
  stub_http_server& operator=(const stub_http_server&) = delete;

  // Starts listening on a free loopback port; false when no port can be had.
  bool start();
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void answer(const std::string& path, int status, const std::string& body, bool gzip);
  // Path and query of the last request received; empty before the first.
  std::string last_target() const;
  int request_count() const;

 private:
  struct reply {
    int status;
    std::string body;
    bool gzip;
  };
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, reply> replies_;
  std::string last_target_;
  int requests_ = 0;
};

// A loopback address on which nothing listens: the port is held bound but never listened on.
class closed_port {
 public:
  closed_port();
  ~closed_port();
  std::string base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  int fd_ = -1;
  int port_ = 9;
};

}  // namespace scenario
