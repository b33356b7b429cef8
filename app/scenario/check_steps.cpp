#include "app/scenario/check_steps.h"

#include <cmath>
#include <regex>

#include "app/scenario/expect_equal.h"
#include "app/scenario/game_hooks.h"
#include "app/scenario/step_kit.h"
#include "app/scenario/step_table.h"
#include "engine/app/ui_focus.h"
#include "engine/app/ui_reader.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"

namespace scenario {

namespace {
using words = const std::vector<word>&;

std::optional<engine::color> named_color(const std::string& n) {
  if (n == "red") return engine::color::red();
  if (n == "green") return engine::color::green();
  if (n == "black") return engine::color::black();
  if (n == "white") return engine::color::white();
  return std::nullopt;
}

// The value that `expect field` and `expect returns` want, as written: a bare number or boolean
// is one, anything else a text.
engine::value wanted_value(const word& w) {
  if (auto v = literal_of(w)) return *v;
  return w.text;
}

step_result expect_value(const engine::value& found, const word& want) {
  // A text compared with a bare word: the texts compare (`expect field c.note ready`).
  if (auto* s = std::get_if<std::string>(&found); s && !want.quoted)
    return expect_equal("", want.text, *s);
  return expect_equal("", wanted_value(want), found);
}

// `expect NAME REF VALUE` for one state of a control: VALUE read by `want_of` (empty when it is
// not one), the control found on REF as a `kind`, its state read by `state_of` and compared as
// `what`.
template <class Control, class WantOf, class StateOf>
step_table::handler control_state_check(step_kit& kit, const char* kind, const char* usage,
                                        const char* what, WantOf want_of, StateOf state_of) {
  return [&kit, kind, usage, what, want_of, state_of](words w) {
    auto want = w.size() == 4 ? want_of(w[3]) : std::nullopt;
    if (!want) return step_result::fail(std::string("expected: expect ") + usage);
    step_result r;
    auto* control = kit.control<Control>(w[2], kind, r);
    if (!control) return r;
    return expect_equal(what, *want, state_of(*control));
  };
}

void add_scene_checks(step_table& table, step_kit& kit) {
  auto text_check = [&kit](words w, int mode) {
    if (w.size() != 4) return step_result::fail("expected: expect " + w[1].text + " REF \"TEXT\"");
    step_result r;
    auto* o = kit.ref(w[2], r);
    if (!o) return r;
    auto t = scene_query::text_of(o);
    if (!t) return step_result::fail(w[2].text + " has no label or input field");
    if (mode == 0) return expect_equal("text", w[3].text, *t);
    const bool contains = t->find(w[3].text) != std::string::npos;
    if (mode == 1 && !contains)
      return step_result::fail("expected a text containing " + in_quotes(w[3].text) + ", found " +
                               in_quotes(*t));
    if (mode == 2 && contains)
      return step_result::fail("expected a text without " + in_quotes(w[3].text) + ", found " +
                               in_quotes(*t));
    return step_result::pass();
  };
  table.add_check("text", [=](words w) { return text_check(w, 0); });
  table.add_check("text-contains", [=](words w) { return text_check(w, 1); });
  table.add_check("no-text-contains", [=](words w) { return text_check(w, 2); });
  auto shown_check = [&kit](words w, bool want) {
    if (w.size() != 3) return step_result::fail("expected: expect " + w[1].text + " REF");
    step_result r;
    auto* o = kit.ref(w[2], r);
    if (!o) return r;
    if (scene_query::shown(o) != want)
      return step_result::fail(
          w[2].text + (want ? " is hidden, expected shown" : " is shown, expected hidden"));
    return step_result::pass();
  };
  table.add_check("shown", [=](words w) { return shown_check(w, true); });
  table.add_check("hidden", [=](words w) { return shown_check(w, false); });
  table.add_check("shown-count", [&kit](words w) {
    auto n = w.size() >= 3 ? int_of(w[2]) : std::nullopt;
    if (!n) return step_result::fail("expected: expect shown-count N REF...");
    int count = 0;
    for (std::size_t i = 3; i < w.size(); ++i) {
      step_result r;
      auto* o = kit.ref(w[i], r);
      if (!o) return r;
      count += scene_query::shown(o) ? 1 : 0;
    }
    return expect_equal("shown count", *n, count);
  });
  table.add_check("sprite", [&kit](words w) {
    if (w.size() != 4) return step_result::fail("expected: expect sprite REF PATH");
    step_result r;
    auto* img = kit.control<engine::image>(w[2], "image", r);
    if (!img) return r;
    std::string error;
    auto hit = kit.query().field(w[3].text, &error);
    if (!hit) return step_result::fail(error);
    if (!hit->ref || hit->ref->kind() != engine::field_kind::asset)
      return step_result::fail(w[3].text + " does not hold a sprite");
    const engine::value found =
        engine::asset_id{img->sprite, img->sprite ? img->sprite->name() : ""};
    return expect_equal("sprite", hit->ref->get(), found);
  });
  table.add_check("interactable",
                  control_state_check<engine::button>(
                      kit, "button", "interactable REF true|false", "interactable", bool_of,
                      [](const engine::button& b) { return b.interactable; }));
  table.add_check("selected", control_state_check<engine::dropdown>(
                                  kit, "dropdown", "selected REF N", "entry", int_of,
                                  [](const engine::dropdown& d) { return d.value(); }));
  table.add_check("toggle", control_state_check<engine::toggle>(
                                kit, "toggle", "toggle REF true|false", "toggle", bool_of,
                                [](const engine::toggle& t) { return t.is_on; }));
  table.add_check("color", [&kit](words w) {
    std::optional<engine::color> want;
    if (w.size() == 4) want = named_color(w[3].text);
    if (w.size() == 7) {
      auto r = number_of(w[3]), g = number_of(w[4]), b = number_of(w[5]), a = number_of(w[6]);
      if (r && g && b && a)
        want = engine::color{static_cast<float>(*r), static_cast<float>(*g), static_cast<float>(*b),
                             static_cast<float>(*a)};
    }
    if (!want)
      return step_result::fail("expected: expect color REF red|green|black|white or R G B A");
    step_result res;
    auto* o = kit.ref(w[2], res);
    if (!o) return res;
    engine::color found;
    if (auto* img = o->get_component<engine::image>())
      found = img->color;
    else if (auto* l = o->get_component<engine::text_label>())
      found = l->color;
    else
      return step_result::fail(w[2].text + " has no image or label");
    return expect_equal("colour", *want, found);
  });
}

void add_value_checks(step_table& table, step_kit& kit) {
  table.add_check("field", [&kit](words w) {
    if (w.size() != 4) return step_result::fail("expected: expect field PATH VALUE");
    std::string error;
    auto hit = kit.query().field(w[2].text, &error);
    if (!hit) return step_result::fail(error);
    engine::value found;
    if (hit->size)
      found = static_cast<long long>(*hit->size);
    else if (hit->ref->kind() == engine::field_kind::scalar ||
             hit->ref->kind() == engine::field_kind::object)
      found = hit->ref->get();
    else
      return step_result::fail(w[2].text + " is not a single value");
    if (hit->ref && hit->ref->kind() == engine::field_kind::object) {
      engine::value want;
      if (!kit.argument(w[3], want, &error)) return step_result::fail(error);
      return expect_equal("", want, found);
    }
    return expect_value(found, w[3]);
  });
  table.add_check("returns", [&kit](words w) {
    if (w.size() < 4)
      return step_result::fail("expected: expect returns component.method [ARG...] VALUE");
    std::vector<engine::value> args;
    for (std::size_t i = 3; i + 1 < w.size(); ++i) {
      engine::value v;
      std::string error;
      if (!kit.argument(w[i], v, &error)) return step_result::fail(error);
      args.push_back(v);
    }
    engine::value result;
    auto r = kit.call_method(w[2].text, args, &result);
    const bool want_failure = !w.back().quoted && w.back().text == "fails";
    kit.app().world().settle_outside_frame();
    if (!r.ok && r.reason.rfind("fails: ", 0) == 0) {
      if (want_failure) return step_result::pass();
      return step_result::fail("expected a result, the call failed: " + r.reason.substr(7));
    }
    if (!r.ok) return r;
    if (want_failure)
      return step_result::fail("expected the call to fail, it returned " +
                               engine::describe_value(result));
    return expect_value(result, w.back());
  });
  table.add_check("pref", [&kit](words w) {
    auto n = w.size() == 4 ? int_of(w[3]) : std::nullopt;
    if (!n) return step_result::fail("expected: expect pref KEY N");
    auto& p = kit.app().prefs();
    const auto& key = w[2].text;
    const auto what = key + " =";
    if (!p.has_key(key))
      return step_result::fail("expected " + what + " " + std::to_string(*n) +
                               ", found no such key");
    if (p.holds_text(key))
      return step_result::fail("expected " + what + " " + std::to_string(*n) + ", found the text " +
                               in_quotes(p.get_string(key)));
    return expect_equal(what, *n, p.get_int(key));
  });
  table.add_check("pref-text", [&kit](words w) {
    if (w.size() != 4) return step_result::fail("expected: expect pref-text KEY \"TEXT\"");
    auto& p = kit.app().prefs();
    const auto& key = w[2].text;
    if (!p.holds_text(key))
      return step_result::fail("expected " + key + " = " + in_quotes(w[3].text) + ", found " +
                               (p.has_key(key) ? std::to_string(p.get_int(key)) : "no such key"));
    return expect_equal(key + " =", w[3].text, p.get_string(key));
  });
  table.add_check("no-pref", [&kit](words w) {
    if (w.size() != 3) return step_result::fail("expected: expect no-pref KEY");
    if (kit.app().prefs().has_key(w[2].text))
      return step_result::fail("expected no key " + w[2].text + ", found one");
    return step_result::pass();
  });
  table.add_check("pref-text-matches", [&kit](words w) {
    if (w.size() != 4) return step_result::fail("expected: expect pref-text-matches KEY \"REGEX\"");
    auto& p = kit.app().prefs();
    if (!p.holds_text(w[2].text))
      return step_result::fail("expected a text under " + w[2].text + ", found none");
    try {
      std::regex re(w[3].text, std::regex::ECMAScript);
      auto v = p.get_string(w[2].text);
      if (!std::regex_match(v, re))
        return step_result::fail("expected " + w[2].text + " to match " + in_quotes(w[3].text) +
                                 ", found " + in_quotes(v));
    } catch (const std::regex_error& ex) {
      return step_result::fail("bad regular expression: " + std::string(ex.what()));
    }
    return step_result::pass();
  });
}

void add_scene_and_time_checks(step_table& table, step_kit& kit) {
  table.add_check("scene", [&kit](words w) {
    if (w.size() != 3) return step_result::fail("expected: expect scene SCENE");
    const auto& now = kit.app().world().active_scene_name();
    if (now != w[2].text)
      return step_result::fail("expected scene " + w[2].text + ", found " +
                               (now.empty() ? "none" : now));
    return step_result::pass();
  });
  table.add_check("fade", [&kit](words w) {
    if (w.size() != 3) return step_result::fail("expected: expect fade SCENE");
    const auto& last = kit.app().fader().last_accepted();
    if (!last) return step_result::fail("expected a fade to " + w[2].text + ", found none");
    if (last->scene != w[2].text)
      return step_result::fail("expected a fade to " + w[2].text + ", found one to " + last->scene);
    if (!last->color.near(engine::color::white()) || std::fabs(last->multiplier - 3.0f) > 0.0001f)
      return step_result::fail("expected white and 3.0, found " + reason_text(last->color) +
                               " and " + std::to_string(last->multiplier));
    return step_result::pass();
  });
  table.add_check("time-scale", [&kit](words w) {
    auto x = w.size() == 3 ? number_of(w[2]) : std::nullopt;
    if (!x) return step_result::fail("expected: expect time-scale X");
    return expect_equal("time scale", *x, static_cast<double>(kit.app().clock().time_scale()));
  });
}

void add_log_checks(step_table& table, step_kit& kit) {
  using line = engine::logger::line;
  auto log_check = [&kit](words w, auto pred, bool want_any, const char* what) {
    if (w.size() != 3)
      return step_result::fail(std::string("expected: expect ") + w[1].text + " \"TEXT\"");
    const auto& lines = kit.app().log().lines();
    bool any = false;
    for (auto& l : lines) any = any || pred(l, w[2].text);
    if (any != want_any) {
      std::string recent;
      for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i)
        recent += (recent.empty() ? "" : ", ") + in_quotes(lines[i].text);
      return step_result::fail(std::string(want_any ? "expected " : "expected no ") + what + " " +
                               in_quotes(w[2].text) + "; the last lines are " +
                               (recent.empty() ? "none" : recent));
    }
    return step_result::pass();
  };
  auto equal = [](const line& l, const std::string& t) { return l.text == t; };
  auto error_equal = [](const line& l, const std::string& t) { return l.error && l.text == t; };
  auto contains = [](const line& l, const std::string& t) {
    return l.text.find(t) != std::string::npos;
  };
  table.add_check("log", [=](words w) { return log_check(w, equal, true, "a log line"); });
  table.add_check("log-error",
                  [=](words w) { return log_check(w, error_equal, true, "an error line"); });
  table.add_check("log-contains",
                  [=](words w) { return log_check(w, contains, true, "a log line containing"); });
  table.add_check("no-log-contains",
                  [=](words w) { return log_check(w, contains, false, "a log line containing"); });
  auto count_check = [&kit](words w, bool whole) {
    auto n = w.size() == 4 ? int_of(w[3]) : std::nullopt;
    if (!n) return step_result::fail(std::string("expected: expect ") + w[1].text + " \"TEXT\" N");
    int count = 0;
    std::string found;  // the matching lines, so a wrong count shows which line is extra
    for (auto& l : kit.app().log().lines()) {
      if (whole ? l.text != w[2].text : l.text.find(w[2].text) == std::string::npos) continue;
      if (++count <= 5) found += "\n    " + l.text;
    }
    if (count != *n)
      return step_result::fail("expected " + std::to_string(*n) + " lines " +
                               (whole ? "equal to " : "containing ") + in_quotes(w[2].text) +
                               ", found " + std::to_string(count) + found);
    return step_result::pass();
  };
  table.add_check("log-count", [=](words w) { return count_check(w, true); });
  table.add_check("log-contains-count", [=](words w) { return count_check(w, false); });
}

// The game's effects source and the clip of effect n; a null source, with the reason in `error`,
// when the game shows no sounds, has no effects source or no such effect.
struct effect_on_source {
  const engine::audio_source* source = nullptr;
  const engine::audio_clip* clip = nullptr;
};
effect_on_source find_effect(step_kit& kit, int n, std::string* error) {
  const auto s = kit.ctx().hooks().sounds(kit.app(), error);
  if (!s) return {};
  if (!s->effects) {
    *error = "there is no effects source";
    return {};
  }
  const auto* clip = n >= 0 && static_cast<std::size_t>(n) < s->effect_clips.size()
                         ? s->effect_clips[static_cast<std::size_t>(n)]
                         : nullptr;
  if (!clip) {
    *error = "there is no effect " + std::to_string(n);
    return {};
  }
  return {s->effects, clip};
}

void add_sound_checks(step_table& table, step_kit& kit) {
  table.add_check("sound", [&kit](words w) {
    auto n = w.size() == 3 ? int_of(w[2]) : std::nullopt;
    if (!n) return step_result::fail("expected: expect sound N");
    std::string error;
    const auto effect = find_effect(kit, *n, &error);
    if (!effect.source) return step_result::fail(error);
    const auto& playing = effect.source->clip;
    if (playing.get() != effect.clip)
      return step_result::fail("expected effect " + std::to_string(*n) +
                               " on the effects source, found " +
                               (playing ? playing->name() : "no clip"));
    return step_result::pass();
  });
  table.add_check("sound-count", [&kit](words w) {
    auto n = w.size() == 4 ? int_of(w[2]) : std::nullopt;
    auto count = w.size() == 4 ? int_of(w[3]) : std::nullopt;
    if (!n || !count) return step_result::fail("expected: expect sound-count N COUNT");
    std::string error;
    const auto effect = find_effect(kit, *n, &error);
    if (!effect.source) return step_result::fail(error);
    const int found = effect.source->start_count(effect.clip);
    if (found != *count)
      return step_result::fail("expected effect " + std::to_string(*n) + " started " +
                               std::to_string(*count) + " times, found " + std::to_string(found));
    return step_result::pass();
  });
  table.add_check("music", [&kit](words w) {
    if (w.size() != 3 || (w[2].text != "playing" && w[2].text != "stopped"))
      return step_result::fail("expected: expect music playing|stopped");
    std::string error;
    auto s = kit.ctx().hooks().sounds(kit.app(), &error);
    if (!s) return step_result::fail(error);
    if (!s->music) return step_result::fail("there is no music source");
    const bool want = w[2].text == "playing";
    if (s->music->is_playing() != want)
      return step_result::fail(std::string("expected music ") + w[2].text + ", found it " +
                               (s->music->is_playing() ? "playing" : "stopped"));
    return step_result::pass();
  });
}

// What the keyboard's focus and a screen reader find: the focused control, what is said of an
// object, what was announced.
void add_reader_checks(step_table& table, step_kit& kit) {
  auto path = [](const engine::game_object* o) {
    std::string p = o ? o->name() : "nothing";
    for (auto* up = o ? o->parent() : nullptr; up; up = up->parent()) p = up->name() + "/" + p;
    return p;
  };
  table.add_check("focused", [&kit, path](words w) {
    if (w.size() != 3) return step_result::fail("expected: expect focused REF");
    step_result r;
    auto* o = kit.ref(w[2], r);
    if (!o) return r;
    // The control the next key acts on: the focus as it follows what opened since the last frame.
    kit.app().focus().follow_screen();
    auto* now = kit.app().focus().focused();
    if (now != o)
      return step_result::fail("expected the focus on " + path(o) + ", found it on " + path(now));
    return step_result::pass();
  });
  table.add_check("ring", [&kit](words w) {
    if (w.size() != 3 || (w[2].text != "shown" && w[2].text != "hidden"))
      return step_result::fail("expected: expect ring shown|hidden");
    const bool shown = kit.app().focus().ring_shown() && kit.app().focus().focused();
    if (shown != (w[2].text == "shown"))
      return step_result::fail(std::string("expected the focus ring ") + w[2].text + ", it is " +
                               (shown ? "shown" : "hidden"));
    return step_result::pass();
  });
  table.add_check("read", [&kit](words w) {
    if (w.size() != 4) return step_result::fail("expected: expect read REF \"TEXT\"");
    step_result r;
    auto* o = kit.ref(w[2], r);
    if (!o) return r;
    for (auto& n : engine::ui_reader::read(kit.app()).nodes)
      if (n.id == o->id() && n.entry < 0)
        return expect_equal("what a reader says", w[3].text, n.name);
    return step_result::fail(w[2].text + " is not read on the screen as it stands");
  });
  auto announced = [&kit](words w, bool whole) {
    if (w.size() != 3) return step_result::fail("expected: expect " + w[1].text + " \"TEXT\"");
    const auto& said = kit.ctx().platform().announcements;
    for (auto& s : said)
      if (whole ? s == w[2].text : s.find(w[2].text) != std::string::npos)
        return step_result::pass();
    std::string last = said.empty() ? "nothing" : in_quotes(said.back());
    return step_result::fail("expected an announcement " + std::string(whole ? "" : "with ") +
                             in_quotes(w[2].text) + " among " + std::to_string(said.size()) +
                             ", the last " + last);
  };
  table.add_check("announced", [=](words w) { return announced(w, true); });
  table.add_check("announced-contains", [=](words w) { return announced(w, false); });
}

void add_platform_checks(step_table& table, step_kit& kit) {
  table.add_check("http-request", [&kit](words w) {
    if (w.size() != 3) return step_result::fail("expected: expect http-request \"TARGET\"");
    auto found = kit.ctx().http().last_target();
    if (found.empty())
      return step_result::fail("expected the last request " + in_quotes(w[2].text) +
                               ", found none");
    return expect_equal("the last request", w[2].text, found);
  });
  table.add_check("browser", [&kit](words w) {
    if (w.size() != 3) return step_result::fail("expected: expect browser \"URL\"");
    auto& urls = kit.ctx().platform().opened_urls;
    if (urls.empty())
      return step_result::fail("expected the browser at " + in_quotes(w[2].text) +
                               ", it never opened");
    return expect_equal("the browser at", w[2].text, urls.back());
  });
  table.add_check("share", [&kit](words w) {
    if (w.size() != 5)
      return step_result::fail("expected: expect share \"FILE\" \"SUBJECT\" \"TEXT\"");
    auto& shares = kit.ctx().platform().shares;
    if (shares.empty()) return step_result::fail("expected a share request, found none");
    auto& s = shares.back();
    const auto file = s.file.filename().string();
    if (file != w[2].text || s.subject != w[3].text || s.text != w[4].text)
      return step_result::fail("expected share " + join_words({w[2], w[3], w[4]}) + ", found " +
                               join_words({{file, true}, {s.subject, true}, {s.text, true}}));
    return step_result::pass();
  });
  table.add_check("quit", [&kit](words w) {
    if (w.size() != 2) return step_result::fail("expected: expect quit");
    if (!kit.ctx().platform().quit)
      return step_result::fail("expected the app to quit, it did not ask to");
    return step_result::pass();
  });
}
}  // namespace

void add_check_steps(step_table& table, step_kit& kit) {
  add_scene_checks(table, kit);
  add_value_checks(table, kit);
  add_scene_and_time_checks(table, kit);
  add_log_checks(table, kit);
  add_sound_checks(table, kit);
  add_platform_checks(table, kit);
  add_reader_checks(table, kit);
}

}  // namespace scenario
