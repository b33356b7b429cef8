#pragma once

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/server/postgres_fixture.h"

// A fresh database for a test on one engine: "sqlite" (a file in the temporary folder, its log
// and index files removed before and after) or "postgresql" (a server of the test's own). `url`
// is what score_store::open and the server's --db take; `error` says why it could not be made.
class engine_database {
 public:
  engine_database(const std::string& engine, const std::string& tag) {
    if (engine == "postgresql") {
      pg_ = std::make_unique<postgres_fixture>();
      if (!pg_->ok()) {
        error = pg_->error;
        return;
      }
      url = pg_->url();
      return;
    }
    file = std::filesystem::temp_directory_path() /
           ("sc-" + tag + "-" + std::to_string(::getpid()) + ".db");
    remove_files();
    url = "sqlite:" + file.string();
  }
  ~engine_database() { remove_files(); }
  engine_database(const engine_database&) = delete;
  engine_database& operator=(const engine_database&) = delete;

  bool ok() const { return error.empty(); }

  std::string url;
  std::filesystem::path file;  // empty on PostgreSQL
  std::string error;

 private:
  void remove_files() {
    if (file.empty()) return;
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + end);
  }
  std::unique_ptr<postgres_fixture> pg_;
};
