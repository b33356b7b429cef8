#pragma once

#include <string>

#include "app/scenario/step_result.h"
#include "engine/core/geometry.h"
#include "engine/core/value.h"

namespace scenario {

// How checks show and compare values: texts exactly (quoted in reasons), numbers within 0.0001,
// colours within 0.01 a channel, engine values by kind.
std::string reason_text(const std::string& v);
std::string reason_text(long long v);
std::string reason_text(int v);
std::string reason_text(double v);
std::string reason_text(bool v);
std::string reason_text(const engine::value& v);
std::string reason_text(const engine::color& v);

bool same(const std::string& a, const std::string& b);
bool same(long long a, long long b);
bool same(int a, int b);
bool same(double a, double b);
bool same(bool a, bool b);
bool same(const engine::value& a, const engine::value& b);
bool same(const engine::color& a, const engine::color& b);

// The one comparison of the checks: passes when found is the same as want, otherwise fails with
// "expected WHAT WANT, found FOUND" (WHAT may be empty).
template <class T>
step_result expect_equal(const std::string& what, const T& want, const T& found) {
  if (same(want, found)) return step_result::pass();
  return step_result::fail("expected " + (what.empty() ? std::string() : what + " ") +
                           reason_text(want) + ", found " + reason_text(found));
}

}  // namespace scenario
