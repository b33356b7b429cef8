#include "tools/bank_validator/bank_validator.h"

#include "engine/core/text_util.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>

namespace {

struct language_rule {
  const char* name;
  std::size_t count;
  std::set<int> missing;
};

const language_rule kRules[] = {
    {"English", 99, {21, 72, 73, 84, 85}},
    {"Spanish", 99, {21, 72, 73, 84, 85}},
    {"German", 96, {21, 42, 62, 72, 73, 84, 85, 99}},
    {"French", 97, {21, 62, 63, 72, 73, 84, 85}},
    {"Portuguese", 97, {18, 21, 62, 72, 73, 84, 85}},
};

bool one_line(const std::string& s) {
  return s.find('\n') == std::string::npos && s.find('\r') == std::string::npos;
}

int number_of(const std::string& img) {
  if (img.empty() || img.size() > 3 || img[0] == '0') return -1;
  for (char c : img)
    if (c < '0' || c > '9') return -1;
  return std::stoi(img);
}

const bank_entry* find(const std::vector<bank_entry>& entries, const std::string& img) {
  for (auto& e : entries)
    if (e.img == img) return &e;
  return nullptr;
}

int right_position(const bank_entry& e) {
  for (std::size_t i = 0; i < e.opt.size(); ++i)
    if (e.opt[i] == e.right) return static_cast<int>(i);
  return -1;
}

// The text as composed, case-folded code points, so that "Uluru" meets "uluru" and a decomposed
// "Māori" meets a composed one. A text that is not UTF-8 gives nothing (the bank reader has
// already refused such files).
std::u32string folded(const std::string& s) {
  std::u32string out;
  utf8proc_uint8_t* mapped = nullptr;
  const auto n = utf8proc_map(
      reinterpret_cast<const utf8proc_uint8_t*>(s.data()), static_cast<utf8proc_ssize_t>(s.size()),
      &mapped,
      static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE | UTF8PROC_CASEFOLD));
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
  for (utf8proc_ssize_t at = 0; at < n;) {
    utf8proc_int32_t c;
    const auto len = utf8proc_iterate(mapped + at, n - at, &c);
    if (len <= 0) break;
    out.push_back(static_cast<char32_t>(c));
    at += len;
  }
  return out;
}

bool is_digit(char32_t c) {
  return utf8proc_category(static_cast<utf8proc_int32_t>(c)) == UTF8PROC_CATEGORY_ND;
}

// Letters, marks and digits of any script make words; spaces, punctuation and typographic quotes
// end them.
bool is_word(char32_t c) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
      return true;
    default:
      return false;
  }
}

// Whether `words` stands in `text` on word boundaries. A number is one word with its decimal or
// thousands separators, so a "6" does not stand in "1.6" or "6,000", but does in "6, 7 or 8".
bool stands_in(const std::u32string& text, const std::u32string& words) {
  if (words.empty()) return false;
  auto separator = [](char32_t c) { return c == U'.' || c == U','; };
  for (auto at = text.find(words); at != std::u32string::npos; at = text.find(words, at + 1)) {
    const auto end = at + words.size();
    const bool opens =
        !is_word(words.front()) || at == 0 ||
        (!is_word(text[at - 1]) && !(is_digit(words.front()) && at >= 2 &&
                                     separator(text[at - 1]) && is_digit(text[at - 2])));
    const bool closes = !is_word(words.back()) || end == text.size() ||
                        (!is_word(text[end]) && !(is_digit(words.back()) && end + 1 < text.size() &&
                                                  separator(text[end]) && is_digit(text[end + 1])));
    if (opens && closes) return true;
  }
  return false;
}

// A right answer far longer than all the others is picked for its length alone.
bool stands_out_by_length(const bank_entry& e) {
  const auto right = engine::text_util::utf8_length(e.right);
  bool others = false;
  for (auto& o : e.opt) {
    if (o == e.right) continue;
    others = true;
    if (right <= 2 * engine::text_util::utf8_length(o)) return false;
  }
  return others;
}

}  // namespace

void bank_validator::add_bank(int language, std::vector<bank_entry> entries, std::string where) {
  banks_[language] = {std::move(entries), std::move(where)};
}

