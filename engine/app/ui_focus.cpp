#include "engine/app/ui_focus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

float mid_x(const ui_rect& r) {
  return (r.x0 + r.x1) / 2;
}
float mid_y(const ui_rect& r) {
  return (r.y0 + r.y1) / 2;
}

// The raised object a control stacks with (the panel or the ads' view it lies in), or null for
// the scene itself.
const game_object* raised_root(const game_object& o) {
  for (const game_object* p = &o; p; p = p->parent())
    if (p->layer() != game_object::stacking::normal) return p;
  return nullptr;
}

// Which of two raised roots lies on top (null, the scene, lies under every panel).
bool above(const game_object* a, const game_object* b) {
  if (!b) return a != nullptr;
  if (!a) return false;
  if (a->layer() != b->layer()) return a->layer() > b->layer();
  return a->raised_at() > b->raised_at();
}

std::ptrdiff_t index_of(const std::vector<placed_object>& reach, std::uint64_t id) {
  for (std::size_t i = 0; i < reach.size(); ++i)
    if (reach[i].object->id() == id) return static_cast<std::ptrdiff_t>(i);
  return -1;
}

}  // namespace

std::vector<placed_object> ui_focus::in_reach() const {
  const auto& w = app_.world();
  const vec2 view = app_.view_size();
  return ui_layout::controls_in_reach(
      ui_layout::draw_list(w, ui_layout::root_size(w, view.x, view.y)));
}

game_object* ui_focus::focused() const {
  if (!focused_) return nullptr;
  const auto& w = app_.world();
  const vec2 view = app_.view_size();
  return focused_in(ui_layout::draw_list(w, ui_layout::root_size(w, view.x, view.y)));
}

game_object* ui_focus::focused_in(const std::vector<placed_object>& list) const {
  if (!focused_) return nullptr;
  for (auto& p : list)
    if (p.object->id() == focused_) {
      const float cx = (p.rect.x0 + p.rect.x1) / 2, cy = (p.rect.y0 + p.rect.y1) / 2;
      return ui_layout::control_at(list, cx, cy) == p.object ? p.object : nullptr;
    }
  return nullptr;
}

void ui_focus::place(game_object* o) {
  focused_ = o ? o->id() : 0;
  entry_ = -1;
  // A field takes typing while it has the focus; every other one stops.
  for (auto* f : app_.world().find_components<input_field>(true))
    f->focused = o && &f->object() == o;
}

bool ui_focus::set(game_object& control) {
  if (index_of(in_reach(), control.id()) < 0) return false;
  // A field focused again (the page's text box back in focus) takes typing again.
  if (focused_ != control.id() || control.get_component<input_field>()) place(&control);
  return true;
}

bool ui_focus::step(int by) {
  const auto reach = in_reach();
  if (reach.empty()) return false;
  const auto n = static_cast<std::ptrdiff_t>(reach.size());
  const auto at = index_of(reach, focused_);
  std::ptrdiff_t next;
  if (at < 0)
    next = by > 0 ? 0 : n - 1;
  else
    next = ((at + by) % n + n) % n;
  place(reach[static_cast<std::size_t>(next)].object);
  return true;
}

bool ui_focus::move(direction d) {
  if (entry_ >= 0) {
    auto* o = focused();
    auto* list = o ? o->get_component<dropdown>() : nullptr;
    if (!list || !list->expanded) {
      entry_ = -1;
    } else {
      if (d == direction::up) entry_ = std::max(0, entry_ - 1);
      if (d == direction::down)
        entry_ = std::min(static_cast<int>(list->options.size()) - 1, entry_ + 1);
      return true;
    }
  }
  const auto reach = in_reach();
  const auto at = index_of(reach, focused_);
  if (at < 0) return step(d == direction::up || d == direction::left ? -1 : 1);
  const ui_rect& from = reach[static_cast<std::size_t>(at)].rect;
  const bool across = d == direction::left || d == direction::right;
  const float sign = d == direction::right || d == direction::up ? 1.0f : -1.0f;
  game_object* best = nullptr;
  float best_score = std::numeric_limits<float>::max();
  for (auto& p : reach) {
    if (p.object->id() == focused_) continue;
    const ui_rect& r = p.rect;
    const bool same_row = (mid_y(r) >= from.y0 && mid_y(r) <= from.y1) ||
                          (mid_y(from) >= r.y0 && mid_y(from) <= r.y1);
    float ahead, aside;
    bool in_line;  // the two overlap across the way the focus goes
    if (across) {
      if (!same_row) continue;
      ahead = (mid_x(r) - mid_x(from)) * sign;
      aside = std::abs(mid_y(r) - mid_y(from));
      in_line = true;
    } else {
      if (same_row) continue;
      ahead = (mid_y(r) - mid_y(from)) * sign;
      aside = std::abs(mid_x(r) - mid_x(from));
      in_line = r.x0 < from.x1 && r.x1 > from.x0;
    }
    if (ahead <= 0) continue;
    // The nearest row ahead that lies in line (a grid's next row goes straight down, a wide
    // button to the first of two under it), else the nearest at all.
    const float score = in_line ? ahead + aside / 2 : 1e6f + ahead + 2 * aside;
    if (score < best_score) {
      best_score = score;
      best = p.object;
    }
  }
  if (best) {
    place(best);
    return true;
  }
  // Past a row's end, left and right go on along the reading order.
  if (across) return step(d == direction::right ? 1 : -1);
  return false;
}

