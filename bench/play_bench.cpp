// build/bin/play_bench: what a player gets, in a real window and on the headless path. It
// launches itself as the game (the same set-up as build/bin/southern-cross) and measures, from a
// CLOCK_MONOTONIC stamp the launcher takes just before fork and exec:
//   - the start: main() entered, the first frame on screen, the first home frame, the home
//     uncovered by the fade (five launches of a later start, after one that is not counted);
//   - twelve levels in a row played by a player who knows every answer: frame times during the
//     levels, a cold scene's first frame, resident memory at home, after each level and at the end;
//   - on the headless path also a full redraw at 1080 x 1920; in the window, the CPU the game
//     takes on the static home screen.
// The window is a real one (DISPLAY), with SDL's dummy audio driver unless SDL_AUDIODRIVER names
// another: it mixes the music and the effects in real time as a sound device would, on a machine
// without one too, and plays nothing aloud. `play_bench --help` lists the options.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/game/desktop_game.h"
#include "bench/launch_probe.h"
#include "bench/launch_report.h"
#include "engine/app/app.h"
#include "engine/backends/sdl/frame_renderer.h"
#include "engine/backends/sdl/sdl_front_end.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/core/logger.h"
#include "engine/prefs/preference_store.h"
#include "game/game_install.h"
#include "game/scenes/launch_scene.h"
#include "game/shell/pref_keys.h"

