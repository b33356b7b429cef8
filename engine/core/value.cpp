#include "engine/core/value.h"

#include <cmath>
#include <sstream>

#include "engine/core/game_object.h"

namespace engine {

std::string describe_value(const value& v) {
  struct visitor {
    std::string operator()(std::monostate) const { return "nothing"; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(long long i) const { return std::to_string(i); }
    std::string operator()(double d) const {
      std::ostringstream out;
      out << d;
      return out.str();
    }
    std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    std::string operator()(game_object* o) const {
      return o ? "object \"" + o->name() + "\"" : "no object";
    }
    std::string operator()(const asset_id& a) const {
      return a.ptr ? "asset \"" + a.name + "\"" : "no asset";
    }
  };
  return std::visit(visitor{}, v);
}

bool values_equal(const value& a, const value& b) {
  if (is_number(a) && is_number(b)) return std::fabs(as_double(a) - as_double(b)) <= 0.0001;
  if (std::holds_alternative<bool>(a) && is_number(b)) return as_double(a) == as_double(b);
  if (is_number(a) && std::holds_alternative<bool>(b)) return as_double(a) == as_double(b);
  return a == b;
}

}  // namespace engine
