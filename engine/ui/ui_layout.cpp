#include "engine/ui/ui_layout.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

bool stops_clicks(const game_object& o) {
  if (auto* img = o.get_component<image>(); img && img->enabled()) return true;
  if (o.get_component<input_field>() || o.get_component<toggle>() || o.get_component<dropdown>())
    return true;
  if (auto* rich = o.get_component<rich_text_label>(); rich && rich->enabled()) return true;
  if (auto* l = o.get_component<text_label>(); l && l->enabled()) return true;
  return false;
}

struct walker {
  std::vector<placed_object>& out;
  bool landscape;
  struct waiting {
    game_object* object;
    ui_rect parent;
    bool through;  // under an object that lets clicks through
  };
  std::vector<waiting> raised;

  void visit(game_object& o, const ui_rect& parent, bool inside_raised, bool through) {
    if (!o.active_self() || o.pending_destroy()) return;
    if (!inside_raised && o.layer() != game_object::stacking::normal) {
      raised.push_back({&o, parent, through});
      return;
    }
    through = through || o.passes_clicks();
    const ui_rect r = ui_layout::place(parent, o, landscape);
    out.push_back({&o, r, !through && stops_clicks(o)});
    for (auto* c : o.children()) visit(*c, r, inside_raised, through);
  }
};

}  // namespace

vec2 ui_layout::root_size(const world& w, float screen_w, float screen_h) {
  vec2 ref{1080, 1920};
  if (auto* s = w.active_scene())
    ref = s->has_landscape() && screen_w > screen_h ? s->landscape_resolution()
                                                    : s->reference_resolution();
  const float k = std::min(screen_w / ref.x, screen_h / ref.y);
  if (!(k > 0)) return ref;
  return {screen_w / k, screen_h / k};
}

bool ui_layout::landscape(const world& w, vec2 root) {
  const auto* s = w.active_scene();
  return s && s->has_landscape() && root.x > root.y;
}

ui_rect ui_layout::place(const ui_rect& p, const game_object& o, bool landscape) {
  const auto& l = o.layout_for(landscape);
  ui_rect r{p.x0 + p.w() * l.anchor_min.x + l.offset_min.x,
            p.y0 + p.h() * l.anchor_min.y + l.offset_min.y,
            p.x0 + p.w() * l.anchor_max.x + l.offset_max.x,
            p.y0 + p.h() * l.anchor_max.y + l.offset_max.y};
  const auto& s = o.scale();
  if (s.x != 1 || s.y != 1) {
    const float cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
    r = {cx - (cx - r.x0) * s.x, cy - (cy - r.y0) * s.y, cx + (r.x1 - cx) * s.x,
         cy + (r.y1 - cy) * s.y};
  }
  return r;
}

std::vector<placed_object> ui_layout::draw_list(const world& w, vec2 root) {
  std::vector<placed_object> out;
  walker walk{out, landscape(w, root), {}};
  const ui_rect whole{0, 0, root.x, root.y};
  for (scene* s : {w.active_scene(), &w.persistent_scene()}) {
    if (!s) continue;
    for (auto& o : s->objects())
      if (!o->parent()) walk.visit(*o, whole, false, false);
  }
  std::stable_sort(walk.raised.begin(), walk.raised.end(), [](const auto& a, const auto& b) {
    if (a.object->layer() != b.object->layer()) return a.object->layer() < b.object->layer();
    return a.object->raised_at() < b.object->raised_at();
  });
  for (auto& r : walk.raised) walk.visit(*r.object, r.parent, true, r.through);
  return out;
}

game_object* ui_layout::control_at(const std::vector<placed_object>& list, float x, float y) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    if (!it->stops_clicks || !it->rect.contains(x, y)) continue;
    // The topmost picture or text takes the click; it goes to the nearest control above it.
    for (game_object* o = it->object; o; o = o->parent()) {
      if (auto* b = o->get_component<button>()) return b->can_click() ? o : nullptr;
      if (o->get_component<input_field>() || o->get_component<toggle>() ||
          o->get_component<dropdown>())
        return o;
    }
    return nullptr;
  }
  return nullptr;
}

bool ui_layout::is_control(const game_object& o) {
  return o.get_component<button>() || o.get_component<input_field>() || o.get_component<toggle>() ||
         o.get_component<dropdown>();
}

std::vector<placed_object> ui_layout::controls_in_reach(const std::vector<placed_object>& list) {
  std::vector<placed_object> out;
  for (auto& p : list) {
    if (!is_control(*p.object)) continue;
    const float cx = (p.rect.x0 + p.rect.x1) / 2, cy = (p.rect.y0 + p.rect.y1) / 2;
    if (control_at(list, cx, cy) == p.object) out.push_back(p);
  }
  reading_order(out);
  return out;
}

void ui_layout::reading_order(std::vector<placed_object>& items) {
  auto middle_y = [](const placed_object& p) { return (p.rect.y0 + p.rect.y1) / 2; };
  // Top down first (y grows upwards), then rows.
  std::stable_sort(items.begin(), items.end(), [&](const placed_object& a, const placed_object& b) {
    return middle_y(a) > middle_y(b);
  });
  std::size_t row = 0;
  while (row < items.size()) {
    const ui_rect& first = items[row].rect;
    std::size_t end = row + 1;
    while (end < items.size() && middle_y(items[end]) >= first.y0 &&
           middle_y(items[end]) <= first.y1)
      ++end;
    std::stable_sort(
        items.begin() + static_cast<std::ptrdiff_t>(row),
        items.begin() + static_cast<std::ptrdiff_t>(end),
        [](const placed_object& a, const placed_object& b) { return a.rect.x0 < b.rect.x0; });
    row = end;
  }
}

bool ui_layout::reachable(const world& w, const game_object& control, float screen_w,
                          float screen_h) {
  const auto list = draw_list(w, root_size(w, screen_w, screen_h));
  for (auto& p : list)
    if (p.object == &control) {
      const float cx = (p.rect.x0 + p.rect.x1) / 2, cy = (p.rect.y0 + p.rect.y1) / 2;
      return control_at(list, cx, cy) == &control;
    }
  return false;
}

}  // namespace engine
