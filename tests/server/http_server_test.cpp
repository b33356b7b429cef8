#include "server/http_server.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// A client socket on loopback; reads give up after a few seconds.
class client {
 public:
  explicit client(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  ~client() { ::close(fd_); }
  bool connected() const { return connected_; }
  void send(const std::string& s) { (void)!::write(fd_, s.data(), s.size()); }
  // Reads until `count` answers are in, the server closes, or 5 s pass.
  std::string read_answers(int count) {
    std::string in;
    for (;;) {
      int seen = 0;
      for (std::size_t at = 0; (at = in.find("HTTP/1.1 ", at)) != std::string::npos; ++at) ++seen;
      if (seen >= count && in.rfind("\r\n\r\n") != std::string::npos) {
        // whole bodies: every answer here is short, so the last read completes it
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) return in;
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return in;
      char buf[4096];
      const ssize_t n = ::read(fd_, buf, sizeof buf);
      if (n <= 0) {
        closed_ = true;
        return in;
      }
      in.append(buf, static_cast<std::size_t>(n));
    }
  }
  // Whether the server closes the connection within 5 s.
  bool closed_by_server() {
    if (closed_) return true;
    char buf[256];
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 5000) <= 0) return false;
      if (::read(fd_, buf, sizeof buf) <= 0) return true;
    }
  }

 private:
  int fd_ = -1;
  bool connected_ = false;
  bool closed_ = false;
};

const std::string get_request = "GET /hello HTTP/1.1\r\nHost: x\r\n\r\n";

class http_server_test : public ::testing::Test {
 protected:
  void start(http_server::options o) {
    server = std::make_unique<http_server>(o, [this](const http_request& r,
                                                     http_server::responder reply) {
      ++answered;
      http_response out;
      out.body = "{\"path\":\"" + r.path + "\",\"bytes\":" + std::to_string(r.body.size()) + "}";
      // A POST is answered later, from another thread, as a committed write is.
      if (r.method != "POST") return reply.answer(std::move(out));
      std::thread([reply, out] { reply.answer(out); }).detach();
    });
    ASSERT_TRUE(server->start(nullptr));
  }
  std::unique_ptr<http_server> server;
  std::atomic<int> answered{0};
};

TEST_F(http_server_test, one_connection_carries_many_requests) {
  start({});
  client c(server->port());
  ASSERT_TRUE(c.connected());
  c.send(get_request);
  EXPECT_NE(c.read_answers(1).find("{\"path\":\"/hello\""), std::string::npos);
  // Two more, sent together.
  c.send(get_request + "POST /scores HTTP/1.1\r\nContent-Length: 3\r\n\r\nabc");
  const auto two = c.read_answers(2);
  EXPECT_NE(two.find("\"bytes\":3"), std::string::npos) << two;
  EXPECT_EQ(answered, 3);
  // A HEAD gets the headers alone, so the connection can carry the next answer.
  c.send("HEAD /hello HTTP/1.1\r\n\r\n" + get_request);
  const auto head_then_get = c.read_answers(2);
  ASSERT_NE(head_then_get.find("{\"path\""), std::string::npos) << head_then_get;
  EXPECT_EQ(head_then_get.find("{\"path\""), head_then_get.rfind("{\"path\"")) << head_then_get;
  EXPECT_EQ(server->connections(), 1u);
}

TEST_F(http_server_test, oversized_and_compressed_bodies_are_refused_unread) {
  start({});
  const struct {
    const char* what;
    std::string head;
    const char* status;
  } cases[] = {
      {"10 MB announced", "POST /scores HTTP/1.1\r\nContent-Length: 10485760\r\n\r\n", "413"},
      {"gzip", "POST /scores HTTP/1.1\r\nContent-Encoding: gzip\r\nContent-Length: 10\r\n\r\n",
       "415"},
      {"chunked", "POST /scores HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", "411"},
  };
  for (const auto& c : cases) {
    client k(server->port());
    k.send(c.head);  // the body never follows: the answer must not wait for it
    const auto answer = k.read_answers(1);
    EXPECT_EQ(answer.rfind(std::string("HTTP/1.1 ") + c.status, 0), 0u) << c.what << answer;
    EXPECT_TRUE(k.closed_by_server()) << c.what;
  }
  EXPECT_EQ(answered, 0);
}

