#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/texture.h"

namespace engine {

class app;
class game_object;

// Draws every loaded scene from its objects' layout rectangles with SDL's software renderer:
// panels and images, labels with wrapping and alignment, rich labels with inline sprites, buttons,
// input fields, toggles, dropdowns, the shared panels and the fade cover. The same path draws into
// a window's surface and into an offscreen picture for screenshots.
class frame_renderer {
 public:
  explicit frame_renderer(engine::app& a);
  ~frame_renderer();
  frame_renderer(const frame_renderer&) = delete;
  frame_renderer& operator=(const frame_renderer&) = delete;

  // The screen as it stands now, w x h pixels.
  texture render(int w, int h);
  // Draws the screen into the renderer's own offscreen surface only (what a window shows).
  void draw_offscreen(int w, int h);
  bool save_png(int w, int h, const std::filesystem::path& file, std::string* error);

  // Draws into an SDL_Surface (the window's), passed as void* to keep SDL out of this header.
  // False when the screen looked as it did and nothing was drawn (there is nothing to present).
  bool render_into(void* sdl_surface);
  // The next frame is drawn in full even when nothing changed (the benchmark's full redraw).
  void invalidate();
  // The fade's cover is shown by the caller over the picture (the browser composites it for
  // nothing), not drawn into it: a fade then changes no pixel, and only the frames whose scene
  // changes beneath it are drawn.
  void leave_cover_to_caller(bool leave);
  // A frame draws only the part of the picture that changed (changed_area) over the frame before;
  // `false` draws every frame whole (the test that compares the two).
  void draw_only_what_changed(bool only);
  // Plain fills, opaque and translucent, are written by the renderer's own loop, to the same bits
  // as SDL's (which `false` goes back to, for the test that compares them).
  void blend_own_fills(bool own);
  // The part of the picture that the last drawn frame changed, in pixels: the places of the
  // controls whose look changed, before and after. All of it after a new size, an invalidate, a
  // fade, an open dropdown or a change of the drawing order. Only that part needs presenting.
  struct pixel_rect {
    int x = 0, y = 0, w = 0, h = 0;
  };
  pixel_rect changed_area() const;
  // What the caches of prepared pictures and texts hold, in bytes; each has a budget (least
  // recently drawn out first). A phone-sized screen's pictures fit in the first with room to
  // spare; over twelve levels the game's memory peaks below 60 MB with them.
  static constexpr std::size_t sprite_budget = 8u << 20, text_budget = 4u << 20;
  // The most characters of one text that are drawn (forty rows of the leaderboard fit); a longer
  // text is drawn to there and said once.
  static constexpr std::size_t max_drawn_characters = 4096;
  std::size_t cached_bytes() const;
  // How many frames were actually drawn; a frame whose look did not change is skipped.
  std::int64_t frames_drawn() const;

  // One text of the last drawn frame: the object it belongs to, the size in pixels its font asks
  // for (the text scale included) and the size it was drawn at once shrunk to fit its box, and
  // where its letters and its box lie, in pixels with y down.
  struct text_fit {
    engine::game_object* object = nullptr;
    float wanted_px = 0, drawn_px = 0;
    bool sized_by_box = false;  // the label's size is only an upper bound
    float x = 0, y = 0, w = 0, h = 0;
    float box_x = 0, box_y = 0, box_w = 0, box_h = 0;
  };
  const std::vector<text_fit>& text_fits() const;

  // What a click at pixel (x, y) of the last frame reaches: the control (button, input field,
  // toggle or dropdown) under the topmost shown picture or text there, or null when something that
  // is not pressable covers the point.
  engine::game_object* control_at(float x, float y) const;
  // The entry of an open dropdown list at (x, y): the dropdown's object and the entry, or null.
  engine::game_object* dropdown_entry_at(float x, float y, int& entry) const;

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace engine
