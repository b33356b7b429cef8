// The scoreboard server as the browser game's host: its options, its answers for the game's
// files, and the page over HTTP and HTTPS.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "server/scoreboard_server.h"
#include "server/server_options.h"
#include "server/web_files.h"
#include "tests/fixtures/command_line.h"
#include "tests/fixtures/scratch_dir.h"

namespace {

using fixtures::words;

void write(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

std::string gunzip(const std::string& packed) {
  z_stream z{};
  inflateInit2(&z, 15 + 16);
  std::string out(1 << 20, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  inflate(&z, Z_FINISH);
  out.resize(z.total_out);
  inflateEnd(&z);
  return out;
}

std::string header(const web_files::reply& r, const std::string& name) {
  for (const auto& [n, v] : r.headers)
    if (n == name) return v;
  return "";
}

class web_files_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root / "sub");
    write(root / "index.html", "<!doctype html><title>page</title>" + std::string(500, ' '));
    write(root / "game.js", "console.log('x');" + std::string(2000, ';'));
    write(root / "game.wasm", std::string(4000, '\0'));
    write(root / "game.wasm.gz", "packed by the build");
    write(root / "icon.png", std::string(300, 'p'));
    write(scratch / "secret.txt", "not to be served");
  }
  // The site sits one folder down, so a file beside it can show that nothing above is served.
  fixtures::scratch_dir scratch{"web-files"};
  std::filesystem::path root = scratch / "site";
};

TEST_F(web_files_test, each_file_with_its_type_and_the_page_at_the_root) {
  web_files files(root);
  const struct {
    const char* path;
    int status;
    const char* type;
  } cases[] = {
      {"/", 200, "text/html; charset=utf-8"},
      {"/index.html", 200, "text/html; charset=utf-8"},
      {"/game.js", 200, "text/javascript; charset=utf-8"},
      {"/game.wasm", 200, "application/wasm"},
      {"/icon.png", 200, "image/png"},
      {"/sub/", 404, ""},
      {"/missing.js", 404, ""},
      {"/../secret.txt", 404, ""},
      {"/sub/../../secret.txt", 404, ""},
      {"/./index.html", 404, ""},
      {"relative.html", 404, ""},
  };
  for (const auto& c : cases) {
    const auto r = files.get(c.path, "", "");
    EXPECT_EQ(r.status, c.status) << c.path;
    if (c.status == 200) {
      EXPECT_EQ(r.content_type, c.type) << c.path;
      EXPECT_EQ(header(r, "Cache-Control"), "no-cache") << c.path;
      EXPECT_NE(r.body.find("not to be served"), 0u) << c.path;
    }
  }
  EXPECT_EQ(web_files::content_type("m.webmanifest"), "application/manifest+json");
  EXPECT_EQ(web_files::content_type("southern-cross.data"), "application/octet-stream");
  // The files a page fetches while it plays: pictures and sounds, which no gzip shrinks.
  EXPECT_EQ(web_files::content_type("assets/img/12.webp"), "image/webp");
  EXPECT_EQ(web_files::content_type("assets/sfx/tap.wav"), "audio/wav");
}

// Every form a request for a file outside the root has taken: none of them is served, and a
// symlink is followed only while it stays under the root.
TEST_F(web_files_test, nothing_outside_the_root_is_served_in_any_spelling) {
  std::filesystem::create_symlink(scratch / "secret.txt", root / "out.txt");
  std::filesystem::create_directory_symlink(scratch.path(), root / "up");
  std::filesystem::create_symlink(root / "game.js", root / "alias.js");
  write(root / "sub" / "page.js", "inside");
  web_files files(root);
  const std::string absolute = (scratch / "secret.txt").string();
  const std::string refused[] = {
      "//etc/passwd",
      "//proc/self/environ",
      "/" + absolute,
      "/%2fetc%2fpasswd",
      "/%2e%2e/secret.txt",
      "/sub/%2e%2e/%2e%2e/secret.txt",
      "/..%2fsecret.txt",
      "/..\\secret.txt",
      "/sub\\..\\..\\secret.txt",
      std::string("/index.html\0.js", 15),
      "/out.txt",
      "/up/secret.txt",
      "/sub//page.js",
      "/sub/./page.js",
  };
  for (const auto& path : refused) {
    const auto r = files.get(path, "gzip", "");
    EXPECT_EQ(r.status, 404) << path;
    EXPECT_EQ(r.body.find("not to be served"), std::string::npos) << path;
  }
  EXPECT_EQ(files.get("/alias.js", "", "").status, 200);
  EXPECT_EQ(files.get("/sub/page.js", "", "").body, "inside");
  // A root reached through a symlink of its own is still the root.
  std::filesystem::create_directory_symlink(root, scratch / "site-link");
  EXPECT_EQ(web_files(scratch / "site-link").get("/game.js", "", "").status, 200);
  EXPECT_EQ(web_files(scratch / "site-link").get("/out.txt", "", "").status, 404);
}

