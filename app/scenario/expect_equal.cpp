/*
 * Two overload sets that the expect_equal template picks from by the type it compares: same
 * decides the outcome, and reason_text puts both sides into words once they differ.
 */
#include "app/scenario/expect_equal.h"

#include <cmath>
#include <cstdio>

#include "app/scenario/scenario_words.h"

namespace scenario {

std::string reason_text(const std::string& v) {
  return in_quotes(v);
}
std::string reason_text(long long v) {
  return std::to_string(v);
}
std::string reason_text(int v) {
  return std::to_string(v);
}
std::string reason_text(double v) {
  return engine::describe_value(v);
}
std::string reason_text(bool v) {
  return v ? "true" : "false";
}
std::string reason_text(const engine::value& v) {
  return engine::describe_value(v);
}
// Three significant digits show 0.12345 as 0.123, finer than the tolerance same allows a channel.
std::string reason_text(const engine::color& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.3g, %.3g, %.3g, %.3g)", v.r, v.g, v.b, v.a);
  return buf;
}

bool same(const std::string& a, const std::string& b) {
  return a == b;
}
bool same(long long a, long long b) {
  return a == b;
}
bool same(int a, int b) {
  return a == b;
}
// Absorbs rounding from computed values: 1.00005 matches 1, while 1.0002 does not.
bool same(double a, double b) {
  return std::fabs(a - b) <= 0.0001;
}
bool same(bool a, bool b) {
  return a == b;
}
bool same(const engine::value& a, const engine::value& b) {
  return engine::values_equal(a, b);
}
bool same(const engine::color& a, const engine::color& b) {
  return a.near(b);
}

}  // namespace scenario
