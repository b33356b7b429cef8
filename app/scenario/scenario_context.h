#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/scenario/stub_http_server.h"
#include "engine/app/app.h"

struct sqlite3;

namespace engine {
class headless_platform;
}

namespace scenario {

class game_hooks;

// Everything one scenario file runs against: a fresh app in a fresh temporary folder, its
// recording platform, the stub web server, and the closed address.
class scenario_context {
 public:
  scenario_context(game_hooks& hooks, std::filesystem::path out_dir);
  ~scenario_context();

  engine::app& app() { return *app_; }
  engine::headless_platform& platform() { return *platform_; }
  stub_http_server& http() { return http_; }
  const closed_port& closed() const { return closed_; }
  const std::filesystem::path& out_dir() const { return out_dir_; }
  const std::filesystem::path& temp_dir() const { return temp_dir_; }
  game_hooks& hooks() { return hooks_; }

  // Replaces {{http}}, {{closed}}, {{out}} and the game's placeholders; nullopt with a reason for
  // one that is unknown.
  std::optional<std::string> expand(const std::string& text, std::string* error);

  // One frame of the given length, with the game's services.
  void frame(double dt);

  // Another program's hold on the preference store's file: an exclusive transaction on a
  // connection of its own. False, with the reason, when it cannot be taken.
  bool lock_store(std::string* error);
  void unlock_store();

 private:
  game_hooks& hooks_;
  std::filesystem::path out_dir_;
  std::filesystem::path temp_dir_;
  stub_http_server http_;
  closed_port closed_;
  engine::headless_platform* platform_ = nullptr;
  sqlite3* store_lock_ = nullptr;
  std::unique_ptr<engine::app> app_;
};

}  // namespace scenario
