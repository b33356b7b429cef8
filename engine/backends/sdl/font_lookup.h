#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// Finds font files through fontconfig, wherever the system keeps them: the best match for a
// pattern such as "DejaVu Sans:bold", or an installed file by its name. Each lookup object reads
// the font configuration afresh (FONTCONFIG_FILE included), which takes milliseconds: make one
// when fonts are first needed, not per frame.
class font_lookup {
 public:
  font_lookup();
  ~font_lookup();
  font_lookup(const font_lookup&) = delete;
  font_lookup& operator=(const font_lookup&) = delete;

  // The file of the scalable font that fontconfig offers for `pattern` (another family when the
  // one named is not installed); empty when it knows no font at all.
  std::filesystem::path match(const std::string& pattern) const;
  // The same, but only a font of the family the pattern names: empty where that family is not
  // installed and fontconfig would offer another.
  std::filesystem::path match_of_family(const std::string& pattern) const;
  // An installed font file called `file_name` ("DejaVuSans.ttf"); empty when there is none.
  std::filesystem::path by_file_name(const std::string& file_name) const;
  // A face to draw with: fontconfig's match for `pattern`, else `fallback` when that file exists;
  // empty when neither gives one.
  std::filesystem::path face(const std::string& pattern,
                             const std::filesystem::path& fallback) const;

 private:
  struct impl;
  std::unique_ptr<impl> impl_;
};

}  // namespace engine
