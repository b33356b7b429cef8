#pragma once

// The sound effects, by their index among sound_manager's clips. Code plays them by name; the bound
// handler sound_manager.play_sound keeps the index, which scenes and scenario files give as a
// number.
enum class sound_effect {
  tap = 0,           // a button
  right_answer = 1,  // a right option picked
  wrong_answer = 2,  // a wrong option picked
  hint_bought = 3,   // two wrong options hidden for coins
};
