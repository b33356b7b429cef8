#pragma once

#include "engine/core/geometry.h"

// The game's colours, shared by every scene's layout. Every text stands out from what lies behind
// it by a contrast of at least 4.5:1 (white captions on the buttons, ink on cards and the sky, gold
// and paper on the night bars).
struct theme {
  static constexpr engine::color ink{0.10f, 0.12f, 0.20f, 1};       // body text
  static constexpr engine::color paper{1, 1, 1, 1};                 // cards
  static constexpr engine::color sky{0.93f, 0.96f, 1.0f, 1};        // scene background
  static constexpr engine::color ochre{0.72f, 0.33f, 0.08f, 1};     // primary buttons
  static constexpr engine::color eucalypt{0.15f, 0.48f, 0.39f, 1};  // secondary buttons
  static constexpr engine::color night{0.09f, 0.16f, 0.33f, 1};     // headers and bars
  static constexpr engine::color midnight{0.03f, 0.04f, 0.10f, 1};  // behind the clock
  static constexpr engine::color option{0.18f, 0.36f, 0.66f, 1};    // answer buttons
  static constexpr engine::color shade{0, 0, 0, 0.55f};             // behind a panel
  static constexpr engine::color gold{0.98f, 0.78f, 0.18f, 1};      // coins, stars
  static constexpr engine::color life{0.86f, 0.16f, 0.22f, 1};      // life icons
  static constexpr engine::color muted{0.40f, 0.43f, 0.50f, 1};     // locked, disabled, way back

  // The ring a paused game's pause button sends out (its opacity is the animation's).
  static constexpr engine::color paused_glow{1.0f, 0.25f, 0.2f, 1};
  // The lock mark's ground over a locked level: clear, so that the level shows grey as a button
  // that cannot be pressed does, with its caption readable (a grey veil over it read at 1.7:1),
  // while the mark takes the level's taps.
  static constexpr engine::color locked_veil{0.58f, 0.61f, 0.68f, 0};
  // The band under the player's own row of the leaderboard.
  static constexpr engine::color own_row{0.98f, 0.78f, 0.18f, 0.45f};
};
