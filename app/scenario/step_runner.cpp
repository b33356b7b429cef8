#include "app/scenario/step_runner.h"

#include <chrono>
#include <cmath>
#include <regex>
#include <thread>

#include "app/scenario/game_hooks.h"
#include "engine/audio/audio_source.h"
#include "engine/backends/headless/headless_platform.h"
#include "engine/net/web_client.h"
#include "engine/platform/input_state.h"
#include "engine/prefs/preference_store.h"
#include "engine/scene/fade_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"
#include "engine/ui/toggle.h"

namespace scenario {

namespace {
constexpr double kFrame = 1.0 / 60.0;

std::string show(const std::string& s) {
  return join_words({{s, true}});
}

step_result need(const std::vector<word>& w, std::size_t n, const char* form) {
  if (w.size() != n) return step_result::fail(std::string("expected: ") + form);
  return step_result::pass();
}

std::optional<double> number_of(const word& w) {
  auto v = literal_of(w);
  if (!v || !engine::is_number(*v)) return std::nullopt;
  return engine::as_double(*v);
}

std::optional<int> int_of(const word& w) {
  auto v = literal_of(w);
  if (!v) return std::nullopt;
  if (auto* i = std::get_if<long long>(&*v)) return static_cast<int>(*i);
  return std::nullopt;
}

std::optional<bool> bool_of(const word& w) {
  auto v = literal_of(w);
  if (!v) return std::nullopt;
  if (auto* b = std::get_if<bool>(&*v)) return *b;
  return std::nullopt;
}

std::optional<engine::color> named_color(const std::string& n) {
  if (n == "red") return engine::color::red();
  if (n == "green") return engine::color::green();
  if (n == "black") return engine::color::black();
  if (n == "white") return engine::color::white();
  return std::nullopt;
}

std::string color_text(const engine::color& c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3g, %.3g, %.3g, %.3g)", c.r, c.g, c.b, c.a);
  return buf;
}

// The expected value of `expect field` and `expect returns` as written.
engine::value expected_value(const word& w) {
  if (auto v = literal_of(w)) return *v;
  return w.text;
}

bool matches_expected(const engine::value& found, const word& want) {
  if (engine::values_equal(found, expected_value(want))) return true;
  // A text field compared with a bare word: compare the texts.
  if (auto* s = std::get_if<std::string>(&found)) return !want.quoted && *s == want.text;
  return false;
}
}  // namespace

step_runner::step_runner(scenario_context& ctx) : ctx_(ctx), query_(ctx.app()) {
  add_setup_steps();
  add_acting_steps();
  add_checking_steps();
  add_expectations();
}

template <class T>
T* step_runner::control(const word& w, const char* what, step_result& r) const {
  auto* o = ref(w, r);
  if (!o) return nullptr;
  auto* c = o->get_component<T>();
  if (!c) r = step_result::fail(w.text + " has no " + what);
  return c;
}

engine::game_object* step_runner::ref(const word& w, step_result& r) const {
  std::string error;
  auto* o = query_.object(w.text, &error);
  if (!o) r = step_result::fail(error);
  return o;
}

bool step_runner::argument(const word& w, engine::value& out, std::string* error) const {
  if (w.quoted) {
    out = w.text;
    return true;
  }
  if (auto v = literal_of(w)) {
    out = *v;
    return true;
  }
  auto* o = query_.object(w.text, error);
  if (!o) return false;
  out = o;
  return true;
}

step_result step_runner::run(const std::vector<word>& words) {
  if (words.empty()) return step_result::pass();
  if (auto r = ctx_.hooks().run_step(ctx_, words)) return *r;
  auto it = steps_.find(words[0].text);
  if (it == steps_.end()) return step_result::fail("unknown step " + words[0].text);
  return it->second(words);
}

step_result step_runner::wait(double seconds) {
  if (seconds < 0) return step_result::fail("a wait cannot be negative");
  // Whole frames of 1/60 s, then one shorter frame for what is left.
  const auto whole = static_cast<long long>(std::floor(seconds / kFrame + 1e-9));
  for (long long i = 0; i < whole; ++i) ctx_.frame(kFrame);
  const double rest = seconds - static_cast<double>(whole) * kFrame;
  if (rest > 1e-9) ctx_.frame(rest);
  return step_result::pass();
}

