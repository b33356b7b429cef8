// The question bank loader on any text: what it keeps is well formed, what it leaves out is
// reported with the file, and the game's questions can be made from every kept entry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/content/bank_file.h"
#include "game/quiz/question.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> problems;
  const auto entries = bank_file::parse(text, "questions/xx.json", problems);
  for (const auto& p : problems)
    if (p.rfind("questions/xx.json", 0) != 0) std::abort();  // every problem names its file
  std::vector<std::shared_ptr<Question>> bank;
  for (const auto& e : entries) {
    if (e.opt.size() != 4 || e.line < 1) std::abort();
    bank.push_back(std::make_shared<Question>(e.question, e.opt[0], e.opt[1], e.opt[2], e.opt[3],
                                              e.right, e.link, e.img, "Public Domain"));
  }
  return 0;
}
