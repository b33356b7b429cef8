#include "game/content/bank_file.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/parsed_files.h"
#include "engine/core/text_util.h"

std::optional<std::string> bank_file::code_of(int language_index) {
  static const char* codes[] = {"en", "es", "de", "fr", "pt"};
  if (language_index < 0 || language_index > 4) return std::nullopt;
  return codes[language_index];
}

std::string bank_file::code_played(int language_index) {
  return code_of(language_index).value_or("en");
}

namespace {

// One entry as the tree holds it, or the reason it is left out.
std::optional<bank_entry> entry_of(const nlohmann::json& e, int line, const std::string& at,
                                   std::vector<std::string>& problems) {
  auto text_of = [&](const char* key, std::string& dst) {
    auto it = e.find(key);
    if (it == e.end() || !it->is_string()) return false;
    dst = it->get<std::string>();
    return true;
  };
  bank_entry b;
  b.line = line;
  if (!e.is_object() || !text_of("img", b.img) || !text_of("question", b.question) ||
      !text_of("right", b.right) || !text_of("link", b.link)) {
    problems.push_back(at + ": an entry needs the texts img, question, right and link; skipped");
    return std::nullopt;
  }
  auto opts = e.find("opt");
  bool ok = opts != e.end() && opts->is_array() && opts->size() == 4;
  if (ok)
    for (auto& o : *opts) ok = ok && o.is_string();
  if (!ok) {
    problems.push_back(at + ": image " + b.img + " needs four option texts; skipped");
    return std::nullopt;
  }
  for (auto& o : *opts) b.opt.push_back(o.get<std::string>());
  return b;
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// A file that does not parse as a whole is read the way it is written, one entry per line, so
// that one broken line costs that entry and not the language.
std::vector<bank_entry> parse_lines(const std::string& text, const std::string& where,
                                    std::vector<std::string>& problems) {
  std::vector<bank_entry> out;
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    auto t = trimmed(line);
    if (t.empty() || t == "[" || t == "]") continue;
    if (t.back() == ',') t.pop_back();
    const std::string at = where + ":" + std::to_string(number);
    auto tree = nlohmann::json::parse(t, nullptr, false);
    if (tree.is_discarded()) {
      problems.push_back(at + ": not a JSON entry; skipped");
      continue;
    }
    if (auto b = entry_of(tree, number, at, problems)) out.push_back(std::move(*b));
  }
  return out;
}

// The line where a document stops being JSON (the first, for JSON of another shape).
long line_of_damage(const std::string& text) {
  std::size_t at = 0;
  try {
    [[maybe_unused]] const auto tree = nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    at = std::min<std::size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
  } catch (const nlohmann::json::exception&) {
  }
  return 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
}

}  // namespace

std::vector<bank_entry> bank_file::parse(const std::string& text, const std::string& where,
                                         std::vector<std::string>& problems) {
  auto tree = nlohmann::json::parse(text, nullptr, false);
  if (tree.is_discarded() && trimmed(text).rfind('[', 0) == 0)
    return parse_lines(text, where, problems);
  if (tree.is_discarded() || !tree.is_array()) {
    problems.push_back(where + ":" + std::to_string(line_of_damage(text)) +
                       ": not a JSON array of questions");
    return {};
  }
  std::vector<bank_entry> out;
  // One entry per line: entry i stands on line i + 2 (after the opening bracket).
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const int line = static_cast<int>(i + 2);
    if (auto b = entry_of(tree[i], line, where + ":" + std::to_string(line), problems))
      out.push_back(std::move(*b));
  }
  return out;
}

std::vector<bank_entry> bank_file::read(const std::filesystem::path& file,
                                        std::vector<std::string>& problems) {
  std::string text;
  if (!engine::text_util::read_file(file, text)) {
    problems.push_back(file.string() + ": cannot be read");
    return {};
  }
  return parse(text, file.string(), problems);
}

std::shared_ptr<const bank_file::kept> bank_file::read_kept(const std::filesystem::path& file) {
  static engine::parsed_files<kept> files;
  return files.get(file, [](const std::filesystem::path& f) {
    kept out;
    out.entries = read(f, out.problems);
    return out;
  });
}
