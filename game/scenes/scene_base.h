#pragma once

#include <array>
#include <functional>

#include "engine/core/geometry.h"

#include "engine/fwd.h"

// What every home and game scene starts with, and how the four variants of one screen are
// registered: tablets (Android tablet, iPad) and phones (Android phone, iPhone) share a builder.
class scene_base {
 public:
  // Sets the reference resolution and adds the shell and ads objects (copies remove themselves).
  static void begin(engine::scene& s, engine::vec2 reference_resolution);
  // `names`: the two tablet variants, then the two phone variants.
  static void register_variants(engine::world& w, const std::array<const char*, 4>& names,
                                void (*build)(engine::scene&, bool tablet));
  // The coin label (the coin's sign and the balance) as a screen reader says it: "Coins: 40".
  static void speak_coins(engine::rich_text_label& coins);
};
