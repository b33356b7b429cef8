#pragma once

#include <filesystem>

#include "bench/launch_report.h"
#include "bench/level_player.h"
#include "engine/fwd.h"

// What one launch of the game records frame by frame, the same in the window and headless: the
// first frame, the first home frame and the home uncovered (stamps); then, with a level_player
// playing, each frame during a level, the first frame of each play's scene and the memory at
// each level's end; at home after the last level, the CPU of the static screen.
class launch_probe {
 public:
  struct options {
    bool window = true;
    bool start_only = false;  // done once the home is uncovered
    int levels = 12;
    int w = 1080, h = 1920;  // the window's size
    std::filesystem::path data_dir;
    int report_fd = 1;
  };

  launch_probe(engine::app& a, launch_report& out, const options& o);

  // After a frame that cost `work_ms` and (when `presented`) put a new picture on screen; `now`
  // is the frame's time in seconds. False once the launch has what it came for.
  bool after_frame(double work_ms, bool presented, double now);

  level_player& player() { return player_; }

 private:
  static constexpr double kStaticSeconds = 5;
  static constexpr double kStuckSeconds = 90;  // with no level ended, the player is stuck
  engine::app& app_;
  launch_report& out_;
  const options& o_;
  level_player player_;
  bool first_frame_ = false, home_frame_ = false, home_uncovered_ = false, after_build_ = false;
  int plays_built_ = 0;
  double now_ = 0, last_progress_ = 0, last_frame_at_ = -1, done_at_ = -1, cpu_from_ = -1;
  double cpu_start_ = 0;
};
