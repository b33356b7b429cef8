/*
 * Sorts the pictures of a JSON file into those with a usable credit line and those without, then
 * answers lookups from the two maps. parse starts from a text and read from the cached tree of a
 * file, and both end in from_tree, which does the checking. credit_of tries the credits first and
 * uses the other map and the stored file name only to explain why there is none.
 */
#include "game/content/picture_credits.h"

#include <nlohmann/json.hpp>

#include "engine/core/parsed_files.h"
#include "engine/core/text_util.h"

picture_credits picture_credits::parse(const std::string& text, const std::string& where,
                                       std::vector<std::string>& problems) {
  return from_tree(nlohmann::json::parse(text, nullptr, false), where, problems);
}

std::shared_ptr<const std::optional<nlohmann::json>> picture_credits::tree_of(
    const std::filesystem::path& file) {
  // The cached value is an optional, so a file that cannot be read (nullopt) stays distinct from
  // one that is no JSON (a discarded value).
  static engine::parsed_files<std::optional<nlohmann::json>> trees;
  return trees.get(file, [](const std::filesystem::path& f) -> std::optional<nlohmann::json> {
    std::string text;
    if (!engine::text_util::read_file(f, text)) return std::nullopt;
    return nlohmann::json::parse(text, nullptr, false);
  });
}

picture_credits picture_credits::from_tree(const nlohmann::json& tree, const std::string& where,
                                           std::vector<std::string>& problems) {
  picture_credits out;
  out.where_ = where;
  if (tree.is_discarded() || !tree.is_array()) {
    problems.push_back(where + ": not a JSON array of pictures; no picture has its own credit");
    return out;
  }
  // One picture per line: picture i stands on line i + 2 (after the opening bracket).
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const auto& e = tree[i];
    const int line = static_cast<int>(i + 2);
    const std::string at = where + ":" + std::to_string(line);
    const auto img = e.is_object() ? e.find("img") : e.end();
    // The object test is repeated first so that the iterator is looked at only when it came from a
    // real search of an object.
    if (!e.is_object() || img == e.end() || !img->is_string() || img->get<std::string>().empty()) {
      problems.push_back(at + ": a picture needs its image number img as a text; skipped");
      continue;
    }
    const std::string number = img->get<std::string>();
    const auto credit = e.find("credit");
    if (credit == e.end()) {
      out.without_credit_.emplace(number, line);
      continue;
    }
    // A credit of another type becomes "", so the next test catches wrong type and empty text
    // together.
    const std::string line_text = credit->is_string() ? credit->get<std::string>() : "";
    if (line_text.empty() || line_text.find_first_of("\r\n") != std::string::npos) {
      problems.push_back(at + ": picture " + number +
                         "'s credit must be one line of text; it stands as none");
      out.without_credit_.emplace(number, line);
      continue;
    }
    // emplace keeps the first entry: if picture 10 appears twice with a credit, the earlier line
    // stands. If only one of the two has a credit, credit_of still finds it, because it searches
    // this map first.
    out.credits_.emplace(number, line_text);
  }
  return out;
}

picture_credits picture_credits::read(const std::filesystem::path& file,
                                      std::vector<std::string>& problems) {
  const auto tree = tree_of(file);
  // *tree is the optional and **tree the JSON value inside it, so the optional must be tested
  // before from_tree gets the value.
  if (!*tree) {
    problems.push_back(file.string() + ": cannot be read; no picture has its own credit");
    picture_credits none;
    // The path is kept even here, because an empty where_ makes credit_of answer that no pictures
    // file was read.
    none.where_ = file.string();
    return none;
  }
  return from_tree(**tree, file.string(), problems);
}

std::optional<std::string> picture_credits::credit_of(const std::string& img,
                                                      std::string& why) const {
  // On success why is left untouched, so it means something only when the result is nullopt.
  if (auto it = credits_.find(img); it != credits_.end()) return it->second;
  if (auto it = without_credit_.find(img); it != without_credit_.end())
    why = where_ + ":" + std::to_string(it->second) + ": picture " + img + " has no credit";
  else if (where_.empty())
    why = "picture " + img + " has no credit: no pictures file was read";
  else
    why = where_ + ": there is no picture " + img;
  return std::nullopt;
}
