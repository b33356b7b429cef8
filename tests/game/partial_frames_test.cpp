// The renderer draws only the part of the picture a frame changed; over the game's own screens,
// a play with its clock, panels, answers and pictures, that must leave the picture a whole
// redraw makes, frame after frame.
#include <gtest/gtest.h>

#include "engine/backends/sdl/frame_renderer.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "game/game_install.h"
#include "game/home/home_script.h"
#include "game/quiz/game_controller.h"
#include "game/scenes/launch_scene.h"
#include "game/shell/pref_keys.h"
#include "game/shell/sound_manager.h"
#include "tests/engine/test_app.h"

namespace {

TEST(partial_frames, a_play_draws_the_picture_a_whole_redraw_draws) {
  testing_support::test_app t({}, {SC_BUILD_DIR "/assets", SC_SOURCE_DIR "/assets"});
  auto& a = t.app();
  install_game(a);
  // A registered player, who goes home at once, then to level 1.
  a.prefs().set_string(pref_keys::name, "5891");
  a.prefs().set_string(pref_keys::email, "5891");
  a.world().load_scene(launch_scene::name);
  t.run(2);
  auto* home = a.world().find_component<home_script>();
  ASSERT_NE(home, nullptr);
  home->play_level(1);
  engine::frame_renderer part(a), whole(a);
  whole.draw_only_what_changed(false);
  int compared = 0, partial = 0;
  for (int frame = 0; frame < 60 * 14; ++frame) {
    a.run_frame(1.0 / 60);
    // Now and then the player's hands: the panels closed, an option taken.
    if (frame % 45 == 44) {
      if (auto* sm = sound_manager::Instance) {
        sm->hide_hint();
        sm->hide_warning();
      }
      if (auto* gc = a.world().find_component<game_controller>())
        gc->select_event(gc->opt_btn[static_cast<std::size_t>(frame / 45 % 4)]);
    }
    const auto before = part.frames_drawn();
    const auto p = part.render(360, 640);
    if (part.frames_drawn() == before) continue;
    const auto c = part.changed_area();
    partial += c.w * c.h < 360 * 640;
    const auto w = whole.render(360, 640);
    ASSERT_EQ(p.pixels(), w.pixels()) << "frame " << frame;
    ++compared;
  }
  EXPECT_GT(compared, 20);
  EXPECT_GT(partial, 10);  // the clock's ticks, the marks of the answers
}

}  // namespace
