#include "app/scenario/step_kit.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "app/scenario/game_hooks.h"
#include "engine/core/class_registry.h"
#include "engine/net/web_client.h"

namespace scenario {

engine::game_object* step_kit::ref(const word& w, step_result& r) const {
  std::string error;
  auto* o = query_.object(w.text, &error);
  if (!o) r = step_result::fail(error);
  return o;
}

bool step_kit::argument(const word& w, engine::value& out, std::string* error) const {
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

step_result step_kit::call_method(const std::string& target, std::span<const engine::value> args,
                                  engine::value* result) {
  auto dot = target.find('.');
  if (dot == std::string::npos)
    return step_result::fail("expected component.method, found " + target);
  auto cls = target.substr(0, dot), method = target.substr(dot + 1);
  const auto* info = app().classes().find(cls);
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
    return step_result::fail("fails: " + std::string(e.what()));
  }
  return step_result::fail(cls + " has no public method " + method);
}

step_result step_kit::wait(double seconds) {
  if (seconds < 0) return step_result::fail("a wait cannot be negative");
  // Whole frames of 1/60 s, then one shorter frame for what is left.
  const auto whole = static_cast<long long>(std::floor(seconds / frame_length + 1e-9));
  for (long long i = 0; i < whole; ++i) ctx_.frame(frame_length);
  const double rest = seconds - static_cast<double>(whole) * frame_length;
  if (rest > 1e-9) ctx_.frame(rest);
  return step_result::pass();
}

step_result step_kit::settle() {
  auto& a = app();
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

}  // namespace scenario
