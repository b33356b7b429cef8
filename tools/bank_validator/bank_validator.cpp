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

// The code points of a UTF-8 text as it is written.
std::u32string code_points(const std::string& s) {
  std::u32string out;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(s.data());
  const auto n = static_cast<utf8proc_ssize_t>(s.size());
  for (utf8proc_ssize_t at = 0; at < n;) {
    utf8proc_int32_t c;
    const auto len = utf8proc_iterate(bytes + at, n - at, &c);
    if (len <= 0) break;
    out.push_back(static_cast<char32_t>(c));
    at += len;
  }
  return out;
}

// The words of a name, as they are compared with an option's: case-folded, without accents, and
// without the articles that an option may carry ("The Senate") and a name may not ("senate").
std::vector<std::u32string> name_words(const std::string& s) {
  utf8proc_uint8_t* mapped = nullptr;
  const auto n =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(s.data()),
                   static_cast<utf8proc_ssize_t>(s.size()), &mapped,
                   static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE |
                                                  UTF8PROC_CASEFOLD | UTF8PROC_STRIPMARK));
  std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(mapped, &std::free);
  std::vector<std::u32string> words(1);
  for (utf8proc_ssize_t at = 0; at < n;) {
    utf8proc_int32_t c;
    const auto len = utf8proc_iterate(mapped + at, n - at, &c);
    if (len <= 0) break;
    at += len;
    if (is_word(static_cast<char32_t>(c)))
      words.back().push_back(static_cast<char32_t>(c));
    else if (!words.back().empty())
      words.emplace_back();
  }
  std::erase_if(words, [](const std::u32string& w) {
    return w.empty() || w == U"the" || w == U"a" || w == U"an";
  });
  return words;
}

// One word, or its English plural: "quokka" and "quokkas", "bus" and "buses", "ferry" and
// "ferries". A stem shorter than three letters only matches itself.
bool same_word(const std::u32string& a, const std::u32string& b) {
  if (a == b) return true;
  const auto& shorter = a.size() < b.size() ? a : b;
  const auto& longer = a.size() < b.size() ? b : a;
  if (shorter.size() < 3) return false;
  if (longer == shorter + U"s" || longer == shorter + U"es") return true;
  return shorter.back() == U'y' && longer == shorter.substr(0, shorter.size() - 1) + U"ies";
}

// Whether all the words of `part` stand in a row in `whole`.
bool in_a_row(const std::vector<std::u32string>& whole, const std::vector<std::u32string>& part) {
  if (part.empty() || part.size() > whole.size()) return false;
  for (std::size_t i = 0; i + part.size() <= whole.size(); ++i) {
    bool all = true;
    for (std::size_t k = 0; all && k < part.size(); ++k) all = same_word(whole[i + k], part[k]);
    if (all) return true;
  }
  return false;
}

// A name of the picture names an option when either holds the other's words in a row: "harbour
// bridge" names "Sydney Harbour Bridge", and "emu" names "Emu" as "emu chick" does.
bool names(const std::vector<std::u32string>& name, const std::vector<std::u32string>& option) {
  return in_a_row(option, name) || in_a_row(name, option);
}

// The two credits a picture may carry: ours alone, or ours with the emoji font's glyphs.
constexpr const char* kOwnCredit = "Drawing: Southern Cross, CC BY 4.0";
constexpr const char* kGlyphCredit =
    "Drawing: Southern Cross, CC BY 4.0; emoji: Noto Color Emoji, SIL OFL 1.1";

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

std::string bank_validator::french_spacing(const std::string& text) {
  constexpr char32_t narrow = U'\u202F';
  const auto t = code_points(text);
  auto space = [](char32_t c) { return c == U' ' || c == U'\u00A0' || c == U'\u202F'; };
  auto digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
  for (std::size_t i = 0; i < t.size(); ++i) {
    const char32_t c = t[i];
    const char32_t before = i > 0 ? t[i - 1] : 0;
    const char32_t after = i + 1 < t.size() ? t[i + 1] : 0;
    if (c == narrow && (space(before) || space(after)))
      return "another space stands beside a narrow no-break space; it alone must be there";
    if (c == U'?' || c == U'!' || c == U':' || c == U';') {
      if (c == U':' && digit(before) && digit(after)) continue;  // a time of day, 10:30
      // "?!" takes its space before the first mark only.
      if ((c == U'?' || c == U'!') && (before == U'?' || before == U'!')) continue;
      if (before != narrow)
        return std::string("\"") + static_cast<char>(c) +
               "\" needs a narrow no-break space (U+202F) before it";
    }
    if (c == U'«' && after != narrow)
      return "\"«\" needs a narrow no-break space (U+202F) after it";
    if (c == U'»' && before != narrow)
      return "\"»\" needs a narrow no-break space (U+202F) before it";
  }
  return "";
}

