#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/field_ref.h"

// A permutation of bank positions, made once per installation and stored as {"arr":[...]}: it fixes
// which questions each of the numbered levels 1 to 9 holds on this device.
class RandomArrayIndexClass {
 public:
  RandomArrayIndexClass() = default;  // for the JSON mapper
  // Positions 0 to size - 1, each swapped with a position drawn from the whole array.
  explicit RandomArrayIndexClass(int size);

  std::vector<std::int32_t> arr;

  void describe(engine::field_list& f) { f.add("arr", arr); }
};