TEST_F(web_files_test, gzip_where_the_browser_takes_it_and_it_helps) {
  web_files files(root);
  // The build's own .gz is sent as it is.
  auto wasm = files.get("/game.wasm", "gzip, deflate, br", "");
  EXPECT_EQ(wasm.body, "packed by the build");
  EXPECT_EQ(header(wasm, "Content-Encoding"), "gzip");
  // Text without one is packed on the way.
  const auto js = files.get("/game.js", "gzip", "");
  EXPECT_EQ(header(js, "Content-Encoding"), "gzip");
  EXPECT_LT(js.body.size(), 2000u);
  EXPECT_EQ(gunzip(js.body), "console.log('x');" + std::string(2000, ';'));
  // Pictures are compressed already; a browser that takes no gzip gets the plain file.
  EXPECT_EQ(header(files.get("/icon.png", "gzip", ""), "Content-Encoding"), "");
  EXPECT_EQ(files.get("/game.wasm", "", "").body, std::string(4000, '\0'));
  EXPECT_EQ(header(files.get("/game.wasm", "identity", ""), "Content-Encoding"), "");
  EXPECT_EQ(header(wasm, "Vary"), "Accept-Encoding");
  // A file changed after the build packed it is not sent as the old .gz.
  std::filesystem::last_write_time(
      root / "game.wasm.gz",
      std::filesystem::last_write_time(root / "game.wasm") - std::chrono::seconds(10));
  EXPECT_EQ(gunzip(files.get("/game.wasm", "gzip", "").body), std::string(4000, '\0'));
}

TEST_F(web_files_test, brotli_where_the_browser_takes_it_and_the_build_left_one) {
  write(root / "game.wasm.br", "brotli by the build");
  web_files files(root);
  const struct {
    const char* accept;
    const char* body;
    const char* encoding;
  } cases[] = {
      {"gzip, deflate, br", "brotli by the build", "br"},
      {"br", "brotli by the build", "br"},
      {"gzip, br;q=0", "packed by the build", "gzip"},
      {"BR;q=0.5, gzip", "brotli by the build", "br"},
      {"identity", nullptr, ""},
  };
  for (const auto& c : cases) {
    const auto r = files.get("/game.wasm", c.accept, "");
    if (c.body) {
      EXPECT_EQ(r.body, c.body) << c.accept;
    }
    EXPECT_EQ(header(r, "Content-Encoding"), c.encoding) << c.accept;
  }
  EXPECT_NE(header(files.get("/game.wasm", "br", ""), "ETag"),
            header(files.get("/game.wasm", "gzip", ""), "ETag"));
  // A copy older than its file is an earlier build's.
  std::filesystem::last_write_time(
      root / "game.wasm.br",
      std::filesystem::last_write_time(root / "game.wasm") - std::chrono::seconds(10));
  EXPECT_EQ(files.get("/game.wasm", "br, gzip", "").body, "packed by the build");
}

TEST_F(web_files_test, an_unchanged_file_is_not_sent_again) {
  web_files files(root);
  const auto first = files.get("/game.js", "gzip", "");
  const auto tag = header(first, "ETag");
  ASSERT_FALSE(tag.empty());
  const auto again = files.get("/game.js", "gzip", tag);
  EXPECT_EQ(again.status, 304);
  EXPECT_TRUE(again.body.empty());
  // The plain and the packed file are two versions for a cache.
  EXPECT_NE(header(files.get("/game.js", "", ""), "ETag"), tag);
  write(root / "game.js", "console.log('a new build');");
  EXPECT_EQ(files.get("/game.js", "gzip", tag).status, 200);
}

