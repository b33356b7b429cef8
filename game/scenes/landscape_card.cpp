/*
 * Computes the landscape rectangles of a card and its contents from one set of measurements, as
 * anchors plus pixel offsets. The texts and left() use the same right inset, which keeps them
 * clear of the button column.
 */
#include "game/scenes/landscape_card.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace {
// A card's measurements: its width, its column of buttons, its heading and its margin.
constexpr float kCardW = 1600, kButtonW = 620, kButtonH = 130, kButtonGap = 18, kHeadingH = 170;
constexpr float kMargin = 50;
}  // namespace

void landscape_card::arrange(engine::game_object& card, float height, engine::game_object* heading,
                             std::initializer_list<engine::game_object*> texts,
                             std::initializer_list<engine::game_object*> buttons) {
  // A height of 1000 is cut to 900 and the middle raised by 65, so the card runs from -385 to 515
  // about the screen's centre.
  const float h = std::min(height, max_height), mid = banner / 2;
  card.set_landscape_layout(
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {-kCardW / 2, mid - h / 2}, {kCardW / 2, mid + h / 2}});
  if (heading) heading->set_landscape_layout({{0, 1}, {1, 1}, {40, -30 - kHeadingH}, {-40, -30}});
  const float top = heading ? kHeadingH + 40 : 40;
  for (auto* t : texts)
    t->set_landscape_layout({{0, 0}, {1, 1}, {kMargin, 40}, {-(kButtonW + 2 * kMargin), -top}});
  float y = 40;
  // Buttons stack upwards from the card's bottom, their lower edges at 40, 188, 336 and so on.
  for (auto* b : buttons) {
    b->set_landscape_layout({{1, 0}, {1, 0}, {-(kButtonW + kMargin), y}, {-kMargin, y + kButtonH}});
    y += kButtonH + kButtonGap;
  }
}

engine::layout_rect landscape_card::left(float top, float height) {
  return {{0, 1}, {1, 1}, {kMargin, -top - height}, {-(kButtonW + 2 * kMargin), -top}};
}
