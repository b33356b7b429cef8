#include "app/scenario/stub_http_server.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>

namespace scenario {

namespace {
std::string gzip_compress(const std::string& in) {
  z_stream z{};
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&z, static_cast<uLong>(in.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}
}  // namespace

stub_http_server::stub_http_server() : server_(std::make_unique<httplib::Server>()) {}

stub_http_server::~stub_http_server() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

bool stub_http_server::start() {
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
    std::string target = req.target.empty() ? req.path : req.target;
    reply r{404, "Not Found", false};
    {
      std::lock_guard lock(mutex_);
      last_target_ = target;
      ++requests_;
      if (auto it = replies_.find(req.path); it != replies_.end()) r = it->second;
    }
    res.status = r.status;
    if (r.gzip) {
      // Compressed here, and marked so, so the server leaves the body as it is.
      res.set_header("Content-Encoding", "gzip");
      res.set_content(gzip_compress(r.body), "application/octet-stream");
    } else {
      res.set_content(r.body, "text/plain; charset=utf-8");
    }
  });
  // One request per connection: stopping then never waits for an idle client to hang up.
  server_->set_keep_alive_max_count(1);
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) return false;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void stub_http_server::answer(const std::string& path, int status, const std::string& body,
                              bool gzip) {
  std::lock_guard lock(mutex_);
  replies_[path] = {status, body, gzip};
}

std::string stub_http_server::last_target() const {
  std::lock_guard lock(mutex_);
  return last_target_;
}

int stub_http_server::request_count() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

closed_port::closed_port() {
  fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd_ < 0) return;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
}

closed_port::~closed_port() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace scenario