TEST_F(http_server_test, idle_and_trickling_clients_do_not_starve_the_others) {
  http_server::options o;
  o.threads = 2;
  o.max_connections = 300;
  o.max_per_address = 1000;
  o.request_timeout = std::chrono::milliseconds(300);
  o.idle_timeout = std::chrono::milliseconds(60000);
  start(o);
  // More idle connections than there are slots, and one that trickles its request in.
  std::vector<std::unique_ptr<client>> idle;
  for (int i = 0; i < 500; ++i) idle.push_back(std::make_unique<client>(server->port()));
  client slow(server->port());
  slow.send("POST /scores HTTP/1.1\r\nContent-Le");
  client fresh(server->port());
  fresh.send(get_request);
  EXPECT_NE(fresh.read_answers(1).find("200 OK"), std::string::npos);
  EXPECT_LE(server->connections(), 300u);
  // The trickler is dropped once its request is overdue.
  EXPECT_TRUE(slow.closed_by_server());
}

// Slowloris: more trickling clients than there are slots, each still sending its headers. The
// slowest makes room for a real request, and headers that do not arrive within their deadline
// are dropped even while their bytes keep coming.
TEST_F(http_server_test, trickling_clients_make_room_and_slow_headers_are_dropped) {
  http_server::options o;
  o.threads = 2;
  o.max_connections = 100;
  o.max_per_address = 1000;
  o.header_timeout = std::chrono::milliseconds(400);
  o.request_timeout = std::chrono::milliseconds(60000);
  o.idle_timeout = std::chrono::milliseconds(60000);
  start(o);
  std::vector<std::unique_ptr<client>> slow;
  for (int i = 0; i < 150; ++i) {
    slow.push_back(std::make_unique<client>(server->port()));
    slow.back()->send("GET /slow HTTP/1.1\r\nX-Wait: ");
  }
  client fresh(server->port());
  fresh.send(get_request);
  EXPECT_NE(fresh.read_answers(1).find("200 OK"), std::string::npos);
  EXPECT_LE(server->connections(), 100u);

  client trickler(server->port());
  std::atomic<bool> done{false};
  std::thread drip([&] {
    trickler.send("GET /drip HTTP/1.1\r\n");
    while (!done) {
      trickler.send("X");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  EXPECT_TRUE(trickler.closed_by_server());
  done = true;
  drip.join();
  EXPECT_EQ(answered, 1);
}

// One address cannot take every slot; a trusted proxy, which carries many players, can have more.
TEST_F(http_server_test, one_address_holds_at_most_its_share) {
  for (const bool trusted : {false, true}) {
    http_server::options o;
    o.threads = 2;
    o.max_per_address = 5;
    if (trusted) o.unlimited_peers = {"127.0.0.1"};
    start(o);
    std::vector<std::unique_ptr<client>> many;
    for (int i = 0; i < 8; ++i) many.push_back(std::make_unique<client>(server->port()));
    int turned_away = 0;
    for (int i = 5; i < 8; ++i) {
      many[static_cast<std::size_t>(i)]->send(get_request);
      if (many[static_cast<std::size_t>(i)]->read_answers(1).find("200 OK") == std::string::npos)
        ++turned_away;
    }
    EXPECT_EQ(turned_away, trusted ? 0 : 3) << (trusted ? "a trusted proxy" : "one address");
    EXPECT_EQ(server->connections(), trusted ? 8u : 5u);
    server.reset();
  }
}

}  // namespace
