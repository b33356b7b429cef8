/*
 * Builds and tears down the world one scenario runs in: a temporary folder, a stub web server,
 * settings whose addresses lead nowhere, and an app on a headless platform. The constructor
 * finishes by letting the game's hooks install themselves on the app, and the destructor undoes
 * things in an order that matters. In between, steps advance frames, hold the preference store
 * locked and expand placeholders.
 */
#include "app/scenario/scenario_context.h"

#include <sqlite3.h>

#include <cstdlib>
#include <stdexcept>

#include "app/scenario/disk_faults.h"
#include "app/scenario/game_hooks.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/prefs/preference_store.h"

namespace scenario {

namespace {
// mkdtemp replaces the X's inside pattern itself, so the returned string is the name of the folder
// it created.
std::filesystem::path make_temp_dir() {
  auto pattern = (std::filesystem::temp_directory_path() / "scenario-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  return pattern;
}

// True for a key ending in "_url" with something before it: "api_url" counts, "_url" alone does
// not.
bool is_address_setting(const std::string& key) {
  return key.size() > 4 && key.compare(key.size() - 4, 4, "_url") == 0;
}
}  // namespace

scenario_context::scenario_context(game_hooks& hooks, std::filesystem::path out_dir)
    : hooks_(hooks), out_dir_(std::move(out_dir)), temp_dir_(make_temp_dir()) {
  if (!http_.start()) throw std::runtime_error("the stub web server cannot start");
  auto settings = engine::settings::load(hooks_.settings_file());
  // Nothing reaches the network unless the scenario points it somewhere.
  for (auto& [key, value] : settings.all())
    if (is_address_setting(key)) settings.set(key, closed_.base_url());
  engine::app_paths paths;
  paths.data_dir = temp_dir_ / "data";
  paths.cache_dir = temp_dir_ / "cache";
  paths.raw_assets_dir = temp_dir_ / "raw";
  paths.asset_dirs = hooks_.asset_dirs();
  std::error_code ec;
  std::filesystem::create_directories(paths.cache_dir, ec);
  std::filesystem::create_directories(paths.raw_assets_dir, ec);
  auto platform = std::make_unique<engine::headless_platform>();
  // Taken before the move below; the app owns the platform, so this pointer is good only while
  // app_ lives.
  platform_ = platform.get();
  // Before the store opens: a connection made earlier would go round the failing disk.
  disk_faults::install();
  app_ = std::make_unique<engine::app>(std::move(paths), std::move(settings), std::move(platform));
  app_->log().set_echo(false);
  hooks_.install(*app_);
}

// The hooks finish while the app still exists, and the store is unlocked before the app goes, so
// its shutdown does not meet our lock. The folder is removed last, once the app is gone.
scenario_context::~scenario_context() {
  hooks_.finish(*this);
  unlock_store();
  app_.reset();
  disk_faults::clear();
  std::error_code ec;
  std::filesystem::remove_all(temp_dir_, ec);
}

void scenario_context::frame(double dt) {
  app_->run_frame(dt);
}

// Taking a lock already held succeeds and changes nothing. The exclusive transaction stays open on
// store_lock_ until unlock_store. On failure error is always written, so it must point to a
// string.
bool scenario_context::lock_store(std::string* error) {
  if (store_lock_) return true;
  const auto file = app_->prefs().file();
  if (file.empty() || sqlite3_open(file.c_str(), &store_lock_) != SQLITE_OK ||
      sqlite3_exec(store_lock_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = "cannot lock the preference store " + file.string() + ": " +
             (store_lock_ ? sqlite3_errmsg(store_lock_) : "it has no file");
    // Comes after the message is built, because closing the connection frees its error text. It
    // also releases the handle that sqlite3_open can leave behind when it fails.
    unlock_store();
    return false;
  }
  return true;
}

void scenario_context::unlock_store() {
  if (!store_lock_) return;
  // Closing the connection ends its transaction, and with it the lock.
  sqlite3_close(store_lock_);
  store_lock_ = nullptr;
}

// Scans left to right, and the inserted text is not scanned again. For "x{{out}}/y", open is 1 and
// close is 6, so the name is the 3 characters from 3, and the scan resumes at 8 with "/y". The
// built-in names are tried before the game's.
std::optional<std::string> scenario_context::expand(const std::string& text, std::string* error) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    auto open = text.find("{{", pos);
    if (open == std::string::npos) break;
    auto close = text.find("}}", open);
    if (close == std::string::npos) break;
    out += text.substr(pos, open - pos);
    auto name = text.substr(open + 2, close - open - 2);
    if (name == "http")
      out += http_.base_url();
    else if (name == "closed")
      out += closed_.base_url();
    else if (name == "out")
      out += out_dir_.string();
    else if (auto v = hooks_.placeholder(*this, name))
      out += *v;
    else {
      if (error) *error = "unknown placeholder {{" + name + "}}";
      return std::nullopt;
    }
    pos = close + 2;
  }
  // Adds what follows the last placeholder, including a "{{" that is never closed, which stays as
  // written.
  return out + text.substr(pos);
}

}  // namespace scenario