void bank_validator::check_bank(int language, std::vector<std::string>& out) const {
  const auto& rule = kRules[language];
  const auto& b = banks_.at(language);
  auto at = [&](const bank_entry& e) {
    return b.where + ":" + std::to_string(e.line) + ": image " + e.img + ": ";
  };
  if (b.entries.size() != rule.count)
    out.push_back(b.where + ": " + rule.name + " needs " + std::to_string(rule.count) +
                  " entries, has " + std::to_string(b.entries.size()));
  std::set<int> present;
  std::set<std::string> questions;
  int previous = 0;
  for (auto& e : b.entries) {
    const int n = number_of(e.img);
    if (n < 1 || n > 104) {
      out.push_back(at(e) + "the picture number must be 1 to 104 without leading zeros");
      continue;
    }
    if (n <= previous)
      out.push_back(at(e) + "out of ascending order (after " + std::to_string(previous) + ")");
    previous = std::max(previous, n);
    present.insert(n);
    if (rule.missing.count(n))
      out.push_back(at(e) + "this number must be missing from the " + rule.name + " bank");
    if (e.question.empty() || !one_line(e.question) ||
        engine::text_util::utf8_length(e.question) > 190)
      out.push_back(at(e) + "the question must be one line of 1 to 190 characters");
    if (!questions.insert(e.question).second)
      out.push_back(at(e) + "the same question stands twice");
    std::set<std::string> distinct;
    for (auto& o : e.opt) {
      if (o.empty() || !one_line(o) || engine::text_util::utf8_length(o) > 49)
        out.push_back(at(e) + "option \"" + o + "\" must be one line of 1 to 49 characters");
      distinct.insert(o);
    }
    if (distinct.size() != 4) out.push_back(at(e) + "the four options must differ");
    if (right_position(e) < 0) {
      out.push_back(at(e) + "the right answer \"" + e.right + "\" is not an option");
    } else {
      // A player reads the answer off the question, or picks the one option far longer than the
      // rest, without knowing anything.
      if (stands_in(folded(e.question), folded(e.right)))
        out.push_back(at(e) + "the right answer \"" + e.right +
                      "\" stands word for word in the question");
      if (stands_out_by_length(e))
        out.push_back(at(e) + "the right answer \"" + e.right +
                      "\" is more than twice as long as every other option");
    }
    // The game takes an option as right when it contains the right answer, spaces aside.
    for (auto& o : e.opt)
      if (o != e.right && !e.right.empty() &&
          engine::text_util::without_spaces(o).find(engine::text_util::without_spaces(e.right)) !=
              std::string::npos)
        out.push_back(at(e) + "the wrong option \"" + o + "\" would count as right");
    if (e.link.rfind("https://en.wikipedia.org/wiki/", 0) != 0 || e.link.size() > 206 ||
        e.link.find(' ') != std::string::npos)
      out.push_back(
          at(e) +
          "the link must be an English Wikipedia article address of at most 206 characters");
  }
  for (int n = 1; n <= 104; ++n)
    if (!rule.missing.count(n) && !present.count(n))
      out.push_back(b.where + ": " + rule.name + " lacks image " + std::to_string(n));
}

void bank_validator::check_across(std::vector<std::string>& out) const {
  auto en = banks_.find(0);
  if (en == banks_.end()) {
    out.push_back("the English bank is missing");
    return;
  }
  const auto& english = en->second.entries;
  for (auto& [language, b] : banks_) {
    const char* name = kRules[language].name;
    for (auto& e : b.entries) {
      const auto* ref = find(english, e.img);
      if (!ref) continue;
      auto at = b.where + ":" + std::to_string(e.line) + ": image " + e.img + ": ";
      if (right_position(e) != right_position(*ref))
        out.push_back(at + "the right answer must stand at the same position as in English");
      if (e.link != ref->link) out.push_back(at + "the link must be the same as in English");
      if ((e.img == "1" || e.img == "103" || e.img == "104") &&
          (e.opt != ref->opt || e.right != ref->right))
        out.push_back(at + std::string("the options must be the same as in English in the ") +
                      name + " bank");
    }
  }
  struct fixed {
    int language;
    const char* img;
    std::vector<std::string> opt;
    const char* right;
  } fixed_entries[] = {
      {0, "81", {"Squirrel", "Opossum", "Quokka", "Rabbit"}, "Quokka"},
      {2, "81", {"Eichhörnchen", "Opossum", "Quokka", "Kaninchen"}, "Quokka"},
      {0, "103", {"2020", "1994", "2004", "2000"}, "2000"},
  };
  for (auto& f : fixed_entries) {
    auto it = banks_.find(f.language);
    if (it == banks_.end()) continue;
    const auto* e = find(it->second.entries, f.img);
    if (!e || e->opt != f.opt || e->right != f.right)
      out.push_back(it->second.where + ": image " + f.img +
                    " must have its fixed options and right answer " + f.right);
  }
  if (const auto* q81 = find(english, "81");
      q81 && engine::text_util::utf8_length(q81->question) != 43)
    out.push_back(en->second.where + ": image 81's question must have 43 characters");

  std::set<std::string> described(described_.begin(), described_.end());
  std::set<std::string> needed;
  for (auto& [language, b] : banks_)
    for (auto& e : b.entries) needed.insert(e.img);
  for (auto& img : needed) {
    if (!described.count(img))
      out.push_back("pictures.json: image " + img + " has no picture description");
    std::error_code ec;
    if (!rendered_.empty() &&
        !std::filesystem::is_regular_file(rendered_ / "img" / (img + ".png"), ec))
      out.push_back((rendered_ / "img" / (img + ".png")).string() +
                    ": the picture was not rendered");
  }
}

std::vector<std::string> bank_validator::check() const {
  std::vector<std::string> out;
  for (int language = 0; language < 5; ++language) {
    if (!banks_.count(language)) {
      out.push_back(std::string("the ") + kRules[language].name + " bank is missing");
      continue;
    }
    check_bank(language, out);
  }
  check_across(out);
  return out;
}

bank_validator bank_validator::from_assets(const std::filesystem::path& assets,
                                           std::vector<std::string>& problems) {
  bank_validator v;
  for (int language = 0; language < 5; ++language) {
    auto file = assets / "questions" / (*bank_file::code_of(language) + ".json");
    if (std::filesystem::exists(file))
      v.add_bank(language, bank_file::read(file, problems), file.string());
  }
  std::ifstream in(assets / "pictures" / "pictures.json");
  auto tree = nlohmann::json::parse(in, nullptr, false);
  if (tree.is_discarded() || !tree.is_array()) {
    problems.push_back((assets / "pictures" / "pictures.json").string() + ": not a JSON array");
  } else {
    std::vector<std::string> images;
    for (auto& e : tree)
      if (e.is_object() && e.contains("img") && e["img"].is_string())
        images.push_back(e["img"].get<std::string>());
    v.set_picture_descriptions(std::move(images));
  }
  return v;
}
