#include "server/score_store.h"

#include "server/postgres_store.h"
#include "server/sqlite_store.h"

std::unique_ptr<score_store> score_store::open(const std::string& url, std::string* error) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0)
    return postgres_store::open(url, error);
  const std::string file = url.rfind("sqlite:", 0) == 0 ? url.substr(7) : url;
  if (file.empty()) {
    if (error) *error = "sqlite: needs the FILE of the database";
    return nullptr;
  }
  return sqlite_store::open(file, error);
}
