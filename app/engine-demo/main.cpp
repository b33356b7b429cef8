// A small headless demo of the engine layer: builds a scene with a countdown label, runs three
// seconds of frames and prints what the screen shows.
#include <iostream>

#include "engine/backends/headless/headless_platform.h"
#include "engine/app/app.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"

namespace {

// Counts down once a second on its label.
class countdown : public engine::component {
 public:
  SC_COMPONENT(countdown)
  engine::text_label* label = nullptr;
  int seconds = 60;

 protected:
  void start() override { start_routine(tick()); }

 private:
  engine::routine tick() {
    while (seconds > 0) {
      co_await engine::wait_seconds{1};
      --seconds;
      label->text =
          "<sprite=1>\n00:" + std::string(seconds < 10 ? "0" : "") + std::to_string(seconds);
    }
  }
};

void print_tree(const engine::game_object& o, int depth) {
  if (!o.active_in_hierarchy()) return;
  std::cout << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name();
  if (auto* l = o.get_component<engine::text_label>()) {
    std::string t = l->text;
    for (auto p = t.find('\n'); p != std::string::npos; p = t.find('\n')) t.replace(p, 1, " | ");
    std::cout << ": \"" << t << "\"";
  }
  std::cout << "\n";
  for (auto* c : o.children()) print_tree(*c, depth + 1);
}

}  // namespace

int main() {
  engine::app a({}, engine::settings{}, std::make_unique<engine::headless_platform>());
  a.log().set_echo(false);
  a.classes().add_component<countdown>();
  a.world().register_scene("DEMO", [](engine::scene& s) {
    auto& canvas = s.create_object("Canvas");
    auto& title = s.create_object("Title", &canvas);
    title.add_component<engine::text_label>().text = "Southern Cross";
    auto& clock = s.create_object("Clock", &canvas);
    auto& label = clock.add_component<engine::rich_text_label>();
    label.text = "<sprite=1>\n01:00";
    s.create_object("Controller").add_component<countdown>().label = &label;
  });
  a.world().load_scene("DEMO");
  for (int i = 0; i < 180; ++i) a.run_frame(1.0 / 60);
  std::cout << "Scene " << a.world().active_scene_name() << " after " << a.clock().game_time()
            << " s:\n";
  for (auto& o : a.world().active_scene()->objects())
    if (!o->parent()) print_tree(*o, 1);
  std::cout
      << "The game itself arrives with its scenes; this demo shows the engine running headless.\n";
  return 0;
}
