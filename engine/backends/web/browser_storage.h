#pragma once

#include <string>

namespace engine {

// A folder of the page's file system kept in the browser's IndexedDB: loaded once before the game
// starts, saved again after every write. Saves in a row are joined: one runs at a time, and a
// write made during a save is saved right after it, so the last one always lands.
class browser_storage {
 public:
  // Mounts `dir` and loads what the browser kept there, then calls `ready` (also when nothing
  // could be loaded: play goes on with what there is).
  static void open(const std::string& dir, void (*ready)());
  static void save();
  // Whether every write has reached IndexedDB.
  static bool saved();
};

}  // namespace engine
