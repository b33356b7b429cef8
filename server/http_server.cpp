#include "server/http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pthread.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

namespace {

constexpr std::size_t read_chunk = 16384;

// "192.0.2.7" or "2001:db8::7"; an IPv4 client of an IPv6 socket reads as IPv4.
std::string address_of(const sockaddr_storage& a) {
  char text[INET6_ADDRSTRLEN] = "";
  if (a.ss_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(a).sin_addr, text, sizeof text);
  } else if (a.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(a).sin6_addr;
    if (IN6_IS_ADDR_V4MAPPED(&in6))
      ::inet_ntop(AF_INET, &in6.s6_addr[12], text, sizeof text);
    else
      ::inet_ntop(AF_INET6, &in6, text, sizeof text);
  }
  return text;
}
constexpr std::uint64_t listen_key = ~0ull, wake_key = ~0ull - 1;

const char* status_text(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 304:
      return "Not Modified";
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

// The time now as HTTP writes it ("Sun, 06 Nov 1994 08:49:37 GMT"), made once a second a thread.
std::string http_date() {
  thread_local std::time_t made_for = 0;
  thread_local std::string text;
  const std::time_t now = std::time(nullptr);
  if (now != made_for) {
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char buf[40];
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday],
                  utc.tm_mday, months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min,
                  utc.tm_sec);
    text = buf;
    made_for = now;
  }
  return text;
}

http_response refusal(int status, const std::string& why) {
  http_response r;
  r.status = status;
  r.body = nlohmann::json{{"error", why}}.dump();
  r.close = true;
  return r;
}

std::uint64_t key_of(int fd, std::uint32_t generation) {
  return (static_cast<std::uint64_t>(generation) << 32) | static_cast<std::uint32_t>(fd);
}

}  // namespace

http_server::http_server(options o, handler h) : options_(std::move(o)), handler_(std::move(h)) {}

http_server::~http_server() {
  stop();
}

std::string http_server::serialise(const http_response& r, bool keep_alive, bool head) {
  std::string out;
  out.reserve(160 + r.body.size());
  out += "HTTP/1.1 " + std::to_string(r.status) + " " + status_text(r.status) + "\r\n";
  // Every answer says the server's time, by which a device whose clock is off can sign.
  out += "Date: " + http_date() + "\r\n";
  out += "Content-Type: " + r.content_type + "\r\n";
  out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  for (const auto& [k, v] : r.headers) out += k + ": " + v + "\r\n";
  out += keep_alive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
  if (!head) out += r.body;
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
  state_->server = this;
  // Unless told, as many connections as the file limit leaves room for beside the database's
  // and the game's files.
  if (options_.max_connections == 0) {
    rlimit files{};
    const rlim_t limit = ::getrlimit(RLIMIT_NOFILE, &files) == 0 ? files.rlim_cur : 1024;
    options_.max_connections = static_cast<std::size_t>(
        std::clamp<rlim_t>(limit > 96 ? limit - 64 : limit / 3, 16, 16384));
  }
  if ((!options_.tls_cert.empty() || !options_.tls_key.empty()) && !make_tls_context(error)) {
    ::close(listen_fd_);
    listen_fd_ = -1;
    return false;
  }
  spare_fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  epoll_fd_ = ::epoll_create1(EPOLL_CLOEXEC);
  wake_fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.u64 = listen_key;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, listen_fd_, &ev);
  ev.events = EPOLLIN;  // level-triggered: wakes every thread when stopping
  ev.data.u64 = wake_key;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, wake_fd_, &ev);
  for (int i = 0; i < std::max(1, options_.threads); ++i)
    threads_.emplace_back([this] {
      ::pthread_setname_np(::pthread_self(), "http");
      serve();
    });
  sweeper_ = std::thread([this] {
    ::pthread_setname_np(::pthread_self(), "http-sweeper");
    sweep();
  });
  return true;
}

void http_server::stop() {
  if (threads_.empty()) return;
  stopping_ = true;
  {
    std::unique_lock lock(state_->mutex);
    state_->alive = false;
  }
  const std::uint64_t one = 1;
  (void)!::write(wake_fd_, &one, sizeof one);
  for (auto& t : threads_) t.join();
  threads_.clear();
  { std::lock_guard lock(sweeper_mutex_); }
  sweeper_wake_.notify_all();
  sweeper_.join();
  for (auto& [fd, c] : table_) {
    if (c->tls) SSL_free(c->tls);
    c->tls = nullptr;
    ::close(fd);
  }
  table_.clear();
  ::close(listen_fd_);
  ::close(epoll_fd_);
  ::close(wake_fd_);
  if (spare_fd_ >= 0) ::close(spare_fd_);
  listen_fd_ = epoll_fd_ = wake_fd_ = spare_fd_ = -1;
  if (tls_context_) SSL_CTX_free(tls_context_);
  tls_context_ = nullptr;
  per_address_.clear();
}

