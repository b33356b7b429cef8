#include "app/scenario/acting_steps.h"

#include "app/scenario/game_hooks.h"
#include "app/scenario/step_kit.h"
#include "app/scenario/step_table.h"
#include "engine/app/control_input.h"
#include "engine/platform/input_state.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"

namespace scenario {

namespace {
using words = const std::vector<word>&;

// A scene loaded at once, without a fade; the step ends when its objects have started.
step_result load_now(step_kit& kit, const std::string& scene) {
  auto& a = kit.app();
  if (!a.world().has_scene(scene)) return step_result::fail("no scene named " + scene);
  a.fader().cancel();
  a.world().load_scene(scene);
  return step_result::pass();
}

// A click as the player's, then what it asked for at once (loads, destruction) as after a frame.
step_result click(step_kit& kit, engine::button& b) {
  b.click();
  kit.app().world().settle_outside_frame();
  return step_result::pass();
}

void add_scene_and_time_steps(step_table& table, step_kit& kit) {
  table.add_step("load", [&kit](words w) {
    if (auto r = need_words(w, 2, "load SCENE"); !r.ok) return r;
    return load_now(kit, w[1].text);
  });
  table.add_step("launch", [&kit](words w) {
    if (auto r = need_words(w, 1, "launch"); !r.ok) return r;
    auto scene = kit.ctx().hooks().first_scene();
    if (!scene) return step_result::fail("not available: this build has no launch support");
    return load_now(kit, *scene);
  });
  table.add_step("wait", [&kit](words w) {
    auto s = w.size() == 2 ? number_of(w[1]) : std::nullopt;
    if (!s) return step_result::fail("expected: wait SECONDS");
    return kit.wait(*s);
  });
  table.add_step("frame", [&kit](words w) {
    if (auto r = need_words(w, 1, "frame"); !r.ok) return r;
    kit.ctx().frame(step_kit::frame_length);
    return step_result::pass();
  });
  table.add_step("settle", [&kit](words w) {
    if (auto r = need_words(w, 1, "settle"); !r.ok) return r;
    return kit.settle();
  });
  table.add_step("key", [&kit](words w) {
    if (auto r = need_words(w, 2, "key NAME"); !r.ok) return r;
    // As the window hands a key on: the focus's keys move or press it, the rest reach the game.
    engine::control_input::key(kit.app(), w[1].text);
    kit.app().world().settle_outside_frame();
    kit.ctx().frame(step_kit::frame_length);
    return step_result::pass();
  });
}

void add_player_steps(step_table& table, step_kit& kit) {
  table.add_step("tap", [&kit](words w) {
    if (auto r = need_words(w, 2, "tap REF"); !r.ok) return r;
    step_result r;
    auto* b = kit.control<engine::button>(w[1], "button", r);
    if (!b) return r;
    if (!scene_query::shown(&b->object())) return step_result::fail(w[1].text + " is not shown");
    if (!b->interactable)
      return step_result::fail("the button on " + w[1].text + " is not interactable");
    return click(kit, *b);
  });
  table.add_step("press", [&kit](words w) {
    if (w.size() != 2 && w.size() != 3)
      return step_result::fail("expected: press component.handler [ARG]");
    engine::value arg;
    std::string error;
    if (w.size() == 3 && !kit.argument(w[2], arg, &error)) return step_result::fail(error);
    auto* b = kit.query().bound_button(w[1].text, w.size() == 3 ? &arg : nullptr, &error);
    if (!b) return step_result::fail(error);
    if (!b->interactable)
      return step_result::fail("the control bound to " + w[1].text + " is not interactable");
    return click(kit, *b);
  });
  table.add_step("type", [&kit](words w) {
    if (auto r = need_words(w, 3, "type REF \"TEXT\""); !r.ok) return r;
    step_result r;
    auto* f = kit.control<engine::input_field>(w[1], "input field", r);
    if (!f) return r;
    f->text = w[2].text;
    return step_result::pass();
  });
  table.add_step("choose", [&kit](words w) {
    auto n = w.size() == 3 ? int_of(w[2]) : std::nullopt;
    if (!n) return step_result::fail("expected: choose REF N");
    step_result r;
    auto* d = kit.control<engine::dropdown>(w[1], "dropdown", r);
    if (!d) return r;
    if (*n < 0 || *n >= static_cast<int>(d->options.size()))
      return step_result::fail("the dropdown has " + std::to_string(d->options.size()) +
                               " entries, no " + std::to_string(*n));
    d->choose(*n);
    kit.app().world().settle_outside_frame();
    return step_result::pass();
  });
  table.add_step("toggle", [&kit](words w) {
    auto b = w.size() == 3 ? bool_of(w[2]) : std::nullopt;
    if (!b) return step_result::fail("expected: toggle REF true|false");
    step_result r;
    auto* t = kit.control<engine::toggle>(w[1], "toggle", r);
    if (!t) return r;
    t->set(*b);
    return step_result::pass();
  });
}

void add_writing_steps(step_table& table, step_kit& kit) {
  table.add_step("call", [&kit](words w) {
    if (w.size() < 2) return step_result::fail("expected: call component.method [ARG...]");
    std::vector<engine::value> args;
    for (std::size_t i = 2; i < w.size(); ++i) {
      engine::value v;
      std::string error;
      if (!kit.argument(w[i], v, &error)) return step_result::fail(error);
      args.push_back(v);
    }
    auto r = kit.call_method(w[1].text, args, nullptr);
    kit.app().world().settle_outside_frame();
    return r;
  });
  table.add_step("set", [&kit](words w) {
    if (auto r = need_words(w, 3, "set PATH VALUE"); !r.ok) return r;
    std::string error;
    auto hit = kit.query().field(w[1].text, &error);
    if (!hit) return step_result::fail(error);
    if (!hit->ref) return step_result::fail("the size of a list cannot be set");
    engine::value v;
    if (hit->ref->kind() == engine::field_kind::object) {
      if (!kit.argument(w[2], v, &error)) return step_result::fail(error);
    } else if (w[2].quoted) {
      v = w[2].text;
    } else if (auto lit = literal_of(w[2])) {
      v = *lit;
    } else {
      v = w[2].text;
    }
    if (!hit->ref->set(v))
      return step_result::fail(w[1].text + " cannot take " + engine::describe_value(v));
    return step_result::pass();
  });
  table.add_step("set-text", [&kit](words w) {
    if (auto r = need_words(w, 3, "set-text REF \"TEXT\""); !r.ok) return r;
    step_result r;
    auto* o = kit.ref(w[1], r);
    if (!o) return r;
    auto* l = scene_query::label_of(o);
    if (!l) return step_result::fail(w[1].text + " has no label");
    l->text = w[2].text;
    return step_result::pass();
  });
  table.add_step("log", [&kit](words w) {
    if (w.size() != 2 || w[1].text != "clear") return step_result::fail("expected: log clear");
    kit.app().log().clear();
    return step_result::pass();
  });
}
}  // namespace

void add_acting_steps(step_table& table, step_kit& kit) {
  add_scene_and_time_steps(table, kit);
  add_player_steps(table, kit);
  add_writing_steps(table, kit);
}

}  // namespace scenario
