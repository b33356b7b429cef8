#pragma once

#include <string>

#include "engine/core/geometry.h"
#include "engine/core/scene.h"
#include "engine/ui/binding.h"
#include "engine/ui/text_label.h"

namespace engine {

class button;
class image;
class text_label;
class rich_text_label;
class input_field;
class toggle;
class dropdown;

// Builds UI objects for scene builders: each call makes one object with its layout rectangle and
// the components of one kind of control, the way a scene editor would lay them out.
class ui_builder {
 public:
  explicit ui_builder(scene& s) : scene_(s) {}

  game_object& object(const std::string& name, game_object* parent, layout_rect r);
  // A panel: an image filling its rectangle (a tint, optionally rounded).
  game_object& panel(const std::string& name, game_object* parent, layout_rect r, color c,
                     float corner = 0);
  // A full-screen backdrop that opens over the screen: shown, it lies above every panel shown
  // before it and takes the input, whatever the order in which they were made.
  game_object& overlay(const std::string& name, game_object* parent, color backdrop);
  image& picture(const std::string& name, game_object* parent, layout_rect r,
                 color c = color::white());
  text_label& label(const std::string& name, game_object* parent, layout_rect r,
                    const std::string& text, float size, color c = color::black(),
                    text_align align = text_align::center);
  rich_text_label& rich_label(const std::string& name, game_object* parent, layout_rect r,
                              const std::string& text, float size, color c = color::black(),
                              text_align align = text_align::center);
  // A button with its image; its caption, when given, is a label on a child object.
  button& text_button(const std::string& name, game_object* parent, layout_rect r, color c,
                      const std::string& caption, float caption_size, binding on_click,
                      color caption_color = color::white());
  input_field& input(const std::string& name, game_object* parent, layout_rect r,
                     const std::string& placeholder);
  toggle& switch_box(const std::string& name, game_object* parent, layout_rect r, bool on);
  dropdown& choice(const std::string& name, game_object* parent, layout_rect r);

  scene& target() { return scene_; }

 private:
  template <class L>
  L& text(const std::string& name, game_object* parent, layout_rect r, const std::string& text,
          float size, color c, text_align align);
  scene& scene_;
};

}  // namespace engine
