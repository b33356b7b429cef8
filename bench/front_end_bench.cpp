// The desktop front-end's figures: time from process start to the first rendered frames, frame
// times of the game scene at phone resolution with the countdown running, and peak memory over a
// full level. Frames are simulated (no waiting for the display), so the figures are work done.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"
#include "game/game_install.h"
#include "game/quiz/game_controller.h"
#include "game/scenes/launch_scene.h"

namespace {

using clock_type = std::chrono::steady_clock;

// The process's start, as the kernel recorded it, on the steady clock's scale.
clock_type::time_point process_start() {
  std::ifstream stat("/proc/self/stat");
  std::string s((std::istreambuf_iterator<char>(stat)), {});
  auto close = s.rfind(')');
  std::vector<std::string> fields;
  std::string f;
  for (std::size_t i = close + 2; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ' ') {
      fields.push_back(f);
      f.clear();
    } else {
      f += s[i];
    }
  }
  const double start_ticks = std::stod(fields[19]);  // field 22 of the file: starttime
  std::ifstream up("/proc/uptime");
  double uptime = 0;
  up >> uptime;
  const double age = uptime - start_ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  return clock_type::now() - std::chrono::microseconds(static_cast<long long>(age * 1e6));
}

double ms_since(clock_type::time_point t) {
  return std::chrono::duration<double, std::milli>(clock_type::now() - t).count();
}

long peak_rss_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

std::unique_ptr<engine::app> make_app(const std::string& device, const std::filesystem::path& dir) {
  auto platform = std::make_unique<engine::headless_platform>();
  platform->device() = *engine::platform_info::profile(device);
  engine::app_paths paths;
  paths.data_dir = dir / "data";
  paths.cache_dir = dir / "cache";
  paths.asset_dirs = {SC_BUILD_ASSETS, SC_SOURCE_ASSETS};
  auto a = std::make_unique<engine::app>(
      paths, engine::settings::load(SC_SOURCE_ASSETS "/settings.ini"), std::move(platform));
  a->log().set_echo(false);
  install_game(*a);
  return a;
}

// Taps the option that holds the right answer, as a player who knows it would.
void answer_right(engine::app& a) {
  auto* gc = a.world().find_component<game_controller>();
  engine::field_list f;
  gc->describe(f);
  const auto n = std::get<long long>(f.take("question_count")->get());
  if (n < 1) return;
  engine::field_list f2;
  gc->describe(f2);
  engine::field_list q;
  f2.take("questions")->element(static_cast<std::size_t>(n - 1))->members(q);
  const auto right = std::get<std::string>(q.take("right_opt")->get());
  for (auto* b : gc->opt_btn)
    if (auto* l = b->object().get_component_in_children<engine::text_label>();
        l && l->text == right)
      b->click();
}

}  // namespace

int main() {
  const auto started = process_start();
  auto pattern = (std::filesystem::temp_directory_path() / "sc-bench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(pattern.data());
  const auto phone = *engine::platform_info::profile("android-phone");

  // 1. Start: the first frame (the launch scene) and the first home frame.
  double first_frame_ms = 0, first_home_ms = 0;
  {
    auto a = make_app("android-phone", dir);
    a->prefs().set_string("name", "5891");
    a->prefs().set_string("email", "5891");
    a->world().load_scene(launch_scene::name);
    engine::frame_renderer r(*a);
    a->run_frame(1.0 / 60);
    r.draw_offscreen(phone.width, phone.height);
    first_frame_ms = ms_since(started);
    // The fade's cover is part of the design; its time is simulated here, not waited for.
    while (a->world().active_scene_name() != "ANDROID_HOME") a->run_frame(1.0 / 60);
    r.draw_offscreen(phone.width, phone.height);
    first_home_ms = ms_since(started);
  }

  // 2. Frame times of the game scene at phone resolution, countdown running.
  std::vector<double> frames, redraws;
  long peak_kb = 0;
  {
    auto a = make_app("android-phone", dir);
    a->prefs().set_int("playing_level", 2);
    a->world().load_scene("ANDROID_PHONE");
    engine::frame_renderer r(*a);
    for (int i = 0; i < 30; ++i) {
      a->run_frame(1.0 / 60);
      r.draw_offscreen(phone.width, phone.height);
    }
    for (int i = 0; i < 600; ++i) {
      const auto t = clock_type::now();
      a->run_frame(1.0 / 60);
      r.draw_offscreen(phone.width, phone.height);
      frames.push_back(ms_since(t));
    }
    // A full redraw of the same screen, as a frame that changes it costs.
    for (int i = 0; i < 100; ++i) {
      r.invalidate();
      const auto t = clock_type::now();
      r.draw_offscreen(phone.width, phone.height);
      redraws.push_back(ms_since(t));
    }
    // 3. The rest of the level, to its end, for the peak memory.
    for (int q = 0; q < 10; ++q) {
      answer_right(*a);
      for (int i = 0; i < 95; ++i) {
        a->run_frame(1.0 / 60);
        r.draw_offscreen(phone.width, phone.height);
      }
    }
    peak_kb = peak_rss_kb();
  }
  std::filesystem::remove_all(dir);
  std::sort(frames.begin(), frames.end());
  std::sort(redraws.begin(), redraws.end());
  std::printf("first frame (launch scene) after process start: %.1f ms\n", first_frame_ms);
  std::printf("first home frame after process start (fade simulated): %.1f ms\n", first_home_ms);
  int redrawn = 0;
  for (double f : frames) redrawn += f > 1.0;
  std::printf(
      "game scene %dx%d, 600 frames: median %.2f ms, worst %.2f ms (%d frames over 1 ms: the ones "
      "that "
      "changed the screen)\n",
      phone.width, phone.height, frames[frames.size() / 2], frames.back(), redrawn);
  std::printf("full redraw %dx%d: median %.2f ms, worst %.2f ms\n", phone.width, phone.height,
              redraws[redraws.size() / 2], redraws.back());
  std::printf("peak resident memory over a full level: %.1f MB\n",
              static_cast<double>(peak_kb) / 1024.0);
  return 0;
}