bool ui_focus::press() {
  auto* o = focused();
  if (!o) return false;
  if (auto* list = o->get_component<dropdown>()) {
    if (entry_ >= 0 && list->expanded) {
      const int pick = entry_;
      entry_ = -1;
      list->choose(pick);
      return true;
    }
    for (auto* d : app_.world().find_components<dropdown>(false)) d->expanded = false;
    list->expanded = true;
    entry_ = list->value();
    return true;
  }
  if (auto* b = o->get_component<button>()) {
    b->click();
    return true;
  }
  if (auto* t = o->get_component<toggle>()) {
    t->set(!t->is_on);
    return true;
  }
  if (auto* f = o->get_component<input_field>()) {
    f->focused = true;
    return true;
  }
  return false;
}

void ui_focus::open_at(int entry) {
  auto* o = focused();
  auto* list = o ? o->get_component<dropdown>() : nullptr;
  if (list && list->expanded && entry >= 0 && entry < static_cast<int>(list->options.size()))
    entry_ = entry;
}

bool ui_focus::close_list() {
  auto* o = focused();
  auto* list = o ? o->get_component<dropdown>() : nullptr;
  bool closed = false;
  for (auto* d : app_.world().find_components<dropdown>(false)) {
    closed = closed || d->expanded;
    d->expanded = false;
  }
  if (list) entry_ = -1;
  return closed;
}

game_object* ui_focus::first_of(const std::vector<placed_object>& reach,
                                const game_object* panel) const {
  game_object* first = nullptr;
  for (auto& p : reach) {
    if (panel && raised_root(*p.object) != panel) continue;
    if (auto* a = p.object->get_component<accessible>(); a && a->focus_first) return p.object;
    if (!first) first = p.object;
  }
  return first;
}

void ui_focus::follow_changes() {
  const std::uint64_t changes = app_.world().changes();
  const vec2 view = app_.view_size();
  if (changes == seen_changes_ && view.x == seen_view_.x && view.y == seen_view_.y) return;
  seen_changes_ = changes;
  seen_view_ = view;
  follow_screen();
}

void ui_focus::follow_screen() {
  const auto& w = app_.world();
  const vec2 view = app_.view_size();
  const auto list = ui_layout::draw_list(w, ui_layout::root_size(w, view.x, view.y));
  // A quick look first, as every frame asks: the panel on top among the controls that can be
  // pressed, and whether the focused one still can be. Only a change costs the whole hit rule.
  const game_object* top = nullptr;
  bool any = false;
  for (auto& p : list) {
    if (!ui_layout::is_control(*p.object)) continue;
    if (auto* b = p.object->get_component<button>(); b && !b->can_click()) continue;
    any = true;
    if (const auto* r = raised_root(*p.object); above(r, top)) top = r;
  }
  if (!any) return;
  std::uint64_t was = panels_.empty() ? 0 : panels_.back().panel;
  auto* now_focused = focused_in(list);
  if ((top ? top->id() : 0) == was && now_focused) {
    // A list closed by a tap or its choice leaves no entry focused.
    if (auto* d = now_focused->get_component<dropdown>(); entry_ >= 0 && (!d || !d->expanded))
      entry_ = -1;
    return;
  }
  const auto reach = ui_layout::controls_in_reach(list);
  if (reach.empty()) return;
  // The panel on top that holds controls in reach: it has the keyboard.
  top = nullptr;
  for (auto& p : reach)
    if (const auto* r = raised_root(*p.object); above(r, top)) top = r;
  const std::uint64_t now = top ? top->id() : 0;
  if (now != was) {
    const bool under = now == 0 || std::any_of(panels_.begin(), panels_.end(),
                                               [now](const opened& o) { return o.panel == now; });
    if (under) {
      // Panels above it closed: the focus goes back to where it was before the lowest of them.
      std::uint64_t back = 0;
      while (!panels_.empty() && panels_.back().panel != now) {
        back = panels_.back().before;
        panels_.pop_back();
      }
      const auto i = index_of(reach, back);
      place(i >= 0 ? reach[static_cast<std::size_t>(i)].object : nullptr);
    } else {
      panels_.push_back({now, focused_});
      place(first_of(reach, top));
      return;
    }
  }
  if (index_of(reach, focused_) < 0) place(first_of(reach, top));
}

}  // namespace engine
