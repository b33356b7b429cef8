#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

// The pictures' own credit lines, kept beside each picture's description in the pictures file
// (pictures/pictures.json: a JSON array, one picture a line, each with its image number `img` and
// its `credit`). A picture's credit says who drew it, under which licence, and whose glyphs it
// uses: that, and not the bank's licence texts, is what the credit panel tells the player.
class picture_credits {
 public:
  // Where the game finds the file among its assets.
  static constexpr const char* asset = "pictures/pictures.json";

  // A file that is no JSON array is one problem and gives no credits; a picture without an image
  // number, or with a credit that is no one-line text, is a problem of its own line and stands
  // as a picture without a credit. A picture without any credit is no problem here: the credit
  // panel says so when it is asked for one.
  static picture_credits parse(const std::string& text, const std::string& where,
                               std::vector<std::string>& problems);
  static picture_credits read(const std::filesystem::path& file,
                              std::vector<std::string>& problems);
  // The pictures file as its JSON tree (a discarded value when it is no JSON), or nullopt when it
  // cannot be read: parsed once while the file stays as it is, for the credits and for the
  // pictures' subjects alike.
  static std::shared_ptr<const std::optional<nlohmann::json>> tree_of(
      const std::filesystem::path& file);

  // Picture `img`'s credit line; nullopt, with the reason in `why`, when it has none.
  std::optional<std::string> credit_of(const std::string& img, std::string& why) const;

 private:
  static picture_credits from_tree(const nlohmann::json& tree, const std::string& where,
                                   std::vector<std::string>& problems);
  std::string where_;                           // the file read, for the reasons
  std::map<std::string, std::string> credits_;  // credit lines by image number
  std::map<std::string, int> without_credit_;   // pictures without one, by their line
};
