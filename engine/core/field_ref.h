#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/value.h"

namespace engine {

class component;
class game_object;
class field_list;

// The object and asset kinds point at things outside the record; json_mapper neither writes nor
// reads them.
enum class field_kind { scalar, object, list, record, asset };

// A type-erased view of one field of a component or record. The scenario runner reads and writes
// fields through it, and the JSON mapper walks records with it.
class field_ref {
 public:
  virtual ~field_ref() = default;
  virtual field_kind kind() const = 0;
  // Scalars, objects and assets: the current value.
  virtual value get() const { return {}; }
  // Scalars and objects: writes the value; false when it does not fit the field's type.
  virtual bool set(const value&) { return false; }
  // Lists.
  virtual std::size_t size() const { return 0; }
  // Null for a view that is not a list and for an index past the end; the caller owns the view it
  // gets.
  virtual std::unique_ptr<field_ref> element(std::size_t) { return nullptr; }
  virtual void resize(std::size_t) {}
  // Records.
  virtual void members(field_list&) {}
};

// The fields of one component or record, by name, in declaration order.
class field_list {
 public:
  template <class T>
  void add(std::string name, T& ref);

  std::unique_ptr<field_ref> take(std::string_view name);
  std::vector<std::string> names() const;
  std::size_t count() const { return entries_.size(); }
  // Moves the name out along with the view, so take an index only once and do not rely on take()
  // or names() for it afterwards. Nothing checks i, which must be below count().
  std::pair<std::string, std::unique_ptr<field_ref>> take_at(std::size_t i) {
    return std::move(entries_[i]);
  }

 private:
  // Kept in the order of the add() calls. Names are not checked for duplicates; take() stops at
  // the first match.
  std::vector<std::pair<std::string, std::unique_ptr<field_ref>>> entries_;
};

// Records that describe their fields: `void describe(engine::field_list&)`.
template <class T>
concept describable = requires(T& t, field_list& f) {
  t.describe(f);
};

template <class T>
struct is_std_vector : std::false_type {};
template <class T, class A>
struct is_std_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_std_array : std::false_type {};
template <class T, std::size_t N>
struct is_std_array<std::array<T, N>> : std::true_type {};
template <class T>
struct is_shared_ptr : std::false_type {};
template <class T>
struct is_shared_ptr<std::shared_ptr<T>> : std::true_type {};

game_object* owner_of(component* c);
// The first component of the object for which `is_wanted` holds.
component* find_component_matching(game_object* o, bool (*is_wanted)(component*));
// The name an asset field shows: every asset class has name(); the field's owner, which includes
// the asset's header, instantiates this, so core names no asset class.
template <class A>
std::string asset_name(const A* a) {
  return a ? a->name() : std::string();
}

// Declared ahead of the views because list_ref::element calls it for its items, which is how a
// vector of records or of vectors resolves level by level.
template <class T>
std::unique_ptr<field_ref> make_field_ref(T& ref);

namespace detail {

// A bool, number or string. Both get and set test for bool before the integral types, because bool
// counts as integral and would otherwise be read as a long long.
template <class T>
class scalar_ref final : public field_ref {
 public:
  explicit scalar_ref(T& r) : r_(r) {}
  field_kind kind() const override { return field_kind::scalar; }
  value get() const override {
    if constexpr (std::is_same_v<T, bool>)
      return r_;
    else if constexpr (std::is_integral_v<T>)
      return static_cast<long long>(r_);
    else if constexpr (std::is_floating_point_v<T>)
      return static_cast<double>(r_);
    else
      return std::string(r_);
  }
  bool set(const value& v) override {
    if constexpr (std::is_same_v<T, bool>) {
      if (auto* b = std::get_if<bool>(&v)) return r_ = *b, true;
      return false;
    } else if constexpr (std::is_integral_v<T>) {
      // A number the member cannot hold is refused rather than cut down to another one.
      if (auto* i = std::get_if<long long>(&v); i && std::in_range<T>(*i))
        return r_ = static_cast<T>(*i), true;
      // A value holding a double ends here too, even 3.0: an integer member accepts only a long
      // long.
      return false;
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!is_number(v)) return false;
      const double d = as_double(v);
      // Stops a finite double from overflowing a narrower member: 1e39 is refused for a float,
      // whose largest value is about 3.4e38. Infinity is refused as well.
      if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) return false;
      r_ = static_cast<T>(d);
      return true;
    } else {
      if (auto* s = std::get_if<std::string>(&v)) return r_ = *s, true;
      return false;
    }
  }

 private:
  T& r_;
};

