/*
 * Hands publishers and listeners the same kept component, so neither has to create it first.
 */
#include "game/shell/play_outlets.h"

#include "engine/app/app.h"

void play_outlets::register_class(engine::app& a) {
  a.classes().add_component<play_outlets>();
}

play_outlets& play_outlets::of(engine::world& w) {
  bool made = false;
  return w.kept_service<play_outlets>("PlayOutlets", made);
}
