#include "engine/app/ui_reader.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/app/app.h"
#include "engine/app/ui_focus.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/accessible.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rich_text_label.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"

namespace engine {

namespace {

bool covers_screen(const ui_rect& r, float w, float h) {
  return r.x0 <= 0.5f && r.y0 <= 0.5f && r.x1 >= w - 0.5f && r.y1 >= h - 0.5f;
}

bool under_hidden(const game_object& o) {
  for (const game_object* p = &o; p; p = p->parent())
    if (auto* a = p->get_component<accessible>(); a && a->kind == accessible::role::hidden)
      return true;
  return false;
}

// The nearest control above the object (not the object itself), or null.
game_object* control_above(const game_object& o) {
  for (game_object* p = o.parent(); p; p = p->parent())
    if (ui_layout::is_control(*p)) return p;
  return nullptr;
}

std::string name_of(const game_object& o) {
  if (auto* a = o.get_component<accessible>()) return a->name();
  return {};
}

// The words an object shows, itself and below it, leaving out controls inside it and what is
// hidden from readers.
void words_below(const game_object& o, bool top, std::string& out) {
  if (!o.active_self()) return;
  if (!top && ui_layout::is_control(o)) return;
  if (auto* a = o.get_component<accessible>(); a && a->kind == accessible::role::hidden) return;
  std::string own = name_of(o);
  if (own.empty() && !o.get_component<input_field>())
    if (auto* l = o.get_component<text_label>(); l && l->enabled())
      own = ui_reader::spoken(l->text);
  if (!own.empty()) {
    if (!out.empty()) out += ' ';
    out += own;
    // A name of its own stands for what lies below it.
    if (o.get_component<accessible>() && !name_of(o).empty()) return;
  }
  for (auto* c : o.children()) words_below(*c, false, out);
}

std::string trimmed(std::string s) {
  const auto b = s.find_first_not_of(" \t\n");
  if (b == std::string::npos) return {};
  const auto e = s.find_last_not_of(" \t\n");
  return s.substr(b, e - b + 1);
}

}  // namespace

std::string ui_reader::spoken(const std::string& text) {
  std::string out;
  for (auto& run : rich_text_label::runs(text)) {
    if (run.sprite >= 0) continue;
    for (char c : run.text) out += c == '\n' ? ' ' : c;
  }
  // One space between words.
  std::string tidy;
  for (char c : out)
    if (c != ' ' || (!tidy.empty() && tidy.back() != ' ')) tidy += c;
  return trimmed(tidy);
}

reader_view ui_reader::read(app& a) {
  reader_view view;
  const auto& w = a.world();
  view.lang = w.language();
  const vec2 size = a.view_size();
  const vec2 root = ui_layout::root_size(w, size.x, size.y);
  view.root_w = root.x;
  view.root_h = root.y;
  const auto list = ui_layout::draw_list(w, root);
  // Only what lies over the last thing that covers the whole screen can be seen.
  std::size_t from = 0;
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].stops_clicks && covers_screen(list[i].rect, root.x, root.y)) from = i;
  if (from < list.size())
    for (const game_object* p = list[from].object; p; p = p->parent())
      if (p->layer() != game_object::stacking::normal) view.modal = true;

  std::set<std::uint64_t> reach;
  for (auto& p : ui_layout::controls_in_reach(list)) reach.insert(p.object->id());
  const auto& focus = a.focus();
  const game_object* focused = focus.focused();

  std::vector<placed_object> order;
  std::map<const game_object*, reader_node> nodes;
  for (std::size_t i = from; i < list.size(); ++i) {
    game_object& o = *list[i].object;
    if (under_hidden(o)) continue;
    const auto* acc = o.get_component<accessible>();
    reader_node n;
    n.id = o.id();
    n.rect = list[i].rect;
    if (acc) n.lang = acc->lang;
    if (ui_layout::is_control(o)) {
      const bool in_reach = reach.count(o.id()) > 0;
      if (!in_reach) {
        // A control whose middle a control inside it takes (a locked level's lock) is read as
        // that one; one covered by something else is not seen.
        const float cx = (n.rect.x0 + n.rect.x1) / 2, cy = (n.rect.y0 + n.rect.y1) / 2;
        game_object* there = ui_layout::control_at(list, cx, cy);
        if (there && there != &o) continue;
        bool covered = false;
        for (std::size_t j = list.size(); j-- > i + 1;) {
          const auto& q = list[j];
          if (!q.stops_clicks || !q.rect.contains(cx, cy)) continue;
          bool mine = false;
          for (const game_object* p = q.object; p; p = p->parent()) mine = mine || p == &o;
          covered = !mine;
          break;
        }
        if (covered) continue;
        n.disabled = true;
      }
      std::string words;
      words_below(o, true, words);
      n.name = trimmed(words);
      if (n.name.empty())
        if (auto* owner = control_above(o)) {
          // A control with no words of its own (a lock over a level) stands for the one it lies
          // on, and is as unavailable as that one.
          std::string theirs;
          words_below(*owner, true, theirs);
          n.name = trimmed(theirs);
          if (auto* b = owner->get_component<button>()) n.dimmed = !b->interactable;
        }
      n.focused = &o == focused && focus.focused_entry() < 0;
      if (acc) {
        n.pressed = acc->pressed();
        n.dimmed = n.dimmed || acc->unavailable();
      }
      if (auto* f = o.get_component<input_field>()) {
        n.kind = reader_node::role::field;
        if (n.name.empty()) n.name = f->placeholder;
        n.value = f->text;
        n.typing = f->focused;
        n.max_length = f->character_limit;
      } else if (auto* t = o.get_component<toggle>()) {
        n.kind = reader_node::role::toggle;
        n.pressed = t->is_on ? 1 : 0;
      } else if (auto* d = o.get_component<dropdown>()) {
        n.kind = reader_node::role::list;
        n.expanded = d->expanded;
        if (!d->options.empty())
          n.value = d->options[static_cast<std::size_t>(
              std::clamp(d->value(), 0, static_cast<int>(d->options.size()) - 1))];
      } else {
        n.kind = reader_node::role::button;
      }
    } else if (auto* l = o.get_component<text_label>(); l && l->enabled()) {
      if (control_above(o)) continue;  // a control's words name it
      n.name = acc && !acc->name().empty() ? acc->name() : spoken(l->text);
      if (n.name.empty()) continue;
      n.kind = acc && acc->kind == accessible::role::heading ? reader_node::role::heading
                                                             : reader_node::role::text;
      if (n.kind == reader_node::role::heading) n.level = acc->heading_level;
    } else if (acc && acc->kind == accessible::role::picture) {
      n.name = acc->name();
      if (n.name.empty()) continue;
      n.kind = reader_node::role::picture;
    } else if (acc && acc->kind != accessible::role::hidden && !control_above(o)) {
      // A group of signs said in words (the lives left).
      n.name = acc->name();
      if (n.name.empty()) continue;
      n.kind = acc->kind == accessible::role::heading ? reader_node::role::heading
                                                      : reader_node::role::text;
      if (n.kind == reader_node::role::heading) n.level = acc->heading_level;
    } else {
      continue;
    }
    order.push_back(list[i]);
    nodes[&o] = std::move(n);
  }
  ui_layout::reading_order(order);
  for (auto& p : order) {
    auto& n = nodes[p.object];
    view.nodes.push_back(n);
    if (n.kind == reader_node::role::heading && view.modal && view.title.empty())
      view.title = n.name;
    // An open list's entries follow it.
    if (auto* d = p.object->get_component<dropdown>(); d && d->expanded)
      for (std::size_t e = 0; e < d->options.size(); ++e) {
        reader_node entry;
        entry.kind = reader_node::role::entry;
        entry.id = n.id;
        entry.entry = static_cast<int>(e);
        entry.name = d->options[e];
        entry.pressed = static_cast<int>(e) == d->value() ? 1 : 0;
        entry.focused = p.object == focused && focus.focused_entry() == static_cast<int>(e);
        entry.rect = n.rect;
        view.nodes.push_back(std::move(entry));
      }
  }
  // A panel without a heading (an ad) is named by its first words.
  if (view.modal && view.title.empty())
    for (auto& n : view.nodes)
      if (n.kind == reader_node::role::text) {
        view.title = n.name;
        break;
      }
  return view;
}

}  // namespace engine
