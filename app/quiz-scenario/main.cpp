// build/bin/quiz-scenario [--out DIR] FILE...: runs scenario files against the game, headless.
#include "app/quiz-scenario/quiz_hooks.h"
#include "app/scenario/scenario_runner.h"

int main(int argc, char** argv) {
  quiz_hooks hooks;
  return scenario::scenario_main(argc, argv, hooks);
}
