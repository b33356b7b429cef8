#include "app/scenario/scene_query.h"

#include <cctype>
#include <charconv>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"

namespace scenario {

namespace {
bool parse_index(const std::string& s, std::size_t& out) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// "a.b[2].c" -> segments a, b, [2], c (indices marked by a leading '[').
std::optional<std::vector<std::string>> split_path(const std::string& path, std::string* error) {
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (c == '.') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else if (c == '[') {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
      auto close = path.find(']', i);
      if (close == std::string::npos) {
        if (error) *error = "unclosed [ in " + path;
        return std::nullopt;
      }
      out.push_back("[" + path.substr(i + 1, close - i - 1));
      i = close;
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}
}  // namespace

bool scene_query::shown(const engine::game_object* o) {
  return o && !o->pending_destroy() && o->active_in_hierarchy();
}

engine::text_label* scene_query::label_of(engine::game_object* o) {
  if (!o) return nullptr;
  return o->get_component_in_children<engine::text_label>();
}

std::optional<std::string> scene_query::text_of(engine::game_object* o) {
  if (!o) return std::nullopt;
  if (auto* f = o->get_component<engine::input_field>()) return f->text;
  if (auto* l = label_of(o)) return l->text;
  return std::nullopt;
}

engine::component* scene_query::live_component(const std::string& class_name,
                                               std::string* error) const {
  const auto* info = app_.classes().find(class_name);
  if (!info || !info->is_component) {
    if (error) *error = "no component class named " + class_name;
    return nullptr;
  }
  if (info->instance) {
    if (auto* c = info->instance()) return c;
  }
  auto& w = app_.world();
  for (auto* o : w.all_objects())
    for (auto& c : o->components())
      if (c->class_name() == class_name && w.find_live(c->id())) return c.get();
  if (error) *error = "no live " + class_name + " in the loaded scenes";
  return nullptr;
}

std::optional<scene_query::field_hit> scene_query::field(const std::string& path,
                                                         std::string* error) const {
  auto segs = split_path(path, error);
  if (!segs) return std::nullopt;
  if (segs->size() < 2 || (*segs)[0].front() == '[') {
    if (error) *error = "a field path is component.field, found " + path;
    return std::nullopt;
  }
  auto* comp = live_component((*segs)[0], error);
  if (!comp) return std::nullopt;
  engine::field_list fields;
  comp->describe(fields);
  auto ref = fields.take((*segs)[1]);
  if (!ref) {
    if (error) *error = (*segs)[0] + " has no field " + (*segs)[1];
    return std::nullopt;
  }
  std::string walked = (*segs)[0] + "." + (*segs)[1];
  for (std::size_t i = 2; i < segs->size(); ++i) {
    const auto& s = (*segs)[i];
    if (s.front() == '[') {
      std::size_t index;
      if (!parse_index(s.substr(1), index)) {
        if (error) *error = "bad index [" + s.substr(1) + "] in " + path;
        return std::nullopt;
      }
      if (ref->kind() != engine::field_kind::list) {
        if (error) *error = walked + " is not a list";
        return std::nullopt;
      }
      auto n = ref->size();
      auto next = ref->element(index);
      if (!next) {
        if (error)
          *error = walked + " has " + std::to_string(n) + " elements, no [" +
                   std::to_string(index) + "]";
        return std::nullopt;
      }
      ref = std::move(next);
      walked += "[" + std::to_string(index) + "]";
    } else if (s == "size" && i + 1 == segs->size() && ref->kind() == engine::field_kind::list) {
      return field_hit{nullptr, ref->size()};
    } else {
      if (ref->kind() != engine::field_kind::record) {
        if (error) *error = walked + " has no members";
        return std::nullopt;
      }
      engine::field_list members;
      ref->members(members);
      auto next = members.take(s);
      if (!next) {
        if (error) *error = walked + " has no member " + s;
        return std::nullopt;
      }
      ref = std::move(next);
      walked += "." + s;
    }
  }
  return field_hit{std::move(ref), std::nullopt};
}

engine::button* scene_query::bound_button(const std::string& class_dot_handler,
                                          const engine::value* argument, std::string* error) const {
  auto dot = class_dot_handler.find('.');
  if (dot == std::string::npos) {
    if (error) *error = "expected component.handler, found " + class_dot_handler;
    return nullptr;
  }
  auto cls = class_dot_handler.substr(0, dot), handler = class_dot_handler.substr(dot + 1);
  bool any_bound = false;
  for (auto* o : app_.world().all_objects()) {
    for (auto* b : o->get_components<engine::button>()) {
      if (!b->on_click.names(cls, handler)) continue;
      if (argument &&
          !(b->on_click.has_argument() && engine::values_equal(b->on_click.argument(), *argument)))
        continue;
      any_bound = true;
      if (shown(o)) return b;
    }
  }
  if (error)
    *error = any_bound
                 ? "the control bound to " + class_dot_handler + " is not shown"
                 : "no control is bound to " + class_dot_handler +
                       (argument ? " with argument " + engine::describe_value(*argument) : "");
  return nullptr;
}

engine::game_object* scene_query::base_object(const std::string& base, std::string* error) const {
  auto& w = app_.world();
  if (base.rfind("tag:", 0) == 0) {
    auto* o = w.find_with_tag(base.substr(4), true);
    if (!o && error) *error = "no object carries the tag " + base.substr(4);
    return o;
  }
  if (base.rfind("name:", 0) == 0) {
    auto* o = w.find_by_name(base.substr(5), true);
    if (!o && error) *error = "no object is named " + base.substr(5);
    return o;
  }
  if (base.rfind("bound:", 0) == 0) {
    auto* b = bound_button(base.substr(6), nullptr, error);
    return b ? &b->object() : nullptr;
  }
  if (base.rfind("arg:", 0) == 0) {
    auto* b = bound_button(base.substr(4), nullptr, error);
    if (!b) return nullptr;
    auto* o = std::get_if<engine::game_object*>(&b->on_click.argument());
    if (!o || !*o) {
      if (error) *error = "the control bound to " + base.substr(4) + " passes no object";
      return nullptr;
    }
    return *o;
  }
  auto hit = field(base, error);
  if (!hit) return nullptr;
  if (!hit->ref || hit->ref->kind() != engine::field_kind::object) {
    if (error) *error = base + " does not hold an object";
    return nullptr;
  }
  auto v = hit->ref->get();
  auto* o = std::get<engine::game_object*>(v);
  if (!o && error) *error = base + " holds no object";
  return o;
}

engine::game_object* scene_query::object(const std::string& ref, std::string* error) const {
  // The base ends at the first "/" that follows it; tag and object names may not hold one.
  auto slash = ref.find('/');
  auto* o = base_object(ref.substr(0, slash), error);
  std::string walked = ref.substr(0, slash);
  while (o && slash != std::string::npos) {
    auto next = ref.find('/', slash + 1);
    auto step =
        ref.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
    if (step == "..") {
      o = o->parent();
      if (!o && error) *error = walked + " has no parent";
    } else {
      std::size_t k;
      if (!parse_index(step, k)) {
        if (error) *error = "bad step /" + step + " in " + ref;
        return nullptr;
      }
      auto* c = o->child(k);
      if (!c && error)
        *error = walked + " has " + std::to_string(o->children().size()) + " children, no /" + step;
      o = c;
    }
    walked += "/" + step;
    slash = next;
  }
  return o;
}

}  // namespace scenario
