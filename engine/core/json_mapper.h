#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/field_ref.h"

namespace engine {

// Maps a record to and from compact JSON, member by member by name: a record with one field
// `arr` holding {2, 0, 3, 1} reads and writes as {"arr":[2,0,3,1]}. Members missing from the text
// keep their values; members of the wrong type make the whole read fail.
class json_mapper {
 public:
  template <describable T>
  static std::string to_json(T& record) {
    auto ref = make_field_ref(record);
    return to_tree(*ref).dump();
  }

  template <describable T>
  static bool from_json(const std::string& text, T& out, std::string* error = nullptr) {
    nlohmann::json tree = nlohmann::json::parse(text, nullptr, false);
    if (tree.is_discarded()) {
      if (error) *error = "not JSON";
      return false;
    }
    T fresh = out;
    auto ref = make_field_ref(fresh);
    if (!from_tree(tree, *ref, error)) return false;
    out = std::move(fresh);
    return true;
  }

  static nlohmann::json to_tree(field_ref& ref);
  static bool from_tree(const nlohmann::json& tree, field_ref& ref, std::string* error);
};

}  // namespace engine