std::string bank_validator::giveaway(const bank_entry& e, const std::vector<std::string>& shown) {
  const auto right = name_words(e.right);
  for (const auto& name : shown) {
    const auto words = name_words(name);
    if (!names(words, right)) continue;
    // A thing that every option names alike ("river" beside four rivers) singles none out.
    const bool also_wrong = std::any_of(e.opt.begin(), e.opt.end(), [&](const std::string& o) {
      return o != e.right && names(words, name_words(o));
    });
    if (!also_wrong) return name;
  }
  return "";
}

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
    if (language == 3) {
      // French sets ? ! : ; and the insides of « » off with a space that never breaks a line.
      if (auto why = french_spacing(e.question); !why.empty())
        out.push_back(at(e) + "the question: " + why);
      for (auto& o : e.opt)
        if (auto why = french_spacing(o); !why.empty())
          out.push_back(at(e) + "option \"" + o + "\": " + why);
    }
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

  // A picture must not show what its question asks for (the English names stand for all).
  for (auto& e : english) {
    auto it = shows_.find(e.img);
    if (it == shows_.end() || right_position(e) < 0) continue;
    if (auto name = giveaway(e, it->second); !name.empty())
      out.push_back(en->second.where + ":" + std::to_string(e.line) + ": image " + e.img +
                    ": its picture shows \"" + name + "\", which gives away the right answer \"" +
                    e.right + "\"");
  }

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
  const auto pictures = (assets / "pictures" / "pictures.json").string();
  std::ifstream in(pictures);
  auto tree = nlohmann::json::parse(in, nullptr, false);
  if (tree.is_discarded() || !tree.is_array()) {
    problems.push_back(pictures + ": not a JSON array");
    return v;
  }
  std::vector<std::string> images;
  // One picture per line: picture i stands on line i + 2 (after the opening bracket).
  for (std::size_t i = 0; i < tree.size(); ++i) {
    const auto& e = tree[i];
    if (!e.is_object() || !e.contains("img") || !e["img"].is_string()) continue;
    const auto img = e["img"].get<std::string>();
    images.push_back(img);
    const auto at = pictures + ":" + std::to_string(i + 2) + ": image " + img + ": ";
    if (auto shows = e.find("shows"); shows != e.end()) {
      std::vector<std::string> names;
      bool ok = shows->is_array();
      for (auto& name : ok ? *shows : nlohmann::json::array()) {
        const auto text = name.is_string() ? name.get<std::string>() : "";
        const auto length = engine::text_util::utf8_length(text);
        ok = ok && length >= 1 && length <= 40 &&
             std::none_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        names.push_back(text);
      }
      if (ok)
        v.set_picture_shows(img, std::move(names));
      else
        problems.push_back(at +
                           "shows must be a list of short lowercase names (1 to 40 characters)");
    } else {
      problems.push_back(at +
                         "it has no shows: list what the picture shows, so that a picture "
                         "that gives its answer away is found");
    }
    if (auto credit = e.find("credit"); credit == e.end()) {
      problems.push_back(at + "it has no credit: the credit panel would show the general line");
    } else {
      const auto text = credit->is_string() ? credit->get<std::string>() : "";
      const auto emoji = e.find("emoji");
      const bool glyphs = emoji != e.end() && emoji->is_array() && !emoji->empty();
      if (text != kOwnCredit && text != kGlyphCredit)
        problems.push_back(at + "the credit must be \"" + kOwnCredit + "\" or \"" + kGlyphCredit +
                           "\"");
      else if (glyphs && text != kGlyphCredit)
        problems.push_back(at + "it shows emoji glyphs, so its credit must be \"" + kGlyphCredit +
                           "\"");
    }
  }
  v.set_picture_descriptions(std::move(images));
  return v;
}