step_result step_runner::settle() {
  auto& a = ctx_.app();
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int quiet_frames = 0;
  // Two quiet frames: the callbacks of a finished request and the end-of-frame steps they start.
  while (quiet_frames < 2) {
    ctx_.frame(0);
    const bool busy = a.web().in_flight() > 0 || ctx_.hooks().busy(a);
    quiet_frames = busy ? 0 : quiet_frames + 1;
    if (busy) {
      if (std::chrono::steady_clock::now() > give_up)
        return step_result::fail("web requests still in flight after 10 s");
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return step_result::pass();
}

engine::component* step_runner::sound_manager(std::string* error) const {
  return query_.live_component("sound_manager", error);
}

step_result step_runner::call_method(const std::string& target, std::span<const engine::value> args,
                                     engine::value* result) {
  auto dot = target.find('.');
  if (dot == std::string::npos)
    return step_result::fail("expected component.method, found " + target);
  auto cls = target.substr(0, dot), method = target.substr(dot + 1);
  auto& a = ctx_.app();
  const auto* info = a.classes().find(cls);
  if (!info) return step_result::fail("no class named " + cls);
  try {
    if (auto m = info->methods.find(method); m != info->methods.end()) {
      std::shared_ptr<void> plain;
      void* self = nullptr;
      if (info->is_component) {
        std::string error;
        auto* c = query_.live_component(cls, &error);
        if (!c) {
          if (auto s = info->static_methods.find(method); s == info->static_methods.end())
            return step_result::fail(error);
        } else {
          self = info->cast(c);
        }
      } else if (info->make_plain) {
        plain = info->make_plain();
        self = plain.get();
      }
      if (self) {
        auto v = m->second.call(self, args);
        if (result) *result = v;
        return step_result::pass();
      }
    }
    if (auto s = info->static_methods.find(method); s != info->static_methods.end()) {
      auto v = s->second.call(args);
      if (result) *result = v;
      return step_result::pass();
    }
  } catch (const engine::invoke_error& e) {
    return step_result::fail(target + ": " + e.what());
  } catch (const std::exception& e) {
    return {false, "fails: " + std::string(e.what())};
  }
  return step_result::fail(cls + " has no public method " + method);
}

void step_runner::add_setup_steps() {
  add("device", [this](const std::vector<word>& w) {
    auto& dev = ctx_.app().platform().device();
    if (w.size() == 2) {
      auto p = engine::platform_info::profile(w[1].text);
      if (!p) return step_result::fail("unknown device profile " + w[1].text);
      dev = *p;
      return step_result::pass();
    }
    if (w.size() == 3 && w[1].text == "platform") {
      auto p = engine::platform_info::parse_platform(w[2].text);
      if (!p) return step_result::fail("platform is android, ios or desktop, found " + w[2].text);
      dev.platform = *p;
      return step_result::pass();
    }
    if (w.size() == 3 && w[1].text == "model") {
      dev.model = w[2].text;
      return step_result::pass();
    }
    if (w.size() == 5 && w[1].text == "screen") {
      auto width = int_of(w[2]), height = int_of(w[3]);
      auto dpi = number_of(w[4]);
      if (!width || !height || !dpi) return step_result::fail("expected: device screen W H DPI");
      dev.width = *width;
      dev.height = *height;
      dev.dpi = static_cast<float>(*dpi);
      return step_result::pass();
    }
    return step_result::fail(
        "expected: device PROFILE | device platform P | device screen W H DPI | device model "
        "\"TEXT\"");
  });
  add("seed", [this](const std::vector<word>& w) {
    auto n = int_of(w.size() == 2 ? w[1] : word{});
    if (w.size() != 2 || !n) return step_result::fail("expected: seed N");
    ctx_.app().random().seed(static_cast<std::uint64_t>(*n));
    return step_result::pass();
  });
  add("pref", [this](const std::vector<word>& w) {
    auto& prefs = ctx_.app().prefs();
    if (w.size() == 4 && w[1].text == "set") {
      auto n = int_of(w[3]);
      if (!n) return step_result::fail("pref set needs a whole number, found " + w[3].text);
      prefs.set_int(w[2].text, *n);
      return step_result::pass();
    }
    if (w.size() == 4 && w[1].text == "set-text") {
      prefs.set_string(w[2].text, w[3].text);
      return step_result::pass();
    }
    if (w.size() == 3 && w[1].text == "delete") {
      prefs.delete_key(w[2].text);
      return step_result::pass();
    }
    return step_result::fail(
        "expected: pref set KEY N | pref set-text KEY \"TEXT\" | pref delete KEY");
  });
  add("config", [this](const std::vector<word>& w) {
    if (auto r = need(w, 3, "config KEY \"VALUE\""); !r.ok) return r;
    ctx_.app().settings().set(w[1].text, w[2].text);
    return step_result::pass();
  });
  add("http", [this](const std::vector<word>& w) {
    bool gzip = w.size() == 6 && w[3].text == "gzip" && !w[3].quoted;
    if ((w.size() != 5 && !gzip) || w[1].text != "GET")
      return step_result::fail("expected: http GET PATH [gzip] STATUS \"BODY\"");
    auto status = int_of(w[gzip ? 4 : 3]);
    if (!status) return step_result::fail("the status must be a number");
    ctx_.http().answer(w[2].text, *status, w[gzip ? 5 : 4].text, gzip);
    return step_result::pass();
  });
}

void step_runner::add_acting_steps() {
  add("load", [this](const std::vector<word>& w) {
    if (auto r = need(w, 2, "load SCENE"); !r.ok) return r;
    auto& a = ctx_.app();
    if (!a.world().has_scene(w[1].text)) return step_result::fail("no scene named " + w[1].text);
    a.fader().cancel();
    a.world().load_scene(w[1].text);
    return step_result::pass();
  });
  add("wait", [this](const std::vector<word>& w) {
    auto s = w.size() == 2 ? number_of(w[1]) : std::nullopt;
    if (!s) return step_result::fail("expected: wait SECONDS");
    return wait(*s);
  });
  add("frame", [this](const std::vector<word>& w) {
    if (auto r = need(w, 1, "frame"); !r.ok) return r;
    ctx_.frame(kFrame);
    return step_result::pass();
  });
  add("settle", [this](const std::vector<word>& w) {
    if (auto r = need(w, 1, "settle"); !r.ok) return r;
    return settle();
  });
  add("tap", [this](const std::vector<word>& w) {
    if (auto r = need(w, 2, "tap REF"); !r.ok) return r;
    step_result r;
    auto* b = control<engine::button>(w[1], "button", r);
    if (!b) return r;
    if (!scene_query::shown(&b->object())) return step_result::fail(w[1].text + " is not shown");
    if (!b->interactable)
      return step_result::fail("the button on " + w[1].text + " is not interactable");
    b->click();
    ctx_.app().world().settle_outside_frame();
    return step_result::pass();
  });
  add("press", [this](const std::vector<word>& w) {
    if (w.size() != 2 && w.size() != 3)
      return step_result::fail("expected: press component.handler [ARG]");
    engine::value arg;
    std::string error;
    if (w.size() == 3 && !argument(w[2], arg, &error)) return step_result::fail(error);
    auto* b = query_.bound_button(w[1].text, w.size() == 3 ? &arg : nullptr, &error);
    if (!b) return step_result::fail(error);
    if (!b->interactable)
      return step_result::fail("the control bound to " + w[1].text + " is not interactable");
    b->click();
    ctx_.app().world().settle_outside_frame();
    return step_result::pass();
  });
  add("call", [this](const std::vector<word>& w) {
    if (w.size() < 2) return step_result::fail("expected: call component.method [ARG...]");
    std::vector<engine::value> args;
    for (std::size_t i = 2; i < w.size(); ++i) {
      engine::value v;
      std::string error;
      if (!argument(w[i], v, &error)) return step_result::fail(error);
      args.push_back(v);
    }
    auto r = call_method(w[1].text, args, nullptr);
    ctx_.app().world().settle_outside_frame();
    return r;
  });
  add("type", [this](const std::vector<word>& w) {
    if (auto r = need(w, 3, "type REF \"TEXT\""); !r.ok) return r;
    step_result r;
    auto* f = control<engine::input_field>(w[1], "input field", r);
    if (!f) return r;
    f->text = w[2].text;
    return step_result::pass();
  });
  add("choose", [this](const std::vector<word>& w) {
    auto n = w.size() == 3 ? int_of(w[2]) : std::nullopt;
    if (!n) return step_result::fail("expected: choose REF N");
    step_result r;
    auto* d = control<engine::dropdown>(w[1], "dropdown", r);
    if (!d) return r;
    if (*n < 0 || *n >= static_cast<int>(d->options.size()))
      return step_result::fail("the dropdown has " + std::to_string(d->options.size()) +
                               " entries, no " + std::to_string(*n));
    d->choose(*n);
    ctx_.app().world().settle_outside_frame();
    return step_result::pass();
  });
  add("toggle", [this](const std::vector<word>& w) {
    auto b = w.size() == 3 ? bool_of(w[2]) : std::nullopt;
    if (!b) return step_result::fail("expected: toggle REF true|false");
    step_result r;
    auto* t = control<engine::toggle>(w[1], "toggle", r);
    if (!t) return r;
    t->set(*b);
    return step_result::pass();
  });
  add("key", [this](const std::vector<word>& w) {
    if (auto r = need(w, 2, "key NAME"); !r.ok) return r;
    ctx_.app().input().press(w[1].text);
    ctx_.frame(kFrame);
    return step_result::pass();
  });
  add("set", [this](const std::vector<word>& w) {
    if (auto r = need(w, 3, "set PATH VALUE"); !r.ok) return r;
    std::string error;
    auto hit = query_.field(w[1].text, &error);
    if (!hit) return step_result::fail(error);
    if (!hit->ref) return step_result::fail("the size of a list cannot be set");
    engine::value v;
    if (hit->ref->kind() == engine::field_kind::object) {
      if (!argument(w[2], v, &error)) return step_result::fail(error);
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
  add("set-text", [this](const std::vector<word>& w) {
    if (auto r = need(w, 3, "set-text REF \"TEXT\""); !r.ok) return r;
    step_result r;
    auto* o = ref(w[1], r);
    if (!o) return r;
    auto* l = scene_query::label_of(o);
    if (!l) return step_result::fail(w[1].text + " has no label");
    l->text = w[2].text;
    return step_result::pass();
  });
  add("log", [this](const std::vector<word>& w) {
    if (w.size() != 2 || w[1].text != "clear") return step_result::fail("expected: log clear");
    ctx_.app().log().clear();
    return step_result::pass();
  });
  for (const char* later : {"launch", "answer", "ads", "scoreboard", "screenshot"}) {
    add(later, [later](const std::vector<word>&) {
      return step_result::fail(std::string("not available: this build has no ") + later +
                               " support");
    });
  }
}

void step_runner::add_checking_steps() {
  add("expect", [this](const std::vector<word>& w) {
    if (w.size() < 2) return step_result::fail("expected: expect WHAT ...");
    auto it = expectations_.find(w[1].text);
    if (it == expectations_.end()) return step_result::fail("unknown check expect " + w[1].text);
    return it->second(w);
  });
}

void step_runner::add_expectations() {
  auto& e = expectations_;
  auto text_check = [this](const std::vector<word>& w, int mode) {
    if (w.size() != 4) return step_result::fail("expected: expect " + w[1].text + " REF \"TEXT\"");
    step_result r;
    auto* o = ref(w[2], r);
    if (!o) return r;
    auto t = scene_query::text_of(o);
    if (!t) return step_result::fail(w[2].text + " has no label or input field");
    const bool contains = t->find(w[3].text) != std::string::npos;
    if (mode == 0 && *t != w[3].text)
      return step_result::fail("expected text " + show(w[3].text) + ", found " + show(*t));
    if (mode == 1 && !contains)
      return step_result::fail("expected a text containing " + show(w[3].text) + ", found " +
                               show(*t));
    if (mode == 2 && contains)
      return step_result::fail("expected a text without " + show(w[3].text) + ", found " +
                               show(*t));
    return step_result::pass();
  };
  e["text"] = [=](const std::vector<word>& w) { return text_check(w, 0); };
  e["text-contains"] = [=](const std::vector<word>& w) { return text_check(w, 1); };
  e["no-text-contains"] = [=](const std::vector<word>& w) { return text_check(w, 2); };
  auto shown_check = [this](const std::vector<word>& w, bool want) {
    if (w.size() != 3) return step_result::fail("expected: expect " + w[1].text + " REF");
    step_result r;
    auto* o = ref(w[2], r);
    if (!o) return r;
    if (scene_query::shown(o) != want)
      return step_result::fail(
          w[2].text + (want ? " is hidden, expected shown" : " is shown, expected hidden"));
    return step_result::pass();
  };
  e["shown"] = [=](const std::vector<word>& w) { return shown_check(w, true); };
  e["hidden"] = [=](const std::vector<word>& w) { return shown_check(w, false); };
  e["shown-count"] = [this](const std::vector<word>& w) {
    auto n = w.size() >= 3 ? int_of(w[2]) : std::nullopt;
    if (!n) return step_result::fail("expected: expect shown-count N REF...");
    int count = 0;
    for (std::size_t i = 3; i < w.size(); ++i) {
      step_result r;
      auto* o = ref(w[i], r);
      if (!o) return r;
      count += scene_query::shown(o) ? 1 : 0;
    }
    if (count != *n)
      return step_result::fail("expected " + std::to_string(*n) + " shown, found " +
                               std::to_string(count));
    return step_result::pass();
  };
  e["sprite"] = [this](const std::vector<word>& w) {
    if (w.size() != 4) return step_result::fail("expected: expect sprite REF PATH");
    step_result r;
    auto* img = control<engine::image>(w[2], "image", r);
    if (!img) return r;
    std::string error;
    auto hit = query_.field(w[3].text, &error);
    if (!hit) return step_result::fail(error);
    if (!hit->ref || hit->ref->kind() != engine::field_kind::asset)
      return step_result::fail(w[3].text + " does not hold a sprite");
    auto want = hit->ref->get();
    engine::value found = engine::asset_id{img->sprite, img->sprite ? img->sprite->name() : ""};
    if (!(want == found))
      return step_result::fail("expected sprite " + engine::describe_value(want) + ", found " +
                               engine::describe_value(found));
    return step_result::pass();
  };
  e["interactable"] = [this](const std::vector<word>& w) {
    auto b = w.size() == 4 ? bool_of(w[3]) : std::nullopt;
    if (!b) return step_result::fail("expected: expect interactable REF true|false");
    step_result r;
    auto* btn = control<engine::button>(w[2], "button", r);
    if (!btn) return r;
    if (btn->interactable != *b)
      return step_result::fail(std::string("expected interactable ") + (*b ? "true" : "false") +
                               ", found " + (btn->interactable ? "true" : "false"));
    return step_result::pass();
  };
  e["selected"] = [this](const std::vector<word>& w) {
    auto n = w.size() == 4 ? int_of(w[3]) : std::nullopt;
    if (!n) return step_result::fail("expected: expect selected REF N");
    step_result r;
    auto* d = control<engine::dropdown>(w[2], "dropdown", r);
    if (!d) return r;
    if (d->value() != *n)
      return step_result::fail("expected entry " + std::to_string(*n) + ", found " +
                               std::to_string(d->value()));
    return step_result::pass();
  };
  e["toggle"] = [this](const std::vector<word>& w) {
    auto b = w.size() == 4 ? bool_of(w[3]) : std::nullopt;
    if (!b) return step_result::fail("expected: expect toggle REF true|false");
    step_result r;
    auto* t = control<engine::toggle>(w[2], "toggle", r);
    if (!t) return r;
    if (t->is_on != *b)
      return step_result::fail(std::string("expected the toggle ") + (*b ? "on" : "off") +
                               ", found it " + (t->is_on ? "on" : "off"));
    return step_result::pass();
  };
  e["color"] = [this](const std::vector<word>& w) {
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
    auto* o = ref(w[2], res);
    if (!o) return res;
    engine::color found;
    if (auto* img = o->get_component<engine::image>())
      found = img->color;
    else if (auto* l = o->get_component<engine::text_label>())
      found = l->color;
    else
      return step_result::fail(w[2].text + " has no image or label");
    if (!found.near(*want))
      return step_result::fail("expected colour " + color_text(*want) + ", found " +
                               color_text(found));
    return step_result::pass();
  };
  e["field"] = [this](const std::vector<word>& w) {
    if (w.size() != 4) return step_result::fail("expected: expect field PATH VALUE");
    std::string error;
    auto hit = query_.field(w[2].text, &error);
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
      if (!argument(w[3], want, &error)) return step_result::fail(error);
      if (!(want == found))
        return step_result::fail("expected " + engine::describe_value(want) + ", found " +
                                 engine::describe_value(found));
      return step_result::pass();
    }
    if (!matches_expected(found, w[3]))
      return step_result::fail("expected " + engine::describe_value(expected_value(w[3])) +
                               ", found " + engine::describe_value(found));
    return step_result::pass();
  };
  e["returns"] = [this](const std::vector<word>& w) {
    if (w.size() < 4)
      return step_result::fail("expected: expect returns component.method [ARG...] VALUE");
    std::vector<engine::value> args;
    for (std::size_t i = 3; i + 1 < w.size(); ++i) {
      engine::value v;
      std::string error;
      if (!argument(w[i], v, &error)) return step_result::fail(error);
      args.push_back(v);
    }
    engine::value result;
    auto r = call_method(w[2].text, args, &result);
    const bool want_failure = !w.back().quoted && w.back().text == "fails";
    ctx_.app().world().settle_outside_frame();
    if (!r.ok && r.reason.rfind("fails: ", 0) == 0) {
      if (want_failure) return step_result::pass();
      return step_result::fail("expected a result, the call failed: " + r.reason.substr(7));
    }
    if (!r.ok) return r;
    if (want_failure)
      return step_result::fail("expected the call to fail, it returned " +
                               engine::describe_value(result));
    if (!matches_expected(result, w.back()))
      return step_result::fail("expected " + engine::describe_value(expected_value(w.back())) +
                               ", found " + engine::describe_value(result));
    return step_result::pass();
  };
  e["pref"] = [this](const std::vector<word>& w) {
    auto n = w.size() == 4 ? int_of(w[3]) : std::nullopt;
    if (!n) return step_result::fail("expected: expect pref KEY N");
    auto& p = ctx_.app().prefs();
    if (!p.has_key(w[2].text))
      return step_result::fail("expected " + w[2].text + " = " + std::to_string(*n) +
                               ", found no such key");
    if (p.holds_text(w[2].text))
      return step_result::fail("expected " + w[2].text + " = " + std::to_string(*n) +
                               ", found the text " + show(p.get_string(w[2].text)));
    if (p.get_int(w[2].text) != *n)
      return step_result::fail("expected " + w[2].text + " = " + std::to_string(*n) + ", found " +
                               std::to_string(p.get_int(w[2].text)));
    return step_result::pass();
  };
  e["pref-text"] = [this](const std::vector<word>& w) {
    if (w.size() != 4) return step_result::fail("expected: expect pref-text KEY \"TEXT\"");
    auto& p = ctx_.app().prefs();
    if (!p.holds_text(w[2].text))
      return step_result::fail(
          "expected " + w[2].text + " = " + show(w[3].text) + ", found " +
          (p.has_key(w[2].text) ? std::to_string(p.get_int(w[2].text)) : "no such key"));
    if (p.get_string(w[2].text) != w[3].text)
      return step_result::fail("expected " + w[2].text + " = " + show(w[3].text) + ", found " +
                               show(p.get_string(w[2].text)));
    return step_result::pass();
  };
  e["no-pref"] = [this](const std::vector<word>& w) {
    if (w.size() != 3) return step_result::fail("expected: expect no-pref KEY");
    if (ctx_.app().prefs().has_key(w[2].text))
      return step_result::fail("expected no key " + w[2].text + ", found one");
    return step_result::pass();
  };
  e["pref-text-matches"] = [this](const std::vector<word>& w) {
    if (w.size() != 4) return step_result::fail("expected: expect pref-text-matches KEY \"REGEX\"");
    auto& p = ctx_.app().prefs();
    if (!p.holds_text(w[2].text))
      return step_result::fail("expected a text under " + w[2].text + ", found none");
    try {
      std::regex re(w[3].text, std::regex::ECMAScript);
      auto v = p.get_string(w[2].text);
      if (!std::regex_match(v, re))
        return step_result::fail("expected " + w[2].text + " to match " + show(w[3].text) +
                                 ", found " + show(v));
    } catch (const std::regex_error& ex) {
      return step_result::fail("bad regular expression: " + std::string(ex.what()));
    }
    return step_result::pass();
  };
  e["scene"] = [this](const std::vector<word>& w) {
    if (w.size() != 3) return step_result::fail("expected: expect scene SCENE");
    const auto& now = ctx_.app().world().active_scene_name();
    if (now != w[2].text)
      return step_result::fail("expected scene " + w[2].text + ", found " +
                               (now.empty() ? "none" : now));
    return step_result::pass();
  };
  e["fade"] = [this](const std::vector<word>& w) {
    if (w.size() != 3) return step_result::fail("expected: expect fade SCENE");
    const auto& last = ctx_.app().fader().last_accepted();
    if (!last) return step_result::fail("expected a fade to " + w[2].text + ", found none");
    if (last->scene != w[2].text)
      return step_result::fail("expected a fade to " + w[2].text + ", found one to " + last->scene);
    if (!last->color.near(engine::color::white()) || std::fabs(last->multiplier - 3.0f) > 0.0001f)
      return step_result::fail("expected white and 3.0, found " + color_text(last->color) +
                               " and " + std::to_string(last->multiplier));
    return step_result::pass();
  };
  e["time-scale"] = [this](const std::vector<word>& w) {
    auto x = w.size() == 3 ? number_of(w[2]) : std::nullopt;
    if (!x) return step_result::fail("expected: expect time-scale X");
    const double found = ctx_.app().clock().time_scale();
    if (std::fabs(found - *x) > 0.0001)
      return step_result::fail("expected time scale " + w[2].text + ", found " +
                               engine::describe_value(found));
    return step_result::pass();
  };
  auto log_check = [this](const std::vector<word>& w, auto pred, bool want_any, const char* what) {
    if (w.size() != 3)
      return step_result::fail(std::string("expected: expect ") + w[1].text + " \"TEXT\"");
    const auto& lines = ctx_.app().log().lines();
    bool any = false;
    for (auto& l : lines) any = any || pred(l, w[2].text);
    if (any != want_any) {
      std::string recent;
      for (std::size_t i = lines.size() > 5 ? lines.size() - 5 : 0; i < lines.size(); ++i)
        recent += (recent.empty() ? "" : ", ") + show(lines[i].text);
      return step_result::fail(std::string(want_any ? "expected " : "expected no ") + what + " " +
                               show(w[2].text) + "; the last lines are " +
                               (recent.empty() ? "none" : recent));
    }
    return step_result::pass();
  };
  using line = engine::logger::line;
  e["log"] = [=](const std::vector<word>& w) {
    return log_check(
        w, [](const line& l, const std::string& t) { return l.text == t; }, true, "a log line");
  };
  e["log-error"] = [=](const std::vector<word>& w) {
    return log_check(
        w, [](const line& l, const std::string& t) { return l.error && l.text == t; }, true,
        "an error line");
  };
  e["log-contains"] = [=](const std::vector<word>& w) {
    return log_check(
        w, [](const line& l, const std::string& t) { return l.text.find(t) != std::string::npos; },
        true, "a log line containing");
  };
  e["no-log-contains"] = [=](const std::vector<word>& w) {
    return log_check(
        w, [](const line& l, const std::string& t) { return l.text.find(t) != std::string::npos; },
        false, "a log line containing");
  };
  auto count_check = [this](const std::vector<word>& w, bool whole) {
    auto n = w.size() == 4 ? int_of(w[3]) : std::nullopt;
    if (!n) return step_result::fail(std::string("expected: expect ") + w[1].text + " \"TEXT\" N");
    int count = 0;
    for (auto& l : ctx_.app().log().lines())
      count += whole ? l.text == w[2].text : l.text.find(w[2].text) != std::string::npos;
    if (count != *n)
      return step_result::fail("expected " + std::to_string(*n) + " lines " +
                               (whole ? "equal to " : "containing ") + show(w[2].text) +
                               ", found " + std::to_string(count));
    return step_result::pass();
  };
  e["log-count"] = [=](const std::vector<word>& w) { return count_check(w, true); };
  e["log-contains-count"] = [=](const std::vector<word>& w) { return count_check(w, false); };
  auto sources =
      [this](
          std::string* error) -> std::pair<engine::component*, std::vector<engine::audio_source*>> {
    auto* sm = sound_manager(error);
    if (!sm) return {nullptr, {}};
    return {sm, sm->object().get_components<engine::audio_source>()};
  };
  auto effect_clip = [this](engine::component* sm, int n,
                            std::string* error) -> std::shared_ptr<const void> {
    engine::field_list f;
    sm->describe(f);
    auto clips = f.take("sound_clip");
    auto el = clips ? clips->element(static_cast<std::size_t>(n)) : nullptr;
    if (!el) {
      *error = "sound_manager has no effect " + std::to_string(n);
      return nullptr;
    }
    return std::get<engine::asset_id>(el->get()).ptr;
  };
  e["sound"] = [=](const std::vector<word>& w) {
    auto n = w.size() == 3 ? int_of(w[2]) : std::nullopt;
    if (!n) return step_result::fail("expected: expect sound N");
    std::string error;
    auto [sm, src] = sources(&error);
    if (!sm) return step_result::fail(error);
    if (src.size() < 2) return step_result::fail("sound_manager has no effects source");
    auto want = effect_clip(sm, *n, &error);
    if (!want) return step_result::fail(error);
    if (src[1]->clip != want)
      return step_result::fail("expected effect " + std::to_string(*n) +
                               " on the effects source, found " +
                               (src[1]->clip ? src[1]->clip->name() : std::string("no clip")));
    return step_result::pass();
  };
  e["sound-count"] = [=](const std::vector<word>& w) {
    auto n = w.size() == 4 ? int_of(w[2]) : std::nullopt;
    auto count = w.size() == 4 ? int_of(w[3]) : std::nullopt;
    if (!n || !count) return step_result::fail("expected: expect sound-count N COUNT");
    std::string error;
    auto [sm, src] = sources(&error);
    if (!sm) return step_result::fail(error);
    if (src.size() < 2) return step_result::fail("sound_manager has no effects source");
    auto want = effect_clip(sm, *n, &error);
    if (!want) return step_result::fail(error);
    int found = src[1]->start_count(static_cast<const engine::audio_clip*>(want.get()));
    if (found != *count)
      return step_result::fail("expected effect " + std::to_string(*n) + " started " +
                               std::to_string(*count) + " times, found " + std::to_string(found));
    return step_result::pass();
  };
  e["music"] = [=](const std::vector<word>& w) {
    if (w.size() != 3 || (w[2].text != "playing" && w[2].text != "stopped"))
      return step_result::fail("expected: expect music playing|stopped");
    std::string error;
    auto [sm, src] = sources(&error);
    if (!sm) return step_result::fail(error);
    if (src.empty()) return step_result::fail("sound_manager has no music source");
    const bool want = w[2].text == "playing";
    if (src[0]->is_playing() != want)
      return step_result::fail(std::string("expected music ") + w[2].text + ", found it " +
                               (src[0]->is_playing() ? "playing" : "stopped"));
    return step_result::pass();
  };
  e["http-request"] = [this](const std::vector<word>& w) {
    if (w.size() != 3) return step_result::fail("expected: expect http-request \"TARGET\"");
    auto found = ctx_.http().last_target();
    if (found != w[2].text)
      return step_result::fail("expected the last request " + show(w[2].text) + ", found " +
                               (found.empty() ? std::string("none") : show(found)));
    return step_result::pass();
  };
  e["browser"] = [this](const std::vector<word>& w) {
    if (w.size() != 3) return step_result::fail("expected: expect browser \"URL\"");
    auto& urls = ctx_.platform().opened_urls;
    if (urls.empty())
      return step_result::fail("expected the browser at " + show(w[2].text) + ", it never opened");
    if (urls.back() != w[2].text)
      return step_result::fail("expected the browser at " + show(w[2].text) + ", found " +
                               show(urls.back()));
    return step_result::pass();
  };
  e["share"] = [this](const std::vector<word>& w) {
    if (w.size() != 5)
      return step_result::fail("expected: expect share \"FILE\" \"SUBJECT\" \"TEXT\"");
    auto& shares = ctx_.platform().shares;
    if (shares.empty()) return step_result::fail("expected a share request, found none");
    auto& s = shares.back();
    auto file = s.file.filename().string();
    if (file != w[2].text || s.subject != w[3].text || s.text != w[4].text)
      return step_result::fail("expected share " + show(w[2].text) + " " + show(w[3].text) + " " +
                               show(w[4].text) + ", found " + show(file) + " " + show(s.subject) +
                               " " + show(s.text));
    return step_result::pass();
  };
  e["quit"] = [this](const std::vector<word>& w) {
    if (w.size() != 2) return step_result::fail("expected: expect quit");
    if (!ctx_.platform().quit)
      return step_result::fail("expected the app to quit, it did not ask to");
    return step_result::pass();
  };
  for (const char* later : {"ads-id", "ads", "scoreboard"}) {
    e[later] = [later](const std::vector<word>&) {
      return step_result::fail(std::string("not available: this build has no support for expect ") +
                               later);
    };
  }
}

}  // namespace scenario
