#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One entry of a question bank file as the authors wrote it.
struct bank_entry {
  std::string img;
  std::string question;
  std::vector<std::string> opt;
  std::string right;
  std::string link;
  int line = 0;  // where it stands in its file, for messages
};

// Reads the question bank data files (assets/questions/<code>.json: a JSON array of entries with
// img, question, opt, right and link, one entry per line). Entries that are not well formed, and
// lines that are no JSON at all, are reported with their file and line and left out; the rest of
// the file stays.
class bank_file {
 public:
  // The file code of a language index: en, es, de, fr, pt; nullopt for a language without a bank.
  static std::optional<std::string> code_of(int language_index);
  // The file code of the bank a language plays: its own, or English for one without a bank.
  static std::string code_played(int language_index);
  static std::vector<bank_entry> parse(const std::string& text, const std::string& where,
                                       std::vector<std::string>& problems);
  static std::vector<bank_entry> read(const std::filesystem::path& file,
                                      std::vector<std::string>& problems);
  // What read() gives for a file, read once while the file stays as it is: each level's scene
  // builds its bank again, and the home screen reads the player's ahead while it stands still.
  struct kept {
    std::vector<bank_entry> entries;
    std::vector<std::string> problems;
  };
  static std::shared_ptr<const kept> read_kept(const std::filesystem::path& file);
};
