#include "engine/app/control_input.h"

#include <cstdint>

#include "engine/app/app.h"
#include "engine/app/ui_focus.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/input_state.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_layout.h"

namespace engine {

namespace {

const game_object* raised_root(const game_object& o) {
  for (const game_object* p = &o; p; p = p->parent())
    if (p->layer() != game_object::stacking::normal) return p;
  return nullptr;
}

game_object* in_reach(app& a, std::uint64_t id) {
  for (auto& p : a.focus().in_reach())
    if (p.object->id() == id) return p.object;
  return nullptr;
}

}  // namespace

void control_input::tap(app& a, game_object* control) {
  for (auto* d : a.world().find_components<dropdown>(false)) d->expanded = false;
  for (auto* f : a.world().find_components<input_field>(true)) f->focused = false;
  if (!control) return;
  auto& focus = a.focus();
  focus.show_ring(false);
  focus.set(*control);
  if (auto* b = control->get_component<button>()) {
    b->click();
  } else if (auto* f = control->get_component<input_field>()) {
    f->focused = true;
  } else if (auto* t = control->get_component<toggle>()) {
    t->set(!t->is_on);
  } else if (auto* d = control->get_component<dropdown>()) {
    d->expanded = true;
  }
}

void control_input::tap_entry(app& a, game_object& list, int entry) {
  a.focus().show_ring(false);
  a.focus().set(list);
  if (auto* d = list.get_component<dropdown>()) d->choose(entry);
}

input_field* control_input::typing(app& a) {
  for (auto* f : a.world().find_components<input_field>(false))
    if (f->focused) return f;
  return nullptr;
}

void control_input::type(app& a, const std::string& utf8) {
  if (auto* f = typing(a)) f->type(utf8);
}

void control_input::replace_text(app& a, const std::string& utf8) {
  if (auto* f = typing(a)) {
    f->text.clear();
    f->type(utf8);
  }
}

void control_input::stop_typing(app& a) {
  for (auto* f : a.world().find_components<input_field>(true)) f->focused = false;
}

void control_input::submit(app& a, input_field& field) {
  // The form is the panel the field lies in; its button is the first one after the field, as the
  // player reads it. A button that cannot be pressed now (Send before a reason) does nothing.
  const auto& w = a.world();
  const vec2 view = a.view_size();
  const auto list = ui_layout::draw_list(w, ui_layout::root_size(w, view.x, view.y));
  std::vector<placed_object> form;
  for (auto& p : list)
    if (ui_layout::is_control(*p.object) && raised_root(*p.object) == raised_root(field.object()))
      form.push_back(p);
  ui_layout::reading_order(form);
  bool after = false;
  for (auto& p : form) {
    if (p.object == &field.object()) {
      after = true;
    } else if (after) {
      if (!p.object->get_component<button>()) continue;
      // The focus stays in the field: a form that refuses it comes back there.
      if (in_reach(a, p.object->id())) p.object->get_component<button>()->click();
      return;
    }
  }
}

bool control_input::key(app& a, const std::string& name) {
  auto& focus = a.focus();
  // What opened or closed since the last frame (a tap's panel) has the focus first; a focus that
  // moved so is shown before Enter or Space presses anything there.
  const game_object* before = focus.focused();
  focus.follow_screen();
  const bool moved = focus.focused() != before;
  // A player at the keyboard sees where the focus is, whatever the key.
  focus.show_ring(true);
  if (auto* f = typing(a)) {
    if (name == "Backspace") {
      f->backspace();
    } else if (name == "Return") {
      submit(a, *f);
    } else if (name == "Tab" || name == "Shift+Tab") {
      focus.step(name == "Tab" ? 1 : -1);
    } else if (name == "Escape" || name == "LeftShift" || name == "RightShift") {
      // Escape ends the typing and still closes the panel on top, as it did before fields had
      // the focus; Shift is the authoring form's key.
      if (name == "Escape") f->focused = false;
      a.input().press(name);
    }
    return true;
  }
  bool used = false;
  if (name == "Tab" || name == "Shift+Tab") {
    used = focus.step(name == "Tab" ? 1 : -1);
  } else if (name == "Up" || name == "Down" || name == "Left" || name == "Right") {
    using d = ui_focus::direction;
    used = focus.move(name == "Up"     ? d::up
                      : name == "Down" ? d::down
                      : name == "Left" ? d::left
                                       : d::right);
  } else if (name == "Return" || name == "Space") {
    used = moved || focus.press();
  } else if (name == "Escape") {
    used = focus.close_list();
  }
  if (!used) a.input().press(name);
  return true;
}

bool control_input::press(app& a, std::uint64_t control, int entry) {
  if (!focus(a, control, entry)) return false;
  return a.focus().press();
}

bool control_input::focus(app& a, std::uint64_t control, int entry) {
  auto* o = in_reach(a, control);
  if (!o) return false;
  auto& focus = a.focus();
  focus.follow_screen();
  focus.set(*o);
  focus.show_ring(true);
  if (entry >= 0)
    if (auto* d = o->get_component<dropdown>(); d && d->expanded) focus.open_at(entry);
  return true;
}

}  // namespace engine