std::size_t http_server::connections() {
  std::lock_guard lock(table_mutex_);
  return table_.size();
}

void http_server::arm(connection& c, unsigned events) {
  epoll_event ev{};
  ev.events = events | EPOLLONESHOT;
  ev.data.u64 = key_of(c.fd, c.generation);
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, c.fd, &ev);
}

void http_server::close(connection& c) {
  if (c.closed) return;
  c.closed = true;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, c.fd, nullptr);
  if (c.tls) {
    SSL_shutdown(c.tls);  // one try at a close_notify; the socket closes either way
    SSL_free(c.tls);
    c.tls = nullptr;
  }
  std::lock_guard lock(table_mutex_);
  ::close(c.fd);
  auto it = table_.find(c.fd);
  if (it != table_.end() && it->second.get() == &c) table_.erase(it);
  auto counted = per_address_.find(c.peer);
  if (counted != per_address_.end() && --counted->second == 0) per_address_.erase(counted);
}

void http_server::serve() {
  epoll_event events[16];
  while (!stopping_) {
    const int n = ::epoll_wait(epoll_fd_, events, 16, 500);
    for (int i = 0; i < n && !stopping_; ++i) {
      const std::uint64_t key = events[i].data.u64;
      if (key == wake_key) continue;
      if (key == listen_key) {
        // Out of descriptors with nothing to shed, the listening socket waits for the sweeper
        // instead of waking a thread again at once.
        if (accept_all())
          arm_listener();
        else
          listener_paused_ = true;
        continue;
      }
      connection_ptr c;
      {
        std::lock_guard lock(table_mutex_);
        auto it = table_.find(static_cast<int>(key & 0xFFFFFFFFu));
        if (it != table_.end() && it->second->generation == (key >> 32)) c = it->second;
      }
      if (!c) continue;  // closed meanwhile
      std::optional<http_request> request;
      {
        std::lock_guard lock(c->mutex);
        if (c->closed) continue;
        if (events[i].events & (EPOLLERR | EPOLLHUP)) {
          close(*c);
          continue;
        }
        request = work_on(*c);
      }
      if (!request) continue;
      responder r;
      r.state_ = state_;
      r.connection_ = c;
      r.keep_alive_ = request->keep_alive;
      r.head_ = request->method == "HEAD";
      try {
        handler_(*request, r);
      } catch (const std::exception&) {
        r.answer(refusal(500, "the server could not answer"));
      }
    }
  }
}

void http_server::arm_listener() {
  epoll_event ev{};
  ev.events = EPOLLIN | EPOLLONESHOT;
  ev.data.u64 = listen_key;
  ::epoll_ctl(epoll_fd_, EPOLL_CTL_MOD, listen_fd_, &ev);
}

bool http_server::make_room() {
  // The connection idle the longest; when none idles, the one whose request has been coming in
  // the longest (a client that trickles its bytes). Busy ones are never closed.
  std::vector<connection_ptr> all;
  {
    std::lock_guard lock(table_mutex_);
    for (auto& [fd, c] : table_) all.push_back(c);
  }
  for (const phase which : {phase::idle, phase::reading}) {
    connection_ptr oldest;
    auto when = clock::time_point::max();
    for (auto& c : all) {
      std::unique_lock lock(c->mutex, std::try_to_lock);
      if (lock && !c->closed && c->at == which && c->since < when) {
        when = c->since;
        oldest = c;
      }
    }
    if (!oldest) continue;
    std::lock_guard lock(oldest->mutex);
    if (oldest->closed || oldest->at != which) continue;
    close(*oldest);
    return true;
  }
  return false;
}

bool http_server::admit(const std::string& peer, const connection_ptr& c) {
  std::lock_guard lock(table_mutex_);
  auto& count = per_address_[peer];
  const bool unlimited = std::find(options_.unlimited_peers.begin(), options_.unlimited_peers.end(),
                                   peer) != options_.unlimited_peers.end();
  if (!unlimited && count >= options_.max_per_address) {
    if (count == 0) per_address_.erase(peer);
    return false;
  }
  ++count;
  table_[c->fd] = c;
  return true;
}

