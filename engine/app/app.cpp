#include "engine/app/app.h"

#include "engine/app/ui_focus.h"
#include "engine/core/check.h"
#include "engine/gfx/resources.h"
#include "engine/net/web_client.h"
#include "engine/platform/input_state.h"
#include "engine/platform/platform_services.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/fade_loader.h"

namespace engine {

namespace {
app* g_current = nullptr;
}

app::app(app_paths paths, engine::settings settings, std::unique_ptr<platform_services> platform)
    : paths_(std::move(paths)),
      settings_(std::move(settings)),
      routines_(clock_, log_),
      platform_(std::move(platform)) {
  SC_FATAL_IF(g_current, "only one app runs at a time");
  SC_FATAL_IF(!platform_, "an app needs a platform back-end");
  g_current = this;
  set_check_log(&log_);
  classes_.set_log(&log_);
  settings_.report_to(log_);  // what was wrong with the settings file, now that there is a log
  prefs_ = std::make_unique<preference_store>(
      paths_.data_dir.empty() ? std::filesystem::path() : paths_.data_dir / "prefs.db", log_);
  web_ = make_web_client(log_);
  web_->set_limits(web_limits::from(settings_, log_));
  resources_ = std::make_unique<engine::resources>(paths_.asset_dirs, log_);
  input_ = std::make_unique<input_state>();
  world_ =
      std::make_unique<engine::world>(*this, world_services{log_, clock_, routines_, classes_});
  // What components below the app reach by type.
  auto& offered = world_->services();
  offered.set(*platform_);
  offered.set(*web_);
  offered.set(*prefs_);
  offered.set(*resources_);
  offered.set(*input_);
  fader_ = std::make_unique<fade_loader>(*world_);
  focus_ = std::make_unique<ui_focus>(*this);
}

app::~app() {
  // Components go first: their on_destroy may still reach the services.
  world_.reset();
  routines_.stop_all();
  classes_.set_log(nullptr);
  set_check_log(nullptr);
  g_current = nullptr;
}

app& app::current() {
  SC_FATAL_IF(!g_current, "no app is running: make an engine::app before using the engine");
  return *g_current;
}

bool app::exists() {
  return g_current != nullptr;
}

void app::run_frame(double real_dt) {
  // The one order of a frame: the clock, the store's held changes, starts, updates, web replies,
  // the pictures that came, calls scheduled by name, timed and polled routines, the fade,
  // end-of-frame routines, then destruction and a pending load, and last the focus follows what
  // the frame opened and closed. Input pressed for this frame is forgotten once it has been seen.
  clock_.advance(real_dt);
  // Changes the store could not write are tried again by real time: a pause stops game time, not
  // a full disk.
  prefs_->retry_if_due(clock_.real_time());
  world_->begin_frame();
  world_->run_starts();
  world_->run_updates();
  web_->poll();
  resources_->settle();
  world_->run_invokes();
  routines_.resume_timed();
  routines_.resume_polled();
  fader_->tick(real_dt);
  routines_.resume_end_of_frame();
  input_->end_frame();
  world_->end_frame();
  focus_->follow_changes();
}

bool app::quit_requested() const {
  return platform_->quit_requested();
}

vec2 app::view_size() const {
  if (view_w_ > 0 && view_h_ > 0) return {static_cast<float>(view_w_), static_cast<float>(view_h_)};
  const auto& d = platform_->device();
  return {static_cast<float>(d.width), static_cast<float>(d.height)};
}

preference_store& prefs() {
  return app::current().prefs();
}

int rand_range(int a, int b) {
  return app::current().random().range(a, b);
}

}  // namespace engine
