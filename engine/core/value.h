#pragma once

#include <memory>
#include <string>
#include <variant>

namespace engine {

class game_object;

// Identity of a loaded asset (a sprite or an audio clip), compared by pointer.
struct asset_id {
  std::shared_ptr<const void> ptr;
  std::string name;
  bool operator==(const asset_id& other) const { return ptr == other.ptr; }
};

// A loosely typed value: what a binding passes to a handler, what a scenario step writes into a
// field, and what a reflected field or method gives back.
using value =
    std::variant<std::monostate, bool, long long, double, std::string, game_object*, asset_id>;

// Short human-readable form, used in failure messages.
std::string describe_value(const value& v);

// Numbers compare numerically (within 0.0001), texts exactly, objects by identity.
bool values_equal(const value& a, const value& b);

inline bool is_number(const value& v) {
  return std::holds_alternative<long long>(v) || std::holds_alternative<double>(v);
}
inline double as_double(const value& v) {
  if (auto* i = std::get_if<long long>(&v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
  return 0.0;
}

}  // namespace engine