bool http_server::accept_all() {
  for (;;) {
    sockaddr_storage from{};
    socklen_t from_len = sizeof from;
    const int fd = ::accept4(listen_fd_, reinterpret_cast<sockaddr*>(&from), &from_len,
                             SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      if (errno != EMFILE && errno != ENFILE) return true;  // none left waiting
      // No descriptor left: an idle or trickling connection makes room for the newcomer; when
      // none can, the spare descriptor is given up for a moment to take the newcomer and turn it
      // away, so that it does not wait in the queue while the socket keeps waking us.
      if (make_room()) continue;
      if (spare_fd_ < 0) return false;
      ::close(spare_fd_);
      const int turned_away = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (turned_away >= 0) ::close(turned_away);
      spare_fd_ = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
      if (turned_away < 0) return errno == EAGAIN || errno == EWOULDBLOCK;
      continue;
    }
    if (connections() >= options_.max_connections && !make_room()) {
      ::close(fd);  // when none idles or trickles, the newcomer is turned away
      continue;
    }
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    auto c = std::make_shared<connection>();
    c->fd = fd;
    c->generation = next_generation_++;
    c->peer = address_of(from);
    c->since = clock::now();
    if (tls_context_) {
      c->tls = SSL_new(tls_context_);
      if (!c->tls || SSL_set_fd(c->tls, fd) != 1) {
        if (c->tls) SSL_free(c->tls);
        ::close(fd);
        continue;
      }
      SSL_set_accept_state(c->tls);
      c->at = phase::reading;  // the handshake is the start of the first request
    }
    if (!admit(c->peer, c)) {
      if (c->tls) SSL_free(c->tls);
      ::close(fd);  // that address holds its share already
      continue;
    }
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLONESHOT;
    ev.data.u64 = key_of(fd, c->generation);
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &ev);
  }
}

std::optional<http_request> http_server::work_on(connection& c) {
  if (c.at == phase::working) return std::nullopt;
  if (c.at == phase::writing) {
    if (!flush(c)) return std::nullopt;
    if (c.at == phase::writing) {
      arm(c, EPOLLOUT);
      return std::nullopt;
    }
  } else {
    // Never more than one request's worth at once: the reader refuses what is larger.
    const std::size_t cap = options_.limits.max_header_bytes + options_.limits.max_body_bytes + 4;
    char buf[read_chunk];
    bool wants_write = false;
    while (c.in.size() <= cap) {
      const long n = receive(c, buf, sizeof buf, &wants_write);
      if (n == 0) {
        close(c);
        return std::nullopt;
      }
      if (n < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK) break;
        if (errno == EINTR) continue;
        close(c);
        return std::nullopt;
      }
      if (c.in.empty() && c.at == phase::idle) {
        c.at = phase::reading;
        c.since = clock::now();
      }
      c.in.append(buf, static_cast<std::size_t>(n));
      // A short read emptied the socket: asking again would only hear EAGAIN. (The connection is
      // armed level-triggered, so bytes that arrive meanwhile wake a thread.) TLS may hold
      // decrypted bytes the socket no longer shows, so it reads until it would block.
      if (!c.tls && static_cast<std::size_t>(n) < sizeof buf) break;
    }
    if (wants_write) {
      auto request = next_request(c);
      if (!request && !c.closed && c.at != phase::working) arm(c, EPOLLIN | EPOLLOUT);
      return request;
    }
  }
  auto request = next_request(c);
  if (!request && !c.closed && c.at != phase::working)
    arm(c, c.at == phase::writing ? EPOLLOUT : EPOLLIN);
  return request;
}

std::optional<http_request> http_server::next_request(connection& c) {
  if (c.in.empty()) return std::nullopt;
  c.headers_in = c.in.find("\r\n\r\n") != std::string::npos;
  http_request_reader reader(options_.limits);
  http_request request;
  std::size_t used = 0;
  const auto state = reader.read(c.in, request, used);
  if (state == http_request_reader::state::need_more) {
    if (c.at == phase::idle) {
      c.at = phase::reading;
      c.since = clock::now();
    }
    if (reader.wants_continue() && !c.continue_sent) {
      c.continue_sent = true;
      static const char interim[] = "HTTP/1.1 100 Continue\r\n\r\n";
      (void)transmit(c, interim, sizeof interim - 1);
    }
    return std::nullopt;
  }
  if (state == http_request_reader::state::refused) {
    c.in.clear();
    c.out = serialise(refusal(reader.status(), reader.reason()), false);
    c.out_at = 0;
    c.close_after = true;
    c.at = phase::writing;
    c.since = clock::now();
    flush(c);
    return std::nullopt;
  }
  c.in.erase(0, used);
  c.headers_in = false;
  request.peer = c.peer;
  c.continue_sent = false;
  c.at = phase::working;
  c.since = clock::now();
  return request;
}

void http_server::responder::answer(http_response r) const {
  std::shared_lock lock(state_->mutex);
  if (!state_->alive || !connection_) return;
  state_->server->deliver(*connection_, std::move(r), keep_alive_, head_);
}