namespace {

using child_options = launch_probe::options;

// A full redraw of the screen as it stands, as a frame that changes everything costs.
void full_redraws(engine::frame_renderer& r, launch_report& out, int w, int h) {
  for (int i = 0; i < 100; ++i) {
    r.invalidate();
    const auto t = std::chrono::steady_clock::now();
    r.draw_offscreen(w, h);
    out.put(
        "full_redraw_ms",
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count());
  }
}

int run_child(const child_options& o) {
  launch_report out(o.report_fd);
  out.put("main_us", static_cast<double>(launch_report::now_us()));
  if (!o.window) {
    // The headless path needs neither a screen nor a sound device, as --screenshot runs.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  // The same set-up as the game's main(), with the data folder of this launch.
  auto settings = engine::settings::load(SC_SOURCE_ASSETS "/settings.ini");
  settings.apply_environment();
  engine::app_paths paths;
  paths.data_dir = o.data_dir;
  paths.cache_dir = o.data_dir / "cache";
  paths.raw_assets_dir = SC_SOURCE_ASSETS "/raw";
  paths.asset_dirs = {SC_BUILD_ASSETS, SC_SOURCE_ASSETS};
  desktop_game game(std::move(paths), std::move(settings),
                    *engine::platform_info::profile("android-phone"), o.w, o.h);
  auto& a = game.app();
  auto* platform = &game.platform();
  auto& window = game.window();
  out.put("audio", platform->has_audio() ? 1 : 0);
  // A later launch: the player registered (or declined) on the first one, which the launcher
  // runs uncounted.
  if (!a.prefs().has_key(pref_keys::name)) {
    a.prefs().set_string(pref_keys::name, "bench");
    a.prefs().set_string(pref_keys::email, "bench");
  }
  install_game(a);
  a.world().load_scene(launch_scene::name);

  launch_probe probe(a, out, o);
  if (o.window) {
    window.after_frame = [&](const engine::sdl_front_end::frame_report& f) {
      if (!probe.after_frame(f.work_ms, f.presented,
                             static_cast<double>(launch_report::now_us()) * 1e-6))
        a.platform().request_quit();
    };
    return engine::sdl_front_end::run(a, *platform, window);
  }
  // Headless: frames of 1/60 s simulated back to back, each drawn as the window would be.
  engine::frame_renderer r(a);
  const auto& dev = a.platform().device();
  double now = 0;
  bool redrawn = false;
  auto drawn = r.frames_drawn();
  for (;;) {
    const auto t = std::chrono::steady_clock::now();
    a.set_view_size(dev.width, dev.height);
    a.run_frame(1.0 / 60);
    r.draw_offscreen(dev.width, dev.height);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    const bool presented = r.frames_drawn() != drawn;
    drawn = r.frames_drawn();
    now += 1.0 / 60;
    if (!probe.after_frame(ms, presented, now)) break;
    // The second level's third question, once: a full redraw of a question screen.
    if (!redrawn && probe.player().levels_played() == 1 && probe.player().in_level() &&
        probe.player().question() == 3) {
      redrawn = true;
      full_redraws(r, out, dev.width, dev.height);
    }
    if (a.quit_requested()) break;
  }
  return 0;
}

// --- The launcher's side. ---

struct samples {
  std::map<std::string, std::vector<double>> by_key;
  int status = -1;
  std::string log_file;

  const std::vector<double>& all(const std::string& k) const {
    static const std::vector<double> none;
    auto it = by_key.find(k);
    return it == by_key.end() ? none : it->second;
  }
  double one(const std::string& k) const {
    const auto& v = all(k);
    return v.empty() ? NAN : v.back();
  }
};

double quantile(std::vector<double> v, double q) {
  if (v.empty()) return NAN;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}

// Launches the game's side with `args`; every figure relative to the stamp taken before fork.
samples launch(const std::string& self, const std::vector<std::string>& args, bool window,
               const std::filesystem::path& log_file, long long& started_us) {
  samples s;
  s.log_file = log_file.string();
  int fds[2];
  if (pipe(fds) != 0) {
    std::perror("play_bench: pipe");
    return s;
  }
  std::vector<std::string> argv_s = {self};
  argv_s.insert(argv_s.end(), args.begin(), args.end());
  argv_s.push_back("--report-fd");
  argv_s.push_back(std::to_string(fds[1]));
  std::vector<char*> argv;
  for (auto& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  const int log_fd = ::open(log_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  started_us = launch_report::now_us();
  const pid_t pid = fork();
  if (pid == 0) {
    ::close(fds[0]);
    if (log_fd >= 0) {
      dup2(log_fd, 1);
      dup2(log_fd, 2);
    }
    if (window) unsetenv("SDL_VIDEODRIVER");
    execv(self.c_str(), argv.data());
    _exit(127);
  }
  ::close(fds[1]);
  if (log_fd >= 0) ::close(log_fd);
  if (pid < 0) {
    std::perror("play_bench: fork");
    ::close(fds[0]);
    return s;
  }
  std::string text;
  char buf[4096];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n > 0) {
      text.append(buf, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      break;
    }
  }
  ::close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  s.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::istringstream lines(text);
  std::string key;
  double v;
  while (lines >> key >> v) {
    // Stamps become milliseconds since the launcher's stamp.
    if (key.size() > 3 && key.compare(key.size() - 3, 3, "_us") == 0)
      s.by_key[key.substr(0, key.size() - 3) + "_ms"].push_back(
          (v - static_cast<double>(started_us)) / 1000.0);
    else
      s.by_key[key].push_back(v);
  }
  return s;
}

void tail_of(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  const std::size_t from = lines.size() > 20 ? lines.size() - 20 : 0;
  for (std::size_t i = from; i < lines.size(); ++i) std::cerr << "  | " << lines[i] << "\n";
}

struct row_printer {
  int missed = 0;
  // A figure in each path, the target (when there is one) and whether it is met.
  void row(const std::string& what, double window, double headless, const std::string& unit,
           double target = NAN, bool target_window_only = false) {
    auto cell = [&](double v) {
      char b[32];
      if (std::isnan(v))
        std::snprintf(b, sizeof b, "%12s", "-");
      else
        std::snprintf(b, sizeof b, "%9.2f %-2s", v, unit.c_str());
      return std::string(b);
    };
    std::string verdict;
    if (!std::isnan(target)) {
      const bool ok_w = std::isnan(window) || window <= target;
      const bool ok_h = target_window_only || std::isnan(headless) || headless <= target;
      char b[48];
      std::snprintf(b, sizeof b, "<= %g %s %s", target, unit.c_str(),
                    ok_w && ok_h ? "met" : "MISSED");
      verdict = b;
      if (!(ok_w && ok_h)) ++missed;
    }
    std::printf("%-58s %s %s   %s\n", what.c_str(), cell(window).c_str(), cell(headless).c_str(),
                verdict.c_str());
  }
};

const char* const usage =
    "usage: play_bench [--levels N] [--starts N] [--window WxH] [--keep DIR]\n"
    "  --levels N    levels played in a row in each path (default 12)\n"
    "  --starts N    counted launches for the start figures (default 5)\n"
    "  --window WxH  the real window's size (default 1080x1920)\n"
    "  --no-window   the headless path only (no display needed)\n"
    "A real window needs DISPLAY; `make bench` starts Xvfb for it when there is none.\n";

bool parse_size(const std::string& s, int& w, int& h) {
  return std::sscanf(s.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  child_options child;
  bool is_child = false, with_window = true;
  int levels = 12, starts = 5;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const auto& a = args[i];
    const bool more = i + 1 < args.size();
    if (a == "--child" && more) {
      is_child = true;
      child.window = args[++i] == "window";
    } else if (a == "--start-only") {
      child.start_only = true;
    } else if (a == "--data-dir" && more) {
      child.data_dir = args[++i];
    } else if (a == "--report-fd" && more) {
      child.report_fd = std::atoi(args[++i].c_str());
    } else if (a == "--levels" && more) {
      levels = child.levels = std::atoi(args[++i].c_str());
    } else if (a == "--starts" && more) {
      starts = std::atoi(args[++i].c_str());
    } else if (a == "--window" && more) {
      if (!parse_size(args[++i], child.w, child.h)) {
        std::cerr << "play_bench: --window takes WxH, found " << args[i] << "\n" << usage;
        return 2;
      }
    } else if (a == "--no-window") {
      with_window = false;
    } else if (a == "--help" || a == "-h") {
      std::cout << usage;
      return 0;
    } else {
      std::cerr << "play_bench: unknown option " << a << "\n" << usage;
      return 2;
    }
  }
  if (is_child) return run_child(child);
  if (levels < 2 || starts < 1) {
    std::cerr << "play_bench: --levels takes 2 or more, --starts 1 or more\n" << usage;
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  if (with_window && (!display || !*display)) {
    std::cerr << "play_bench: no DISPLAY for the real window (make bench starts Xvfb), or use "
                 "--no-window\n";
    return 2;
  }

  // The still screen's CPU is measured with the music playing, a device or none.
  setenv("SDL_AUDIODRIVER", "dummy", 0);

  std::string tmpl = (std::filesystem::temp_directory_path() / "sc-play-bench-XXXXXX").string();
  const std::filesystem::path dir = ::mkdtemp(tmpl.data());
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::string size = std::to_string(child.w) + "x" + std::to_string(child.h);
  int run = 0;
  bool failed = false;
  auto go = [&](bool window, bool start_only, const std::filesystem::path& data) {
    std::vector<std::string> a = {
        "--child",  window ? "window" : "headless", "--data-dir", data.string(),
        "--levels", std::to_string(levels),         "--window",   size};
    if (start_only) a.push_back("--start-only");
    long long started = 0;
    auto s = launch(self, a, window, dir / ("launch-" + std::to_string(++run) + ".log"), started);
    if (s.status != 0 || !s.all("stuck").empty() ||
        s.all(start_only ? "home_uncovered_ms" : "static_cpu_percent").empty()) {
      std::cerr << "play_bench: the " << (window ? "window" : "headless")
                << " launch did not finish (status " << s.status << "); its log:\n";
      tail_of(s.log_file);
      failed = true;
    }
    return s;
  };

  // The start: one launch to make the store of a later start, then the counted ones.
  std::map<bool, std::vector<samples>> start_runs;
  for (bool window : {true, false}) {
    if (window && !with_window) continue;
    const auto data = dir / (window ? "start-window" : "start-headless");
    go(window, true, data);
    for (int i = 0; i < starts; ++i) start_runs[window].push_back(go(window, true, data));
  }
  // Twelve levels in a row, each path on a store of its own.
  std::map<bool, samples> play;
  for (bool window : {true, false}) {
    if (window && !with_window) continue;
    play[window] = go(window, false, dir / (window ? "play-window" : "play-headless"));
  }
  if (failed) {
    std::cerr << "play_bench: logs kept in " << dir << "\n";
    return 1;
  }

  auto start_median = [&](bool window, const char* key) {
    std::vector<double> v;
    for (auto& s : start_runs[window])
      if (!s.all(key).empty()) v.push_back(s.one(key));
    return quantile(v, 0.5);
  };
  auto start_worst = [&](bool window, const char* key) {
    std::vector<double> v;
    for (auto& s : start_runs[window])
      if (!s.all(key).empty()) v.push_back(s.one(key));
    return quantile(v, 1.0);
  };
  auto both = [&](const std::string& key, double q) {
    return std::pair{with_window ? quantile(play[true].all(key), q) : NAN,
                     quantile(play[false].all(key), q)};
  };
  auto at = [&](bool window, const std::string& key) {
    return window && !with_window ? NAN : play[window].one(key);
  };

  std::printf("play_bench: window %s on DISPLAY=%s, SDL audio driver %s (audio %s); headless %s\n",
              size.c_str(), with_window ? display : "-",
              std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "(SDL's choice)",
              with_window && play[true].one("audio") > 0 ? "on" : "off", "1080x1920");
  std::printf(
      "start: median of %d launches (worst in brackets), from the launcher's stamp before "
      "fork and exec\n",
      starts);
  std::printf("%-58s %12s %12s   %s\n", "", "window", "headless", "target");
  row_printer p;
  for (auto [key, what] : {std::pair{"main_ms", "process start to main()"},
                           std::pair{"first_frame_ms", "process start to the first frame (launch)"},
                           std::pair{"home_frame_ms", "process start to the first home frame"},
                           std::pair{"home_uncovered_ms", "process start to the home uncovered"}}) {
    const double target = std::string(key) == "home_frame_ms" ? 150 : NAN;
    p.row(what, with_window ? start_median(true, key) : NAN, start_median(false, key), "ms", target,
          true);
    p.row(std::string("  (worst)"), with_window ? start_worst(true, key) : NAN,
          start_worst(false, key), "ms");
  }

  std::printf("\n%d levels in a row\n", levels);
  {
    auto [w, h] = both("level_frame_ms", 0.5);
    p.row("frame during a level: median", w, h, "ms", 1, true);
    std::tie(w, h) = both("level_frame_ms", 0.99);
    p.row("frame during a level: p99", w, h, "ms");
    std::tie(w, h) = both("level_frame_ms", 1.0);
    p.row("frame during a level: worst", w, h, "ms", 8, true);
    std::tie(w, h) = both("level_gap_ms", 0.99);
    p.row("frame start to frame start during a level: p99", w, NAN, "ms");
    std::tie(w, h) = both("level_gap_ms", 1.0);
    p.row("frame start to frame start during a level: worst", w, NAN, "ms");
    std::tie(w, h) = both("full_redraw_ms", 0.5);
    p.row("full redraw at 1080x1920 (100 of a question screen): median", w, h, "ms", 2);
    std::tie(w, h) = both("full_redraw_ms", 1.0);
    p.row("full redraw at 1080x1920: worst", w, h, "ms");
    p.row("cold scene (the first level's): the frame that builds and draws it",
          at(true, "cold_scene_ms"), at(false, "cold_scene_ms"), "ms");
    p.row("  the frame after it (its starts)", at(true, "cold_scene_next_ms"),
          at(false, "cold_scene_next_ms"), "ms");
    std::tie(w, h) = both("warm_scene_ms", 0.5);
    p.row("the same scene again (levels 2 on): median", w, h, "ms");
    p.row("the home scene's first frame at the start", start_median(true, "home_first_frame_ms"),
          start_median(false, "home_first_frame_ms"), "ms");
    p.row("CPU on the static home screen, 5 s", at(true, "static_cpu_percent"), NAN, "%", 5);
    if (with_window)
      std::printf("  the music playing through it: %s\n",
                  at(true, "static_music") > 0 ? "yes" : "no");
  }
  std::printf("\nresident memory (peak so far, and now)\n");
  const std::string last = "level" + std::to_string(levels);
  for (auto [key, what] :
       {std::pair{"home", "at home after the start"}, std::pair{"level1", "after level 1"},
        std::pair{"level2", "after level 2"}, std::pair{"end", "at home after the last level"}}) {
    const std::string k = key;
    const bool target = k == "end";
    p.row(std::string("peak ") + what, at(true, "peak_mb." + k), at(false, "peak_mb." + k), "MB",
          target ? 90 : NAN, true);
    if (target)
      p.row(std::string("peak ") + what + " (headless)", NAN, at(false, "peak_mb." + k), "MB", 60);
    p.row(std::string("now ") + what, at(true, "rss_mb." + k), at(false, "rss_mb." + k), "MB");
  }
  p.row("growth from the end of level 2 to the end of level " + std::to_string(levels),
        at(true, "rss_mb." + last) - at(true, "rss_mb.level2"),
        at(false, "rss_mb." + last) - at(false, "rss_mb.level2"), "MB", 5);
  std::printf("resident memory after each level (now), window / headless:");
  for (int l = 1; l <= levels; ++l)
    std::printf(" %d: %.1f/%.1f", l, at(true, "rss_mb.level" + std::to_string(l)),
                at(false, "rss_mb.level" + std::to_string(l)));
  std::printf("\n");
  int lost = 0;
  for (bool w : {true, false}) lost += static_cast<int>(play[w].all("lost_level").size());
  if (lost) std::printf("%d levels were lost (the player should know every answer)\n", lost);
  std::printf("\ntargets missed: %d\n", p.missed);
  std::filesystem::remove_all(dir);
  return 0;
}
