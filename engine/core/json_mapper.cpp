/*
 * Converts between field views and JSON trees by recursion on the kind of the view. to_tree
 * collects values from the views; from_tree follows the same shape, writes into the fields and
 * gives up at the first mismatch. Fields written before a mismatch stay changed, so from_json runs
 * it on a copy and assigns that only on success.
 */
#include "engine/core/json_mapper.h"

#include <climits>
#include <cstdint>

namespace engine {

nlohmann::json json_mapper::to_tree(field_ref& ref) {
  switch (ref.kind()) {
    case field_kind::scalar: {
      auto v = ref.get();
      if (auto* b = std::get_if<bool>(&v)) return *b;
      if (auto* i = std::get_if<long long>(&v)) return *i;
      if (auto* d = std::get_if<double>(&v)) return *d;
      if (auto* s = std::get_if<std::string>(&v)) return *s;
      return nullptr;
    }
    case field_kind::list: {
      auto out = nlohmann::json::array();
      for (std::size_t i = 0; i < ref.size(); ++i) out.push_back(to_tree(*ref.element(i)));
      return out;
    }
    case field_kind::record: {
      auto out = nlohmann::json::object();
      field_list members;
      ref.members(members);
      for (std::size_t i = 0; i < members.count(); ++i) {
        auto [name, m] = members.take_at(i);
        // Left out rather than written as null; from_tree skips the same kinds.
        if (m->kind() == field_kind::object || m->kind() == field_kind::asset) continue;
        out[name] = to_tree(*m);
      }
      return out;
    }
    case field_kind::object:
    case field_kind::asset:
      return nullptr;
  }
  return nullptr;
}

bool json_mapper::from_tree(const nlohmann::json& tree, field_ref& ref, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  switch (ref.kind()) {
    case field_kind::scalar: {
      // is_number_integer() also holds for unsigned numbers, so those above LLONG_MAX must be
      // caught before it, or 9223372036854775808 would turn negative as a long long.
      value v;
      if (tree.is_boolean())
        v = tree.get<bool>();
      else if (tree.is_number_unsigned() &&
               tree.get<std::uint64_t>() > static_cast<std::uint64_t>(LLONG_MAX))
        return fail("a number too large for any member: " + tree.dump());
      else if (tree.is_number_integer())
        v = tree.get<long long>();
      else if (tree.is_number_float())
        v = tree.get<double>();
      else if (tree.is_string())
        v = tree.get<std::string>();
      else
        return fail("a value of the wrong kind: " + tree.dump());
      // The JSON type picks the value, but the field decides whether it fits: 300 is a good
      // integer, yet an unsigned char member refuses it.
      if (!ref.set(v)) return fail("a value of the wrong kind: " + tree.dump());
      return true;
    }
    case field_kind::list: {
      if (!tree.is_array()) return fail("expected an array, found " + tree.dump());
      ref.resize(tree.size());
      // Only a std::vector follows the resize. Three items for a std::array of four fail here.
      if (ref.size() != tree.size())
        return fail("expected " + std::to_string(ref.size()) + " elements");
      for (std::size_t i = 0; i < tree.size(); ++i)
        if (!from_tree(tree[i], *ref.element(i), error)) return false;
      return true;
    }
    case field_kind::record: {
      if (!tree.is_object()) return fail("expected an object, found " + tree.dump());
      field_list members;
      ref.members(members);
      // Walks the fields, not the tree, so JSON keys without a field are ignored.
      for (std::size_t i = 0; i < members.count(); ++i) {
        auto [name, m] = members.take_at(i);
        auto it = tree.find(name);
        if (it == tree.end() || m->kind() == field_kind::object || m->kind() == field_kind::asset)
          continue;
        if (!from_tree(*it, *m, error)) {
          // Each record level puts its member name in front, so a bad x inside offset_min reads
          // "offset_min: x: ...".
          if (error) *error = name + ": " + *error;
          return false;
        }
      }
      return true;
    }
    // Reached for pointers or assets held in a list: to_tree wrote them as null, and the slots
    // keep what they hold.
    default:
      return true;
  }
}

}  // namespace engine