TEST(web_serving_options_test, address_game_and_certificate) {
  auto o = server_options::parse(
      words("--listen 0.0.0.0:8443 --web build/web --tls-cert c.pem --tls-key k.pem"));
  EXPECT_EQ(o.error, "");
  EXPECT_EQ(o.host, "0.0.0.0");
  EXPECT_EQ(o.port, 8443);
  EXPECT_EQ(o.web, "build/web");
  EXPECT_EQ(o.tls_cert, "c.pem");
  EXPECT_EQ(o.tls_key, "k.pem");
  EXPECT_EQ(server_options::parse(words("--listen [::1]:9000")).host, "::1");
  EXPECT_EQ(server_options::parse({}).host, "127.0.0.1");
  const struct {
    const char* line;
    const char* reason;
  } refused[] = {
      {"--listen 8766", "--listen needs ADDR:PORT"},
      {"--listen :8766", "--listen needs ADDR:PORT"},
      {"--listen 0.0.0.0:http", "--listen needs ADDR:PORT"},
      {"--listen 0.0.0.0:70000", "--listen needs ADDR:PORT"},
      {"--web", "--web needs the DIR"},
      {"--tls-cert c.pem", "HTTPS needs both --tls-cert FILE and --tls-key FILE"},
      {"--tls-key k.pem", "HTTPS needs both --tls-cert FILE and --tls-key FILE"},
  };
  for (const auto& c : refused)
    EXPECT_EQ(server_options::parse(words(c.line)).error.rfind(c.reason, 0), 0u)
        << c.line << ": " << server_options::parse(words(c.line)).error;
}

// A self-signed certificate for 127.0.0.1, written as PEM files.
void make_certificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
  EVP_PKEY* pkey = EVP_RSA_gen(2048);
  X509* x = X509_new();
  ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
  X509_gmtime_adj(X509_getm_notBefore(x), 0);
  X509_gmtime_adj(X509_getm_notAfter(x), 3600);
  X509_set_pubkey(x, pkey);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(x, name);
  X509_sign(x, pkey, EVP_sha256());
  FILE* f = std::fopen(cert.c_str(), "w");
  PEM_write_X509(f, x);
  std::fclose(f);
  f = std::fopen(key.c_str(), "w");
  PEM_write_PrivateKey(f, pkey, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
  X509_free(x);
  EVP_PKEY_free(pkey);
}

TEST_F(web_files_test, the_server_serves_the_page_beside_the_scoreboard_over_http_and_https) {
  std::filesystem::create_symlink(scratch / "secret.txt", root / "out.txt");
  for (const bool tls : {false, true}) {
    scoreboard_server server;
    server.set_web_root(root);
    server.set_config_document(R"({"leaderboard_code":"SYYS"})");
    scoreboard_server::endpoint where;
    if (tls) {
      where.tls_cert = root / "cert.pem";
      where.tls_key = root / "key.pem";
      make_certificate(where.tls_cert, where.tls_key);
    }
    std::string error;
    ASSERT_TRUE(server.start((root / (tls ? "tls.db" : "plain.db")).string(), where, &error))
        << error;
    EXPECT_EQ(server.base_url().rfind(tls ? "https://127.0.0.1:" : "http://127.0.0.1:", 0), 0u);
    std::unique_ptr<httplib::ClientImpl> client;
    if (tls) {
      auto ssl = std::make_unique<httplib::SSLClient>("127.0.0.1", server.port());
      ssl->enable_server_certificate_verification(false);
      client = std::move(ssl);
    } else {
      client = std::make_unique<httplib::ClientImpl>("127.0.0.1", server.port());
    }
    auto page = client->Get("/");
    ASSERT_TRUE(page) << (tls ? "https" : "http");
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->get_header_value("Content-Type"), "text/html; charset=utf-8");
    EXPECT_NE(page->body.find("<title>page</title>"), std::string::npos);
    auto config = client->Get("/config.json");
    ASSERT_TRUE(config);
    EXPECT_EQ(config->body, R"({"leaderboard_code":"SYYS"})");
    auto missing = client->Get("/nothing.js");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 404);
    // The forms of an escape from the root, as they come over the wire: the client sends each
    // path as written, and the HTTPS side decodes its escapes before the files see it.
    client->set_url_encode(false);
    const std::string secret = (scratch / "secret.txt").string();
    const std::vector<std::string> escapes = {"//etc/passwd",
                                              "/" + secret,
                                              "/%2f" + secret.substr(1),
                                              "/%2e%2e/secret.txt",
                                              "/..%2fsecret.txt",
                                              "/..%5csecret.txt",
                                              "/%00",
                                              "/out.txt",
                                              "/out.txt%00.js"};
    for (const auto& path : escapes) {
      auto r = client->Get(path.c_str());
      ASSERT_TRUE(r) << path;
      EXPECT_EQ(r->status, 404) << (tls ? "https " : "http ") << path;
      EXPECT_EQ(r->body.find("not to be served"), std::string::npos) << path;
      EXPECT_EQ(r->body.find("root:"), std::string::npos) << path;
    }
    server.stop();
  }
}

