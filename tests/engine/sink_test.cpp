#include "engine/core/sink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/test_app.h"

namespace {

// Keeps what it hears.
class listener : public engine::component {
 public:
  SC_COMPONENT(listener)
  std::vector<int> heard;
  void hear(int v) { heard.push_back(v); }
};

// A connection ends with its component: publishing after the destruction calls nothing and drops
// it; connecting twice keeps one connection.
TEST(sink, a_connection_lasts_as_long_as_its_component) {
  testing_support::test_app t;
  auto& w = t.app().world();
  w.register_scene("S", [](engine::scene& s) {
    s.create_object("a").add_component<listener>();
    s.create_object("b").add_component<listener>();
  });
  w.load_scene("S");
  auto* a = w.find_by_name("a")->get_component<listener>();
  auto* b = w.find_by_name("b")->get_component<listener>();
  engine::sink<int> scores;
  scores.connect(*a, &listener::hear);
  scores.connect(*a, &listener::hear);
  scores.connect(*b, &listener::hear);
  EXPECT_EQ(scores.publish(5), 2);
  EXPECT_EQ(a->heard, std::vector<int>{5});
  w.destroy(b->object());
  t.run(0.1);
  EXPECT_EQ(scores.publish(6), 1);
  EXPECT_EQ(scores.size(), 1u);
  EXPECT_EQ(a->heard, (std::vector<int>{5, 6}));
  scores.disconnect(*a);
  EXPECT_EQ(scores.publish(7), 0);
}

}  // namespace
