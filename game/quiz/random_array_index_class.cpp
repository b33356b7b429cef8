#include "game/quiz/random_array_index_class.h"

#include <utility>

#include "engine/app/app.h"

RandomArrayIndexClass::RandomArrayIndexClass(int size) {
  arr.resize(static_cast<std::size_t>(size > 0 ? size : 0));
  for (int i = 0; i < size; ++i) arr[static_cast<std::size_t>(i)] = i;
  // Not Fisher-Yates: every position swaps with one drawn from the whole array, and the stored
  // permutations follow the distribution this gives.
  for (int i = 0; i < size; ++i) {
    const int j = engine::rand_range(0, size);
    std::swap(arr[static_cast<std::size_t>(i)], arr[static_cast<std::size_t>(j)]);
  }
}
