#include "server/http_server.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "server/worker_pool.h"

namespace {

constexpr std::size_t read_chunk = 16384;

const char* status_text(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 411:
      return "Length Required";
    case 413:
      return "Content Too Large";
    case 415:
      return "Unsupported Media Type";
    case 422:
      return "Unprocessable Content";
    case 429:
      return "Too Many Requests";
    case 431:
      return "Request Header Fields Too Large";
    case 500:
      return "Internal Server Error";
    case 503:
      return "Service Unavailable";
    case 505:
      return "HTTP Version Not Supported";
    default:
      return "Status";
  }
}

http_response refusal(int status, const std::string& why) {
  http_response r;
  r.status = status;
  r.body = nlohmann::json{{"error", why}}.dump();
  r.close = true;
  return r;
}

}  // namespace

http_server::http_server(options o, handler h) : options_(std::move(o)), handler_(std::move(h)) {}

http_server::~http_server() {
  stop();
}

std::string http_server::serialise(const http_response& r, bool keep_alive) {
  std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + status_text(r.status) + "\r\n";
  out += "Content-Type: " + r.content_type + "\r\n";
  out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  for (const auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
  out += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  out += r.body;
  return out;
}

bool http_server::start(std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    if (listen_fd_ >= 0) ::close(listen_fd_);
    listen_fd_ = -1;
    return false;
  };
  const std::string where = options_.host + ":" + std::to_string(options_.port);
  addrinfo hints{}, *found = nullptr;
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  if (::getaddrinfo(options_.host.c_str(), std::to_string(options_.port).c_str(), &hints, &found) !=
          0 ||
      !found)
    return fail("cannot listen on " + where + ": unknown address");
  listen_fd_ = ::socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  const int yes = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  const bool bound = listen_fd_ >= 0 &&
                     ::bind(listen_fd_, found->ai_addr, found->ai_addrlen) == 0 &&
                     ::listen(listen_fd_, options_.backlog) == 0;
  ::freeaddrinfo(found);
  if (!bound) return fail("cannot listen on " + where + ": " + std::strerror(errno));
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                                           : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = listen_fd_;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listen_fd_, &ev);
  ev.data.fd = wake_fd_;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &ev);
  pool_ = std::make_unique<worker_pool>(options_.workers, options_.max_queued);
  thread_ = std::thread([this] {
    ::pthread_setname_np(::pthread_self(), "http-loop");
    loop();
  });
  return true;
}

void http_server::stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  const std::uint64_t one = 1;
  (void)!::write(wake_fd_, &one, sizeof one);
  thread_.join();
  // The workers finish what they took; their answers go nowhere.
  pool_.reset();
  for (auto& [fd, c] : connections_) ::close(fd);
  connections_.clear();
  open_connections_ = 0;
  ::close(listen_fd_);
  ::close(epoll_fd_);
  ::close(wake_fd_);
  listen_fd_ = epoll_fd_ = wake_fd_ = -1;
}

void http_server::watch(connection& c, unsigned events) {
  epoll_event ev{};
  ev.events = events;
  ev.data.fd = c.fd;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, c.fd, &ev);
}

void http_server::close(int fd) {
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, fd, nullptr);
  ::close(fd);
  connections_.erase(fd);
  open_connections_ = connections_.size();
}

void http_server::loop() {
  std::vector<epoll_event> events(256);
  while (!stopping_) {
    const int n = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), 200);
    for (int i = 0; i < n && !stopping_; ++i) {
      const int fd = events[i].data.fd;
      if (fd == listen_fd_) {
        accept_all();
      } else if (fd == wake_fd_) {
        std::uint64_t count;
        (void)!::read(wake_fd_, &count, sizeof count);
        take_finished();
      } else if (auto it = connections_.find(fd); it != connections_.end()) {
        const auto e = events[i].events;
        if (e & (EPOLLERR | EPOLLHUP)) {
          close(fd);
          continue;
        }
        if (e & EPOLLIN) on_readable(it->second);
        if (auto again = connections_.find(fd); again != connections_.end() && (e & EPOLLOUT))
          on_writable(again->second);
      }
    }
    enforce_deadlines();
  }
}

void http_server::accept_all() {
  for (;;) {
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) return;
    if (connections_.size() >= options_.max_connections) {
      // Every slot is taken: the connection idle the longest makes room; when none idles, the
      // newcomer is turned away.
      int oldest = -1;
      auto when = clock::time_point::max();
      for (auto& [k, c] : connections_)
        if (c.at == phase::idle && c.since < when) {
          when = c.since;
          oldest = k;
        }
      if (oldest < 0) {
        ::close(fd);
        continue;
      }
      close(oldest);
    }
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    connection c;
    c.fd = fd;
    c.id = next_id_++;
    c.since = clock::now();
    auto& stored = connections_[fd] = std::move(c);
    open_connections_ = connections_.size();
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = fd;
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev);
    (void)stored;
  }
}

