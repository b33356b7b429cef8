#include "engine/backends/sdl/font_lookup.h"

#include <fontconfig/fontconfig.h>

namespace engine {

struct font_lookup::impl {
  FcConfig* config = FcInitLoadConfigAndFonts();
  ~impl() {
    if (config) FcConfigDestroy(config);
  }
};

font_lookup::font_lookup() : impl_(std::make_unique<impl>()) {}
font_lookup::~font_lookup() = default;

namespace {
std::filesystem::path file_of(FcPattern* font) {
  FcChar8* file = nullptr;
  if (!font || FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return {};
  return reinterpret_cast<const char*>(file);
}

// fontconfig's best file for `pattern`; with `same_family`, only one of the family it names.
std::filesystem::path best_match(FcConfig* config, const std::string& pattern, bool same_family) {
  if (!config) return {};
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!wanted) return {};
  std::string family;
  if (FcChar8* f = nullptr; FcPatternGetString(wanted, FC_FAMILY, 0, &f) == FcResultMatch && f)
    family = reinterpret_cast<const char*>(f);
  // Bitmap fonts come in a few fixed sizes; text is drawn at any size.
  FcPatternAddBool(wanted, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, wanted, &result);
  auto file = result == FcResultMatch ? file_of(found) : std::filesystem::path();
  if (same_family && !file.empty()) {
    bool same = false;
    FcChar8* name = nullptr;
    for (int i = 0; !same && FcPatternGetString(found, FC_FAMILY, i, &name) == FcResultMatch; ++i)
      same =
          name && FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family.c_str())) == 0;
    if (!same) file.clear();
  }
  if (found) FcPatternDestroy(found);
  FcPatternDestroy(wanted);
  return file;
}
}  // namespace

std::filesystem::path font_lookup::match(const std::string& pattern) const {
  return best_match(impl_->config, pattern, false);
}

std::filesystem::path font_lookup::match_of_family(const std::string& pattern) const {
  return best_match(impl_->config, pattern, true);
}

std::filesystem::path font_lookup::by_file_name(const std::string& file_name) const {
  if (!impl_->config || file_name.empty()) return {};
  FcPattern* any = FcPatternCreate();
  FcObjectSet* fields = FcObjectSetBuild(FC_FILE, nullptr);
  FcFontSet* fonts = FcFontList(impl_->config, any, fields);
  std::filesystem::path found;
  for (int i = 0; fonts && i < fonts->nfont && found.empty(); ++i) {
    auto file = file_of(fonts->fonts[i]);
    if (file.filename() == file_name) found = file;
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcObjectSetDestroy(fields);
  FcPatternDestroy(any);
  return found;
}

std::filesystem::path font_lookup::face(const std::string& pattern,
                                        const std::filesystem::path& fallback) const {
  std::error_code ec;
  if (auto file = match(pattern); !file.empty() && std::filesystem::is_regular_file(file, ec))
    return file;
  if (std::filesystem::is_regular_file(fallback, ec)) return fallback;
  return {};
}

}  // namespace engine
