#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/field_ref.h"
#include "engine/core/value.h"

// Names a plain (non-component) class that scenarios can make and call, once, as SC_COMPONENT does
// for components. Leaves the class body public.
#define SC_PLAIN_CLASS(T)                    \
 public:                                     \
  static constexpr const char* type_name() { \
    return #T;                               \
  }

namespace engine {

class component;
class logger;

// Raised when a handler is called by name with arguments that do not fit it.
class invoke_error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A method callable by name: on `self` (already cast to its class) with loosely typed arguments.
struct method_info {
  std::size_t arity = 0;
  std::function<value(void* self, std::span<const value> args)> call;
};

struct static_method_info {
  std::size_t arity = 0;
  std::function<value(std::span<const value> args)> call;
};

// What the engine knows of one class by its name: its public handlers (for button bindings, calls
// scheduled by name and the scenario runner), its static methods, how to find its live instance
// when it is a singleton, and how to make one when it is a plain class.
struct class_info {
  std::string name;
  const std::type_info* type = nullptr;
  bool is_component = false;
  std::map<std::string, method_info, std::less<>> methods;
  std::map<std::string, static_method_info, std::less<>> static_methods;
  std::function<void*(component*)> cast;              // components: component* -> T*
  std::function<component*()> instance;               // singletons: the live Instance
  std::function<std::shared_ptr<void>()> make_plain;  // plain classes: a new instance
  std::function<void(void*, field_list&)> describe;   // plain classes: their fields
};

namespace detail {

// "engine::input_field" rather than the compiler's mangled name, for messages.
std::string readable_type(const std::type_info& type);

template <class P>
P convert_arg(const value& v, std::size_t index) {
  using U = std::remove_cvref_t<P>;
  auto fail = [&](const char* want) -> invoke_error {
    return invoke_error("argument " + std::to_string(index + 1) + " should be " + want +
                        ", found " + describe_value(v));
  };
  if constexpr (std::is_same_v<U, bool>) {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    throw fail("a boolean");
  } else if constexpr (std::is_integral_v<U>) {
    if (auto* i = std::get_if<long long>(&v)) return static_cast<U>(*i);
    if (auto* d = std::get_if<double>(&v);
        d && *d == static_cast<double>(static_cast<long long>(*d)))
      return static_cast<U>(*d);
    throw fail("a whole number");
  } else if constexpr (std::is_floating_point_v<U>) {
    if (is_number(v)) return static_cast<U>(as_double(v));
    throw fail("a number");
  } else if constexpr (std::is_same_v<U, std::string>) {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    throw fail("a text");
  } else if constexpr (std::is_same_v<U, game_object*>) {
    if (auto* o = std::get_if<game_object*>(&v)) return *o;
    throw fail("an object");
  } else if constexpr (std::is_pointer_v<U>) {
    using C = std::remove_pointer_t<U>;
    auto* o = std::get_if<game_object*>(&v);
    if (!o || !*o) throw fail("an object");
    auto* c = dynamic_cast<C*>(
        find_component_matching(*o, [](component* x) { return dynamic_cast<C*>(x) != nullptr; }));
    if (!c) throw fail(("an object with a " + readable_type(typeid(C))).c_str());
    return c;
  } else {
    static_assert(sizeof(U) == 0, "unsupported handler argument type");
  }
}

template <class R>
value to_value(R&& r) {
  using U = std::remove_cvref_t<R>;
  if constexpr (std::is_same_v<U, bool>)
    return r;
  else if constexpr (std::is_integral_v<U>)
    return static_cast<long long>(r);
  else if constexpr (std::is_floating_point_v<U>)
    return static_cast<double>(r);
  else if constexpr (std::is_same_v<U, std::string>)
    return std::string(r);
  else
    static_assert(sizeof(U) == 0, "unsupported handler result type");
}

template <class F, class... A, std::size_t... I>
value apply_args(F&& f, std::span<const value> args, std::index_sequence<I...>) {
  using R = std::invoke_result_t<F, A...>;
  if constexpr (std::is_void_v<R>) {
    f(convert_arg<A>(args[I], I)...);
    return {};
  } else {
    return to_value(f(convert_arg<A>(args[I], I)...));
  }
}

inline void check_arity(std::span<const value> args, std::size_t want) {
  if (args.size() != want)
    throw invoke_error("takes " + std::to_string(want) + " argument(s), given " +
                       std::to_string(args.size()));
}

}  // namespace detail

// Fills a class_info for T from member and static function pointers.
template <class T>
class class_builder {
 public:
  explicit class_builder(class_info& info) : info_(info) {}