// A TLS client of our own on loopback: `handshake` says whether the server took the hello with
// the suites and versions given.
class tls_client {
 public:
  tls_client(int port, int max_version = 0, const char* ciphers = nullptr) {
    ctx_ = SSL_CTX_new(TLS_client_method());
    if (max_version) SSL_CTX_set_max_proto_version(ctx_, max_version);
    if (ciphers) SSL_CTX_set_cipher_list(ctx_, ciphers);
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval five{5, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &five, sizeof five);
    (void)::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ssl_ = SSL_new(ctx_);
    SSL_set_fd(ssl_, fd_);
  }
  ~tls_client() {
    SSL_free(ssl_);
    SSL_CTX_free(ctx_);
    ::close(fd_);
  }
  bool handshake() { return SSL_connect(ssl_) == 1; }
  // Sends a GET and reads the first bytes of the answer ("" when none came).
  std::string get(const std::string& path) {
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n";
    if (SSL_write(ssl_, request.data(), static_cast<int>(request.size())) <= 0) return "";
    char buf[512];
    const int n = SSL_read(ssl_, buf, sizeof buf);
    return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : "";
  }
  int fd() const { return fd_; }

 private:
  SSL_CTX* ctx_ = nullptr;
  SSL* ssl_ = nullptr;
  int fd_ = -1;
};

// HTTPS is served by the same loop as plain HTTP: idle TLS connections hold no thread, a
// handshake that never finishes is dropped, and TLS 1.2 speaks forward-secret AEAD suites only.
TEST_F(web_files_test, https_holds_no_thread_per_connection_and_offers_only_strong_suites) {
  scoreboard_server server;
  server.set_web_root(root);
  server.set_config_document(R"({"leaderboard_code":"SYYS"})");
  scoreboard_server::endpoint where;
  where.tls_cert = root / "cert.pem";
  where.tls_key = root / "key.pem";
  where.threads = 2;
  make_certificate(where.tls_cert, where.tls_key);
  std::string error;
  ASSERT_TRUE(server.start((root / "tls.db").string(), where, &error)) << error;

  std::vector<std::unique_ptr<tls_client>> idle;
  for (int i = 0; i < 40; ++i) {
    idle.push_back(std::make_unique<tls_client>(server.port()));
    ASSERT_TRUE(idle.back()->handshake()) << i;
  }
  tls_client fresh(server.port());
  ASSERT_TRUE(fresh.handshake());
  EXPECT_EQ(fresh.get("/config.json").rfind("HTTP/1.1 200", 0), 0u);

  // A client that opens a connection and sends half a hello is dropped after the header deadline.
  tls_client stalled(server.port());
  (void)!::write(stalled.fd(), "\x16\x03\x01", 3);
  char byte;
  EXPECT_LE(::read(stalled.fd(), &byte, 1), 0) << "the half hello was not dropped";

  const struct {
    const char* suites;
    bool taken;
  } tls12[] = {
      {"ECDHE-RSA-AES128-GCM-SHA256", true},
      {"ECDHE-RSA-CHACHA20-POLY1305", true},
      {"AES128-GCM-SHA256", false},     // no forward secrecy
      {"ECDHE-RSA-AES128-SHA", false},  // no AEAD
      {"AES256-SHA256", false},
  };
  for (const auto& c : tls12) {
    tls_client k(server.port(), TLS1_2_VERSION, c.suites);
    EXPECT_EQ(k.handshake(), c.taken) << c.suites;
  }
  tls_client old(server.port(), TLS1_1_VERSION);
  EXPECT_FALSE(old.handshake()) << "TLS 1.1";
  server.stop();
}

}  // namespace
