// The JSON mapper on the game's records and on one record with every kind of member: a text it
// reads writes back as JSON that reads again to the same record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/json_mapper.h"
#include "game/online/web_data.h"
#include "game/quiz/question.h"
#include "game/quiz/random_array_index_class.h"

namespace {

// Every kind of member a record can have: scalars of each type, a fixed array, lists of records
// and of shared records, a list of lists.
struct every_kind {
  bool flag = false;
  int whole = 0;
  std::int64_t wide = 0;
  float single = 0;
  double real = 0;
  std::string text;
  std::array<std::string, 2> pair;
  std::vector<RandomArrayIndexClass> orders;
  std::vector<std::shared_ptr<Question>> questions;
  std::vector<std::vector<int>> grid;

  void describe(engine::field_list& f) {
    f.add("flag", flag);
    f.add("whole", whole);
    f.add("wide", wide);
    f.add("single", single);
    f.add("real", real);
    f.add("text", text);
    f.add("pair", pair);
    f.add("orders", orders);
    f.add("questions", questions);
    f.add("grid", grid);
  }
};

template <class T>
void round_trip(const std::string& text) {
  T record;
  std::string error;
  if (!engine::json_mapper::from_json(text, record, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return;
  }
  const std::string written = engine::json_mapper::to_json(record);
  T again;
  if (!engine::json_mapper::from_json(written, again, &error)) std::abort();
  if (engine::json_mapper::to_json(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  round_trip<RandomArrayIndexClass>(text);
  round_trip<WebData>(text);
  round_trip<Question>(text);
  round_trip<every_kind>(text);
  return 0;
}