void http_server::on_readable(connection& c) {
  if (c.at == phase::working || c.at == phase::writing) return;
  const std::size_t cap = options_.limits.max_header_bytes + options_.limits.max_body_bytes + 4;
  char buf[read_chunk];
  for (;;) {
    const ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
    if (n == 0) return close(c.fd);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      if (errno == EINTR) continue;
      return close(c.fd);
    }
    if (c.in.empty() && c.at == phase::idle) {
      c.at = phase::reading;
      c.since = clock::now();
    }
    c.in.append(buf, static_cast<std::size_t>(n));
    // Never more than one request's worth: the reader refuses what is larger.
    if (c.in.size() > cap) break;
  }
  next_request(c);
}

void http_server::next_request(connection& c) {
  if (c.in.empty()) return;
  http_request_reader reader(options_.limits);
  http_request request;
  std::size_t used = 0;
  switch (reader.read(c.in, request, used)) {
    case http_request_reader::state::need_more:
      if (c.at == phase::idle) {
        c.at = phase::reading;
        c.since = clock::now();
      }
      if (reader.wants_continue() && !c.continue_sent) {
        c.continue_sent = true;
        static const char interim[] = "HTTP/1.1 100 Continue\r\n\r\n";
        (void)!::send(c.fd, interim, sizeof interim - 1, MSG_NOSIGNAL);
      }
      return;
    case http_request_reader::state::refused:
      c.in.clear();
      return answer(c, serialise(refusal(reader.status(), reader.reason()), false), true);
    case http_request_reader::state::complete:
      break;
  }
  c.in.erase(0, used);
  c.continue_sent = false;
  c.at = phase::working;
  c.since = clock::now();
  watch(c, 0);
  const int fd = c.fd;
  const std::uint64_t id = c.id;
  auto shared = std::make_shared<http_request>(std::move(request));
  const bool posted = pool_->try_post([this, fd, id, shared] {
    http_response r;
    try {
      r = handler_(*shared);
    } catch (const std::exception& e) {
      r = refusal(500, "the server could not answer");
    }
    const bool keep = shared->keep_alive && !r.close;
    {
      std::lock_guard lock(finished_mutex_);
      finished_.push_back({fd, id, serialise(r, keep), !keep});
    }
    const std::uint64_t one = 1;
    (void)!::write(wake_fd_, &one, sizeof one);
  });
  if (!posted) answer(c, serialise(refusal(503, "the server is busy; try again"), false), true);
}

void http_server::take_finished() {
  std::vector<finished> done;
  {
    std::lock_guard lock(finished_mutex_);
    done.swap(finished_);
  }
  for (auto& f : done) {
    auto it = connections_.find(f.fd);
    if (it == connections_.end() || it->second.id != f.id) continue;  // gone meanwhile
    answer(it->second, std::move(f.bytes), f.close);
  }
}

void http_server::answer(connection& c, std::string bytes, bool close_after) {
  c.out = std::move(bytes);
  c.out_at = 0;
  c.close_after = close_after;
  c.at = phase::writing;
  c.since = clock::now();
  watch(c, EPOLLOUT);
  on_writable(c);
}

void http_server::on_writable(connection& c) {
  if (c.at != phase::writing) return;
  while (c.out_at < c.out.size()) {
    const ssize_t n = ::send(c.fd, c.out.data() + c.out_at, c.out.size() - c.out_at, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      if (errno == EINTR) continue;
      return close(c.fd);
    }
    c.out_at += static_cast<std::size_t>(n);
  }
  if (c.close_after) return close(c.fd);
  c.out.clear();
  c.at = c.in.empty() ? phase::idle : phase::reading;
  c.since = clock::now();
  watch(c, EPOLLIN);
  // A request sent behind this one is already here.
  const int fd = c.fd;
  next_request(c);
  if (auto it = connections_.find(fd); it != connections_.end() && it->second.at == phase::reading)
    on_readable(it->second);
}

void http_server::enforce_deadlines() {
  const auto now = clock::now();
  if (now - last_sweep_ < std::chrono::milliseconds(100)) return;
  last_sweep_ = now;
  std::vector<int> late;
  for (auto& [fd, c] : connections_) {
    const auto age = now - c.since;
    if ((c.at == phase::idle && age > options_.idle_timeout) ||
        (c.at == phase::reading && age > options_.request_timeout) ||
        (c.at == phase::writing && age > options_.write_timeout))
      late.push_back(fd);
  }
  for (int fd : late) close(fd);
}
