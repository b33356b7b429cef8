#pragma once

#include <filesystem>

namespace engine {

// The music of a browser page through the page's own media element: the browser decodes and
// plays it away from the page's main thread, where SDL's web audio would decode and mix it a
// block at a time. One looping track at a time, from a file of the game's file system, at its
// volume (through Web Audio where the browser keeps media elements at full volume). It sounds
// only once the player has acted (wake), pauses while the page is hidden and goes on when it
// is shown again.
class page_music {
 public:
  // Starts `file` looping at `volume` (0 to 1), in place of the track before. False, with
  // nothing playing, when the file cannot be read or the browser cannot play its format: the
  // caller plays it another way.
  bool start(const std::filesystem::path& file, float volume);
  void stop();
  // At a tap, inside the browser's event: from now on the track may sound.
  void wake();
  // The browser could not play the track after all (it broke while decoding): the caller plays
  // it another way. The track is stopped.
  bool failed();

 private:
  bool on_ = false;  // a track is on the element
};

}  // namespace engine
