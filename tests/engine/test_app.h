#pragma once

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/backends/headless/headless_platform.h"
#include "tests/fixtures/scratch_dir.h"

namespace testing_support {

// A fresh app in its own temporary folder, with the recording platform.
class test_app {
 public:
  // A new folder, or `reuse` (a second launch on the same device keeps its preferences).
  explicit test_app(std::filesystem::path reuse = {},
                    std::vector<std::filesystem::path> asset_dirs = {},
                    engine::settings settings = {})
      : dir_(std::move(reuse)) {
    if (dir_.empty()) dir_ = own_dir_.emplace().path();
    auto platform = std::make_unique<engine::headless_platform>();
    platform_ = platform.get();
    engine::app_paths paths;
    paths.data_dir = dir_ / "data";
    paths.cache_dir = dir_ / "cache";
    paths.raw_assets_dir = dir_ / "raw";
    std::filesystem::create_directories(paths.raw_assets_dir);
    paths.asset_dirs = std::move(asset_dirs);
    app_ = std::make_unique<engine::app>(paths, std::move(settings), std::move(platform));
    app_->log().set_echo(false);
  }
  ~test_app() { app_.reset(); }
  engine::app& app() { return *app_; }
  engine::headless_platform& platform() { return *platform_; }
  const std::filesystem::path& dir() const { return dir_; }
  // Runs frames of 1/60 s for `seconds`.
  void run(double seconds) {
    const int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) app_->run_frame(1.0 / 60);
  }
  bool logged(const std::string& line) const {
    for (auto& l : app_->log().lines())
      if (l.text == line) return true;
    return false;
  }

 private:
  std::optional<fixtures::scratch_dir> own_dir_;
  std::filesystem::path dir_;
  engine::headless_platform* platform_ = nullptr;
  std::unique_ptr<engine::app> app_;
};

}  // namespace testing_support
