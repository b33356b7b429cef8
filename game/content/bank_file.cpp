#include "game/content/bank_file.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

std::optional<std::string> bank_file::code_of(int language_index) {
  static const char* codes[] = {"en", "es", "de", "fr", "pt"};
  if (language_index < 0 || language_index > 4) return std::nullopt;
  return codes[language_index];
}

std::vector<bank_entry> bank_file::parse(const std::string& text, const std::string& where,
                                         std::vector<std::string>& problems) {
  std::vector<bank_entry> out;
  auto tree = nlohmann::json::parse(text, nullptr, false);
  if (tree.is_discarded() || !tree.is_array()) {
    problems.push_back(where + ": not a JSON array of questions");
    return out;
  }
  // One entry per line: entry i stands on line i + 2 (after the opening bracket).
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const auto& e = tree[i];
    const std::string at = where + ":" + std::to_string(i + 2);
    auto text_of = [&](const char* key, std::string& dst) {
      auto it = e.find(key);
      if (it == e.end() || !it->is_string()) return false;
      dst = it->get<std::string>();
      return true;
    };
    bank_entry b;
    b.line = static_cast<int>(i + 2);
    if (!e.is_object() || !text_of("img", b.img) || !text_of("question", b.question) ||
        !text_of("right", b.right) || !text_of("link", b.link)) {
      problems.push_back(at + ": an entry needs the texts img, question, right and link; skipped");
      continue;
    }
    auto opts = e.find("opt");
    bool ok = opts != e.end() && opts->is_array() && opts->size() == 4;
    if (ok)
      for (auto& o : *opts) ok = ok && o.is_string();
    if (!ok) {
      problems.push_back(at + ": image " + b.img + " needs four option texts; skipped");
      continue;
    }
    for (auto& o : *opts) b.opt.push_back(o.get<std::string>());
    out.push_back(std::move(b));
  }
  return out;
}

std::vector<bank_entry> bank_file::read(const std::filesystem::path& file,
                                        std::vector<std::string>& problems) {
  std::ifstream in(file);
  if (!in) {
    problems.push_back(file.string() + ": cannot be read");
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), file.string(), problems);
}
