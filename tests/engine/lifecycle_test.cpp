#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "tests/engine/test_app.h"

namespace {

std::vector<std::string>* g_trace = nullptr;

// Writes each hook it hears into the trace, with its object's name.
class witness : public engine::component {
 public:
  SC_COMPONENT(witness)
  static inline witness* Instance = nullptr;
  bool singleton = false;

 protected:
  void awake() override {
    note("awake");
    if (!singleton) return;
    if (!Instance) {
      Instance = this;
      object().world().keep_across_loads(object());
    } else {
      object().world().destroy(object());
    }
  }
  void on_enable() override { note("enable"); }
  void start() override { note("start"); }
  void on_disable() override { note("disable"); }
  void on_destroy() override {
    note("destroy");
    if (Instance == this) Instance = nullptr;
  }

 private:
  void note(const char* what) { g_trace->push_back(object().name() + " " + what); }
};

// A kept singleton that starts its object's music as it wakes; a later copy removes itself first.
class music_player : public engine::component {
 public:
  SC_COMPONENT(music_player)
  static inline music_player* first = nullptr;

 protected:
  void awake() override {
    if (!first) {
      first = this;
      object().world().keep_across_loads(object());
    } else {
      object().world().destroy(object());
    }
    object().get_component<engine::audio_source>()->play();
  }
  void on_destroy() override {
    if (first == this) first = nullptr;
  }
};

class lifecycle_test : public ::testing::Test {
 protected:
  void SetUp() override {
    g_trace = &trace;
    auto& w = t.app().world();
    w.register_scene("A", [](engine::scene& s) {
      auto& keep = s.create_object("keep");
      keep.add_component<witness>().singleton = true;
      s.create_object("keep_child", &keep);
      s.create_object("second")
          .add_component<witness>();  // wakes although the kept tree moved away
      auto& panel = s.create_object("panel");
      s.create_object("label", &panel).add_component<witness>();
      panel.set_active(false);
      s.create_object("plain").add_component<witness>();
    });
    w.register_scene("B", [](engine::scene& s) {
      auto& copy = s.create_object("copy");
      copy.add_component<witness>().singleton = true;
    });
  }
  void TearDown() override { witness::Instance = nullptr; }
  std::vector<std::string> trace;
  testing_support::test_app t;
};

TEST_F(lifecycle_test, hooks_run_in_order_and_hidden_objects_wait_for_their_first_showing) {
  auto& w = t.app().world();
  w.load_scene("A");
  EXPECT_EQ(trace, (std::vector<std::string>{"keep awake", "keep enable", "second awake",
                                             "second enable", "plain awake", "plain enable",
                                             "keep start", "second start", "plain start"}));
  trace.clear();
  auto* panel = w.find_by_name("panel");
  panel->set_active(true);
  panel->set_active(false);
  panel->set_active(true);
  t.app().run_frame(1.0 / 60);
  EXPECT_EQ(trace, (std::vector<std::string>{"label awake", "label enable", "label disable",
                                             "label enable", "label start"}));
}

TEST_F(lifecycle_test, kept_objects_survive_loads_and_a_later_copy_removes_itself) {
  auto& w = t.app().world();
  w.load_scene("A");
  auto* first = witness::Instance;
  trace.clear();
  w.load_scene("B");
  EXPECT_EQ(witness::Instance, first);
  EXPECT_EQ(w.active_scene_name(), "B");
  EXPECT_NE(w.find_by_name("keep"), nullptr);
  EXPECT_EQ(w.find_by_name("copy"), nullptr);  // destroyed at the end of the load
  EXPECT_EQ(w.find_by_name("plain"), nullptr);
  // The hidden label was never woken, so it hears nothing; the copy is gone before it is enabled.
  EXPECT_EQ(trace, (std::vector<std::string>{"second disable", "plain disable", "second destroy",
                                             "plain destroy", "copy awake", "copy destroy"}));
}

TEST_F(lifecycle_test, destruction_waits_for_the_end_of_the_frame) {
  auto& w = t.app().world();
  w.load_scene("A");
  auto* plain = w.find_by_name("plain");
  w.destroy(*plain);
  EXPECT_TRUE(plain->pending_destroy());
  EXPECT_EQ(w.find_by_name("plain"), nullptr);  // lookups skip it at once
  t.app().run_frame(1.0 / 60);
  EXPECT_EQ(trace.back(), "plain destroy");
}

TEST_F(lifecycle_test, a_load_asked_for_during_a_frame_happens_at_its_end) {
  auto& w = t.app().world();
  w.load_scene("A");
  // Notes the active scene right after asking for another, in a note that outlives the loader
  // (the load destroys it); nothing of the loader is touched after the request.
  struct loader : engine::component {
    SC_COMPONENT(loader)
    bool wants_update() const override { return true; }
    void update() override {
      std::string* note = seen;
      engine::world& world = object().world();
      world.load_scene("B");
      *note = world.active_scene_name();
    }
    std::string* seen = nullptr;
  };
  std::string still_here;
  w.active_scene()->create_object("loader").add_component<loader>().seen = &still_here;
  t.app().run_frame(1.0 / 60);  // its start
  t.app().run_frame(1.0 / 60);
  EXPECT_EQ(still_here, "A");
  EXPECT_EQ(w.active_scene_name(), "B");
}

// A later copy of a kept object that removes itself as it wakes, and still asks its own music
// source to play (as the shell's copy in every scene does): nothing may go on sounding, since its
// sources never wake and so never stop.
TEST(lifecycle, a_copy_that_removes_itself_leaves_no_sound_behind) {
  testing_support::test_app t;
  auto& w = t.app().world();
  auto clip = std::make_shared<engine::audio_clip>("music/track", "");
  w.register_scene("S", [&clip](engine::scene& s) {
    auto& o = s.create_object("shell");
    o.add_component<music_player>();
    auto& music = o.add_component<engine::audio_source>();
    music.clip = clip;
    music.loop = true;
  });
  w.load_scene("S");
  const auto kept = w.find_by_name("shell")->get_component<engine::audio_source>()->id();
  w.load_scene("S");
  t.app().run_frame(1.0 / 60);
  EXPECT_EQ(t.platform().playing, (std::map<std::uint64_t, std::string>{{kept, "music/track"}}));
  music_player::first = nullptr;
}

TEST_F(lifecycle_test, unknown_scene_is_refused_with_a_log_line) {
  EXPECT_FALSE(t.app().world().load_scene("NOPE"));
  EXPECT_TRUE(t.logged("scene NOPE does not exist; staying in no scene"));
}

}  // namespace
