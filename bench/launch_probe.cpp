#include "bench/launch_probe.h"

#include <string>

#include "engine/app/app.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/sdl/sdl_platform.h"
#include "engine/core/game_object.h"
#include "engine/core/logger.h"
#include "engine/scene/fade_loader.h"
#include "game/shell/device_class.h"
#include "game/shell/sound_manager.h"

namespace {

// Whether the music really sounds: the mixer plays the shell's music source (its first).
bool music_playing(engine::app& a) {
  auto* platform = dynamic_cast<engine::sdl_platform*>(&a.platform());
  if (!platform || !sound_manager::Instance) return false;
  const auto sources = sound_manager::Instance->object().get_components<engine::audio_source>();
  return !sources.empty() && !platform->playing(sources[0]->id()).empty();
}

}  // namespace

launch_probe::launch_probe(engine::app& a, launch_report& out, const options& o)
    : app_(a), out_(out), o_(o), player_(a, o.levels) {
  player_.on_level_end = [this](int level, bool won) {
    if (!won) out_.put("lost_level", level);
    out_.put_memory("level" + std::to_string(level));
    last_progress_ = now_;
  };
}

bool launch_probe::after_frame(double work_ms, bool presented, double now) {
  now_ = now;
  const long long stamp = launch_report::now_us();
  const bool home = app_.world().active_scene_name() == device_class::home_scene();
  if (presented && !first_frame_) {
    first_frame_ = true;
    out_.put("first_frame_us", static_cast<double>(stamp));
  }
  if (presented && home && !home_frame_) {
    home_frame_ = true;
    out_.put("home_frame_us", static_cast<double>(stamp));
    out_.put("home_first_frame_ms", work_ms);
  }
  if (home_frame_ && !home_uncovered_ && !app_.fader().running()) {
    home_uncovered_ = true;
    out_.put("home_uncovered_us", static_cast<double>(stamp));
    out_.put_memory("home");
    if (o_.start_only) return false;
    last_progress_ = now;
  }
  if (!home_uncovered_) return true;

  const bool was_built = player_.scene_built();
  player_.after_frame(now);
  if (player_.scene_built() && !was_built) {
    ++plays_built_;
    out_.put(plays_built_ == 1 ? "cold_scene_ms" : "warm_scene_ms", work_ms);
    after_build_ = true;
  } else if (after_build_) {
    after_build_ = false;
    out_.put(plays_built_ == 1 ? "cold_scene_next_ms" : "warm_scene_next_ms", work_ms);
  } else if (player_.in_level()) {
    out_.put("level_frame_ms", work_ms);
    if (last_frame_at_ > 0) out_.put("level_gap_ms", (now - last_frame_at_) * 1000.0);
  }
  last_frame_at_ = now;
  if (now - last_progress_ > kStuckSeconds) {
    app_.log().error("play_bench: no level ended in 90 s; giving up");
    out_.put("stuck", 1);
    return false;
  }
  if (!player_.done() || !home || app_.fader().running()) return true;
  // Home after the last level: a second to settle, then the CPU of the static screen.
  if (done_at_ < 0) {
    done_at_ = now;
    out_.put_memory("end");
  }
  if (cpu_from_ < 0 && now - done_at_ >= 1) {
    cpu_from_ = now;
    cpu_start_ = launch_report::cpu_seconds();
  }
  if (cpu_from_ >= 0 && now - cpu_from_ >= kStaticSeconds) {
    out_.put("static_cpu_percent",
             100.0 * (launch_report::cpu_seconds() - cpu_start_) / (now - cpu_from_));
    out_.put("static_music", music_playing(app_) ? 1 : 0);
    out_.put_memory("final");
    return false;
  }
  return true;
}
