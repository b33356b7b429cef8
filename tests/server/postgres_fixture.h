#pragma once

#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A PostgreSQL server of the test's own: a fresh cluster in a temporary folder, on a free loopback
// port, started with Debian's initdb and pg_ctl (under /usr/lib/postgresql/*/bin). PostgreSQL
// refuses to run as root, so as root the cluster belongs to "nobody". Stopped and removed when the
// fixture goes.
class postgres_fixture {
 public:
  postgres_fixture() {
    for (const auto& dir : {"/usr/lib/postgresql"}) {
      std::error_code ec;
      for (const auto& v : std::filesystem::directory_iterator(dir, ec))
        if (std::filesystem::exists(v.path() / "bin" / "pg_ctl") && v.path() / "bin" > bin_)
          bin_ = v.path() / "bin";
    }
    if (bin_.empty()) {
      error = "PostgreSQL is not installed (make test installs the postgresql package)";
      return;
    }
    char pattern[] = "/tmp/sc-pg-XXXXXX";
    if (!::mkdtemp(pattern)) {
      error = "no temporary folder";
      return;
    }
    root_ = pattern;
    std::string as;
    if (::geteuid() == 0) {
      const passwd* nobody = ::getpwnam("nobody");
      if (!nobody) {
        error = "running as root, and there is no user nobody to run PostgreSQL";
        return;
      }
      (void)!::chown(root_.c_str(), nobody->pw_uid, nobody->pw_gid);
      as = "setpriv --reuid=" + std::to_string(nobody->pw_uid) +
           " --regid=" + std::to_string(nobody->pw_gid) + " --clear-groups ";
    }
    port_ = free_port();
    const std::string data = (root_ / "data").string();
    const std::string init = as + "'" + (bin_ / "initdb").string() + "' -D '" + data +
                             "' -A trust -U scoreboard -E UTF8 --locale=C >'" +
                             (root_ / "initdb.log").string() + "' 2>&1";
    if (std::system(init.c_str()) != 0) {
      error = "initdb failed; see " + (root_ / "initdb.log").string();
      return;
    }
    const std::string start = as + "'" + (bin_ / "pg_ctl").string() + "' -D '" + data + "' -l '" +
                              (root_ / "server.log").string() + "' -w -o \"-k " + root_.string() +
                              " -p " + std::to_string(port_) +
                              " -c listen_addresses=127.0.0.1\" start >/dev/null 2>&1";
    if (std::system(start.c_str()) != 0) {
      error = "PostgreSQL did not start; see " + (root_ / "server.log").string();
      return;
    }
    stop_ = as + "'" + (bin_ / "pg_ctl").string() + "' -D '" + data +
            "' -m immediate stop >/dev/null 2>&1";
    start_ = start;
    data_ = data;
  }
  // The whole server stopped in its tracks (SIGSTOP to the postmaster and every backend), as a
  // database that hangs; `thaw` lets it go on.
  void freeze() { signal_all("STOP"); }
  void thaw() { signal_all("CONT"); }
  // The server shut down, and started again on the same data and port.
  void stop() { (void)!std::system(stop_.c_str()); }
  bool start() { return std::system(start_.c_str()) == 0; }
  ~postgres_fixture() {
    if (!stop_.empty()) (void)!std::system(stop_.c_str());
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  postgres_fixture(const postgres_fixture&) = delete;
  postgres_fixture& operator=(const postgres_fixture&) = delete;

  bool ok() const { return error.empty(); }
  std::string url() const {
    return "postgresql://scoreboard@127.0.0.1:" + std::to_string(port_) + "/postgres";
  }
  std::string error;

  static int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
  }

 private:
  void signal_all(const std::string& sig) {
    std::ifstream pid_file(data_ + "/postmaster.pid");
    long pid = 0;
    pid_file >> pid;
    if (pid <= 0) return;
    const std::string p = std::to_string(pid);
    const std::string cmd = sig == "STOP" ? "kill -STOP " + p + "; pkill -STOP -P " + p
                                          : "pkill -CONT -P " + p + "; kill -CONT " + p;
    (void)!std::system(cmd.c_str());
  }

  std::filesystem::path bin_, root_;
  int port_ = 0;
  std::string stop_, start_, data_;
};
