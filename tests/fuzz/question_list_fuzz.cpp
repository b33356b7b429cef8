// The converter's question list: any text, line by line as the converter reads test.txt. Every
// sixth line that is not blank completes a block; a block's right answer carries no star.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "tools/authoring/question_list.h"
#include "tools/authoring/readfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  question_list list;
  std::istringstream in(text);
  long long filled = 0, blocks = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!readfile::is_empty_line(line)) ++filled;
    const auto b = list.add_line(line);
    if (!b) continue;
    ++blocks;
    if (b->answer.find('*') != std::string::npos) std::abort();
    if (b->link.size() > line.size() + text.size()) std::abort();
  }
  if (blocks != filled / 6) std::abort();
  return 0;
}
