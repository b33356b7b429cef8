#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/content/bank_file.h"

// Checks the question banks and picture descriptions against the rules the game relies on:
// counts and missing picture numbers per language, order, right answers among the options and at
// the same position in every language, the fixed entries, lengths, links, a picture for every
// number, no duplicate questions, and no right answer that gives itself away: word for word in
// its question, or more than twice as long as every other option.
class bank_validator {
 public:
  // Banks by language index (0 English ... 4 Portuguese); pictures.json's image numbers; and the
  // folder of rendered pictures (img/N.png), when one should be checked.
  void add_bank(int language, std::vector<bank_entry> entries, std::string where);
  void set_picture_descriptions(std::vector<std::string> images) { described_ = std::move(images); }
  void set_rendered_dir(std::filesystem::path dir) { rendered_ = std::move(dir); }

  std::vector<std::string> check() const;

  // Loads the five banks and pictures.json from an assets folder; problems while reading are kept.
  static bank_validator from_assets(const std::filesystem::path& assets,
                                    std::vector<std::string>& problems);

 private:
  void check_bank(int language, std::vector<std::string>& out) const;
  void check_across(std::vector<std::string>& out) const;
  struct bank {
    std::vector<bank_entry> entries;
    std::string where;
  };
  std::map<int, bank> banks_;
  std::vector<std::string> described_;
  std::filesystem::path rendered_;
};
