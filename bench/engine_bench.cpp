// Measures one frame of a scene of 1,000 objects, 100 of which hold a routine waiting for a
// timed wait, with labels, images and buttons as the game's scenes have them.
#include <benchmark/benchmark.h>

#include "engine/backends/headless/headless_platform.h"
#include "engine/app/app.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"

namespace {

class waiter : public engine::component {
 public:
  SC_COMPONENT(waiter)
  int ticks = 0;

 protected:
  void start() override { start_routine(loop()); }

 private:
  engine::routine loop() {
    for (;;) {
      co_await engine::wait_seconds{1000};
      ++ticks;
    }
  }
};

void frame_of_a_busy_scene(benchmark::State& state) {
  engine::app a({}, engine::settings{}, std::make_unique<engine::headless_platform>());
  a.log().set_echo(false);
  a.world().register_scene("BENCH", [](engine::scene& s) {
    auto& root = s.create_object("Canvas");
    for (int i = 0; i < 1000; ++i) {
      auto& o = s.create_object("o" + std::to_string(i), &root);
      o.add_component<engine::image>();
      if (i % 3 == 0) o.add_component<engine::text_label>().text = "Label " + std::to_string(i);
      if (i % 5 == 0) o.add_component<engine::button>();
      if (i % 10 == 0) o.add_component<waiter>();
    }
  });
  a.world().load_scene("BENCH");
  a.run_frame(1.0 / 60);
  for (auto _ : state) a.run_frame(1.0 / 60);
  state.counters["routines"] = static_cast<double>(a.routines().count());
}
BENCHMARK(frame_of_a_busy_scene)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