// A pointer to a component or an object: reads as the object.
template <class P>
class pointer_ref final : public field_ref {
 public:
  explicit pointer_ref(P*& r) : r_(r) {}
  field_kind kind() const override { return field_kind::object; }
  value get() const override {
    if constexpr (std::is_same_v<P, game_object>)
      return r_;
    else
      return r_ ? owner_of(r_) : static_cast<game_object*>(nullptr);
  }
  // Takes an object and, for a component pointer, stores that object's first component of type P.
  // A null object clears the pointer; an object without such a component gives false and leaves
  // the pointer as it was.
  bool set(const value& v) override {
    auto* o = std::get_if<game_object*>(&v);
    if (!o) return false;
    if constexpr (std::is_same_v<P, game_object>) {
      r_ = *o;
    } else {
      if (!*o) return r_ = nullptr, true;
      // The lambda captures nothing, which lets it convert to the plain function pointer. The
      // search returns a component*, hence the second cast.
      auto* c = dynamic_cast<P*>(
          find_component_matching(*o, [](component* x) { return dynamic_cast<P*>(x) != nullptr; }));
      if (!c) return false;
      r_ = c;
    }
    return true;
  }

 private:
  P*& r_;
};

template <class A>
class asset_ref final : public field_ref {
 public:
  explicit asset_ref(std::shared_ptr<A>& r) : r_(r) {}
  field_kind kind() const override { return field_kind::asset; }
  // The name is empty when no asset is set. There is no set() here, so the base class refuses
  // writes.
  value get() const override { return asset_id{r_, r_ ? asset_name(r_.get()) : std::string()}; }

 private:
  std::shared_ptr<A>& r_;
};

template <class C>
class list_ref final : public field_ref {
 public:
  explicit list_ref(C& r) : r_(r) {}
  field_kind kind() const override { return field_kind::list; }
  std::size_t size() const override { return r_.size(); }
  std::unique_ptr<field_ref> element(std::size_t i) override {
    if (i >= r_.size()) return nullptr;
    return make_field_ref(r_[i]);
  }
  // A std::array keeps its length, so callers must compare size() afterwards. Growing a vector may
  // move its items, which leaves element views taken earlier dangling.
  void resize(std::size_t n) override {
    if constexpr (is_std_vector<C>::value) r_.resize(n);
  }

 private:
  C& r_;
};

template <class R>
class record_ref final : public field_ref {
 public:
  explicit record_ref(R& r) : r_(r) {}
  field_kind kind() const override { return field_kind::record; }
  void members(field_list& f) override { r_.describe(f); }

 private:
  R& r_;
};

template <class R>
class shared_record_ref final : public field_ref {
 public:
  explicit shared_record_ref(std::shared_ptr<R>& r) : r_(r) {}
  field_kind kind() const override { return field_kind::record; }
  void members(field_list& f) override {
    // The member views need a record to refer to, so a null pointer gets a default-constructed
    // one. This happens on reading too: json_mapper::to_tree fills in a null record while writing
    // it out.
    if (!r_) r_ = std::make_shared<R>();
    r_->describe(f);
  }

 private:
  std::shared_ptr<R>& r_;
};

}  // namespace detail

template <class T>
std::unique_ptr<field_ref> make_field_ref(T& ref) {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_arithmetic_v<U> || std::is_same_v<U, std::string>) {
    return std::make_unique<detail::scalar_ref<U>>(const_cast<U&>(ref));
  } else if constexpr (std::is_pointer_v<U>) {
    using P = std::remove_pointer_t<U>;
    static_assert(std::is_base_of_v<component, P> || std::is_same_v<P, game_object>,
                  "only pointers to components and objects can be reflected");
    return std::make_unique<detail::pointer_ref<P>>(ref);
  } else if constexpr (is_std_vector<U>::value || is_std_array<U>::value) {
    return std::make_unique<detail::list_ref<U>>(ref);
  } else if constexpr (is_shared_ptr<U>::value) {
    using E = typename U::element_type;
    // A shared_ptr to a describable type is walked as a record; any other is treated as an asset
    // and needs a matching asset_name overload.
    if constexpr (describable<E>)
      return std::make_unique<detail::shared_record_ref<E>>(ref);
    else
      return std::make_unique<detail::asset_ref<E>>(ref);
  } else {
    static_assert(describable<U>, "give the record a describe(engine::field_list&) member");
    return std::make_unique<detail::record_ref<U>>(const_cast<U&>(ref));
  }
}

template <class T>
void field_list::add(std::string name, T& ref) {
  entries_.emplace_back(std::move(name), make_field_ref(ref));
}

}  // namespace engine