void http_server::deliver(connection& c, http_response r, bool keep_alive, bool head) {
  std::lock_guard lock(c.mutex);
  if (c.closed || c.at != phase::working) return;
  const bool keep = keep_alive && !r.close;
  c.out = serialise(r, keep, head);
  c.out_at = 0;
  c.close_after = !keep;
  c.at = phase::writing;
  c.since = clock::now();
  if (!flush(c)) return;
  // A request sent behind this one is already here: a thread picks it up as the socket is
  // writable.
  arm(c, c.at == phase::writing || !c.in.empty() ? EPOLLOUT : EPOLLIN);
}

bool http_server::flush(connection& c) {
  while (c.out_at < c.out.size()) {
    const long n = transmit(c, c.out.data() + c.out_at, c.out.size() - c.out_at);
    if (n <= 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return true;
      if (errno == EINTR) continue;
      close(c);
      return false;
    }
    c.out_at += static_cast<std::size_t>(n);
    c.since = clock::now();  // a slow reader that keeps taking bytes is not overdue
  }
  if (c.close_after) {
    close(c);
    return false;
  }
  c.out.clear();
  c.out_at = 0;
  c.at = c.in.empty() ? phase::idle : phase::reading;
  c.since = clock::now();
  return true;
}

long http_server::receive(connection& c, char* into, std::size_t size, bool* wants_write) {
  if (!c.tls) return ::recv(c.fd, into, size, 0);
  ERR_clear_error();
  const int n = SSL_read(c.tls, into, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
  if (n > 0) return n;
  switch (SSL_get_error(c.tls, n)) {
    case SSL_ERROR_WANT_WRITE:
      *wants_write = true;
      [[fallthrough]];
    case SSL_ERROR_WANT_READ:
      errno = EAGAIN;
      return -1;
    case SSL_ERROR_ZERO_RETURN:
      return 0;
    default:  // a broken handshake or record: the connection goes
      errno = ECONNRESET;
      return -1;
  }
}

long http_server::transmit(connection& c, const char* from, std::size_t size) {
  if (!c.tls) return ::send(c.fd, from, size, MSG_NOSIGNAL);
  if (size == 0) return 0;
  ERR_clear_error();
  const int n = SSL_write(c.tls, from, static_cast<int>(std::min<std::size_t>(size, 1 << 30)));
  if (n > 0) return n;
  const int why = SSL_get_error(c.tls, n);
  errno = why == SSL_ERROR_WANT_WRITE || why == SSL_ERROR_WANT_READ ? EAGAIN : EPIPE;
  return -1;
}

bool http_server::make_tls_context(std::string* error) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
  const auto refuse = [&](const std::string& why) {
    if (error) *error = why;
    if (ctx) SSL_CTX_free(ctx);
    return false;
  };
  if (!ctx) return refuse("cannot set up TLS");
  SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
  // TLS 1.2: ephemeral keys and authenticated encryption only.
  SSL_CTX_set_cipher_list(ctx,
                          "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
                          "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
                          "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305");
  SSL_CTX_set_options(
      ctx, SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE | SSL_OP_NO_COMPRESSION);
  SSL_CTX_set_mode(ctx, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER |
                            SSL_MODE_RELEASE_BUFFERS);
  if (SSL_CTX_use_certificate_chain_file(ctx, options_.tls_cert.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(ctx, options_.tls_key.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(ctx) != 1)
    return refuse("cannot use the certificate " + options_.tls_cert + " with the key " +
                  options_.tls_key);
  tls_context_ = ctx;
  return true;
}

void http_server::sweep() {
  while (!stopping_) {
    {
      std::unique_lock lock(sweeper_mutex_);
      sweeper_wake_.wait_for(lock, std::chrono::milliseconds(100),
                             [this] { return stopping_.load(); });
    }
    if (stopping_) return;
    if (listener_paused_.exchange(false)) arm_listener();
    std::vector<connection_ptr> all;
    {
      std::lock_guard lock(table_mutex_);
      all.reserve(table_.size());
      for (auto& [fd, c] : table_) all.push_back(c);
    }
    const auto now = clock::now();
    for (auto& c : all) {
      // A connection being worked on is not overdue: its thread holds it.
      std::unique_lock lock(c->mutex, std::try_to_lock);
      if (!lock || c->closed) continue;
      const auto age = now - c->since;
      if ((c->at == phase::idle && age > options_.idle_timeout) ||
          (c->at == phase::reading &&
           (age > options_.request_timeout || (!c->headers_in && age > options_.header_timeout))) ||
          (c->at == phase::writing && age > options_.write_timeout))
        close(*c);
    }
  }
}