  template <class R, class... A>
  class_builder& method(const std::string& name, R (T::*fn)(A...)) {
    return add_method<R, A...>(name, fn);
  }
  template <class R, class... A>
  class_builder& method(const std::string& name, R (T::*fn)(A...) const) {
    return add_method<R, A...>(name, fn);
  }
  template <class R, class... A>
  class_builder& static_method(const std::string& name, R (*fn)(A...)) {
    info_.static_methods[name] = {sizeof...(A), [fn](std::span<const value> args) {
                                    detail::check_arity(args, sizeof...(A));
                                    auto call = [&](A... a) { return fn(a...); };
                                    return detail::apply_args<decltype(call)&, A...>(
                                        call, args, std::index_sequence_for<A...>{});
                                  }};
    return *this;
  }
  // A singleton: how to reach its live instance.
  class_builder& instance(std::function<T*()> get) {
    info_.instance = [get] { return static_cast<component*>(get()); };
    return *this;
  }

 private:
  template <class R, class... A, class F>
  class_builder& add_method(const std::string& name, F fn) {
    info_.methods[name] = {sizeof...(A), [fn](void* self, std::span<const value> args) {
                             detail::check_arity(args, sizeof...(A));
                             auto call = [&](A... a) { return (static_cast<T*>(self)->*fn)(a...); };
                             return detail::apply_args<decltype(call)&, A...>(
                                 call, args, std::index_sequence_for<A...>{});
                           }};
    return *this;
  }

  class_info& info_;
};

// Every class the engine can reach by name. Filled once at start-up by explicit registration
// functions (no static initialisers, which static libraries would drop).
class class_registry {
 public:
  // Registers a component class under the name its SC_COMPONENT gives it.
  template <class T>
  class_builder<T> add_component() {
    const std::string name = T::type_name();
    auto& info = claim(name);
    info.name = name;
    info.type = &typeid(T);
    info.is_component = true;
    info.cast = [](component* c) -> void* { return dynamic_cast<T*>(c); };
    return class_builder<T>(info);
  }

  // Registers a plain class under the name its SC_PLAIN_CLASS gives it.
  template <class T>
  class_builder<T> add_plain() {
    const std::string name = T::type_name();
    auto& info = claim(name);
    info.name = name;
    info.type = &typeid(T);
    info.make_plain = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
    if constexpr (describable<T>)
      info.describe = [](void* self, field_list& f) { static_cast<T*>(self)->describe(f); };
    return class_builder<T>(info);
  }

  const class_info* find(std::string_view name) const;
  const class_info* find(const std::type_info& type) const;

  // Mistakes found while the game installs its classes and builds its scenes: a name registered
  // twice, a control bound to a handler that its class does not have. Each is logged when found;
  // the install test expects none.
  void report(std::string problem);
  // The log problems are also written to (the app's); none keeps them in problems() only.
  void set_log(logger* log) { log_ = log; }
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  // The entry for a new class; a name taken already is refused (the first keeps it) and its
  // registration goes to a throwaway entry.
  class_info& claim(const std::string& name);

  std::map<std::string, class_info, std::less<>> classes_;
  class_info refused_;
  std::vector<std::string> problems_;
  logger* log_ = nullptr;
};

}  // namespace engine
