#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/content/bank_file.h"

// Checks the question banks and picture descriptions against the rules the game relies on:
// counts and missing picture numbers per language, order, right answers among the options and at
// the same position in every language, the fixed entries, lengths, links, a picture for every
// number, no duplicate questions, French punctuation with its narrow no-break spaces, each
// picture's credit, and no right answer that gives itself away: word for word in its question,
// more than twice as long as every other option, or named by what its picture shows.
class bank_validator {
 public:
  // Banks by language index (0 English ... 4 Portuguese); pictures.json's image numbers; and the
  // folder of rendered pictures (img/N.png), when one should be checked.
  void add_bank(int language, std::vector<bank_entry> entries, std::string where);
  void set_picture_descriptions(std::vector<std::string> images) { described_ = std::move(images); }
  // What picture `img` visibly shows (its `shows` in pictures.json), short lowercase English names.
  void set_picture_shows(const std::string& img, std::vector<std::string> names) {
    shows_[img] = std::move(names);
  }
  void set_rendered_dir(std::filesystem::path dir) { rendered_ = std::move(dir); }

  std::vector<std::string> check() const;

  // Loads the five banks and pictures.json from an assets folder; problems while reading are kept,
  // and so are those of the pictures' own fields (a `shows` that is no list of lowercase names, a
  // `credit` that is neither of the two credit lines, or lacks the emoji font where it is used).
  static bank_validator from_assets(const std::filesystem::path& assets,
                                    std::vector<std::string>& problems);

  // Why a French text breaks its punctuation rule, or empty: a narrow no-break space (U+202F) and
  // nothing else stands before ? ! : and ; (a colon between digits aside) and inside « », so that
  // a lone mark never starts a line.
  static std::string french_spacing(const std::string& text);
  // The name of `shown` that gives away the right answer of `e`, or empty: a name that names the
  // right option (all of its words stand in a row in the other's, either way round, plurals
  // and accents aside, articles left out) and no wrong one.
  static std::string giveaway(const bank_entry& e, const std::vector<std::string>& shown);

 private:
  void check_bank(int language, std::vector<std::string>& out) const;
  void check_across(std::vector<std::string>& out) const;
  struct bank {
    std::vector<bank_entry> entries;
    std::string where;
  };
  std::map<int, bank> banks_;
  std::vector<std::string> described_;
  std::map<std::string, std::vector<std::string>> shows_;
  std::filesystem::path rendered_;
};
