// question-converter RAW_DIR: turns RAW_DIR/test.txt into bank entry lines (RAW_DIR/output.txt)
// and, for pictures from the public media archive, licence fix-up lines (RAW_DIR/function.txt).
#include <chrono>
#include <iostream>
#include <thread>

#include "engine/backends/headless/headless_platform.h"
#include "engine/app/app.h"
#include "engine/net/web_client.h"
#include "tools/authoring/authoring_scenes.h"
#include "tools/authoring/readfile.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  auto settings = engine::settings::load(SC_SOURCE_ASSETS "/settings.ini");
  settings.apply_environment();
  std::string error;
  if (!settings.apply_command_line(args, &error) || args.size() != 1) {
    std::cerr << "usage: question-converter [--set key=value]... RAW_DIR\n";
    return 2;
  }
  engine::app_paths paths;
  paths.raw_assets_dir = args[0];
  engine::app a(paths, std::move(settings), std::make_unique<engine::headless_platform>());
  authoring_scenes::install(a);
  a.world().load_scene("READ_FILE");
  // The fetches finish one by one; give them a minute at most.
  auto* converter = a.world().find_component<readfile>();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (converter && converter->pending_fetches() > 0 &&
         std::chrono::steady_clock::now() < give_up) {
    a.run_frame(0.01);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  for (auto& l : a.log().lines())
    if (l.error) return 1;
  return 0;
}
