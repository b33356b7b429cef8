#pragma once

#include <string>

#include "engine/core/component.h"

#include "engine/fwd.h"

// The single-question form of the authoring scene: an author types one question, presses Left
// Shift, and the form turns its fields into one bank entry line, adds it to the text it collects
// and clears itself; Escape writes the collected text to the log.
class input_sample : public engine::component {
 public:
  SC_COMPONENT(input_sample)
  void describe(engine::field_list& f) override;
  static void register_class(engine::app& a);

  engine::input_field* question = nullptr;
  engine::input_field* op1 = nullptr;
  engine::input_field* op2 = nullptr;
  engine::input_field* op3 = nullptr;
  engine::input_field* op4 = nullptr;
  engine::input_field* img = nullptr;
  engine::input_field* ans = nullptr;
  engine::toggle* is_private = nullptr;

  // The entry line for the given texts, as it is added to the collected text.
  static std::string entry_line(const std::string& q, const std::string& o1, const std::string& o2,
                                const std::string& o3, const std::string& o4, const std::string& a,
                                const std::string& image);

 protected:
  void update() override;
  bool wants_update() const override { return true; }

 private:
  std::string data;
};
