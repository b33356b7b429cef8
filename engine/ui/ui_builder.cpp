#include "engine/ui/ui_builder.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"

namespace engine {

game_object& ui_builder::object(const std::string& name, game_object* parent, layout_rect r) {
  auto& o = scene_.create_object(name, parent);
  o.layout() = r;
  return o;
}

game_object& ui_builder::panel(const std::string& name, game_object* parent, layout_rect r, color c,
                               float corner) {
  auto& o = object(name, parent, r);
  auto& img = o.add_component<image>();
  img.color = c;
  img.corner_radius = corner;
  return o;
}

game_object& ui_builder::overlay(const std::string& name, game_object* parent, color backdrop) {
  auto& o = panel(name, parent, layout_rect::fill(), backdrop);
  o.set_layer(game_object::stacking::panel);
  return o;
}

image& ui_builder::picture(const std::string& name, game_object* parent, layout_rect r, color c) {
  auto& img = object(name, parent, r).add_component<image>();
  img.color = c;
  img.preserve_aspect = true;
  return img;
}

template <class L>
L& ui_builder::text(const std::string& name, game_object* parent, layout_rect r,
                    const std::string& text, float size, color c, text_align align) {
  auto& l = object(name, parent, r).add_component<L>();
  l.text = text;
  l.font_size = size;
  l.color = c;
  l.align = align;
  return l;
}

text_label& ui_builder::label(const std::string& name, game_object* parent, layout_rect r,
                              const std::string& t, float size, color c, text_align align) {
  return text<text_label>(name, parent, r, t, size, c, align);
}

rich_text_label& ui_builder::rich_label(const std::string& name, game_object* parent, layout_rect r,
                                        const std::string& t, float size, color c,
                                        text_align align) {
  return text<rich_text_label>(name, parent, r, t, size, c, align);
}

button& ui_builder::text_button(const std::string& name, game_object* parent, layout_rect r,
                                color c, const std::string& caption, float caption_size,
                                binding on_click, color caption_color) {
  auto& o = panel(name, parent, r, c, 24);
  auto& b = o.add_component<button>();
  b.on_click = std::move(on_click);
  if (!caption.empty() || caption_size > 0)
    label(name + "Text", &o, layout_rect::fill(12), caption, caption_size, caption_color).bold =
        true;
  return b;
}

input_field& ui_builder::input(const std::string& name, game_object* parent, layout_rect r,
                               const std::string& placeholder) {
  // A light well, so that the field shows on a white card too.
  auto& o = panel(name, parent, r, color{0.91f, 0.93f, 0.97f, 1}, 14);
  auto& f = o.add_component<input_field>();
  f.placeholder = placeholder;
  return f;
}

toggle& ui_builder::switch_box(const std::string& name, game_object* parent, layout_rect r,
                               bool on) {
  auto& o = panel(name, parent, r, color::white(), 8);
  auto& t = o.add_component<toggle>();
  t.is_on = on;
  return t;
}

dropdown& ui_builder::choice(const std::string& name, game_object* parent, layout_rect r) {
  auto& o = panel(name, parent, r, color::white(), 16);
  return o.add_component<dropdown>();
}

}  // namespace engine
