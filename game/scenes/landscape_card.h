#pragma once

#include <initializer_list>

#include "engine/core/geometry.h"

#include "engine/fwd.h"

// How the game's screens are laid out held sideways: the landscape reference resolution every
// scene has, the banner's band at the bottom, and the one shape of a panel's card, wide and low,
// that the shared panels and a play's panels take.
class landscape_card {
 public:
  // The landscape reference resolution, which the landscape rectangles are given in: the root is
  // at least this wide and this tall.
  static constexpr engine::vec2 resolution{1920, 1080};
  // The bottom of the screen the banner takes; nothing to press lies under it.
  static constexpr float banner = 130;
  // The tallest card the screen holds above the banner, with a margin.
  static constexpr float max_height = 900;
  // Gives a card `height` tall (at most `max_height`), centred in the room above the banner, its
  // landscape rectangles: its heading across the top, its texts on the left and its buttons in a
  // column on the right, the first given lowest. Without a heading the texts reach the top.
  static void arrange(engine::game_object& card, float height, engine::game_object* heading,
                      std::initializer_list<engine::game_object*> texts,
                      std::initializer_list<engine::game_object*> buttons);
  // A rectangle in the left column of such a card, `top` pixels below its top, `height` tall.
  static engine::layout_rect left(float top, float height);
};
