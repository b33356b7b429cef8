// picture_maker: draws the question pictures listed in the pictures file into DIR/img/<img>.png,
// and optionally a contact sheet of them all. Pictures that are newer than both the pictures file
// and this tool are left alone, so an ordinary rebuild only redraws what changed.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/gfx/png_codec.h"
#include "tools/picture_maker/contact_sheet.h"
#include "tools/picture_maker/picture_painter.h"
#include "tools/picture_maker/pictures_file.h"
#include "tools/picture_maker/png_file.h"

namespace {

namespace fs = std::filesystem;

struct options {
  fs::path pictures;
  fs::path out;
  fs::path emoji_font = pictures::emoji_glyphs::default_font;
  fs::path label_font = pictures::contact_sheet::default_font;
  std::optional<fs::path> contact_sheet;
  std::optional<std::string> only;
  bool force = false;
};

constexpr const char* usage =
    "usage: picture_maker --pictures FILE --out DIR [--emoji-font PATH] [--label-font PATH]\n"
    "                     [--contact-sheet FILE] [--only IMG] [--force]\n";

std::optional<options> parse_arguments(int argc, char** argv, std::string& why) {
  options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--force") {
      o.force = true;
      continue;
    }
    if (arg == "--help" || arg == "-h") {
      why.clear();
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      why = arg.rfind("--", 0) == 0 ? arg + " needs a value" : "unexpected argument " + arg;
      return std::nullopt;
    }
    const std::string value = argv[++i];
    if (arg == "--pictures") {
      o.pictures = value;
    } else if (arg == "--out") {
      o.out = value;
    } else if (arg == "--emoji-font") {
      o.emoji_font = value;
    } else if (arg == "--label-font") {
      o.label_font = value;
    } else if (arg == "--contact-sheet") {
      o.contact_sheet = value;
    } else if (arg == "--only") {
      o.only = value;
    } else {
      why = "unknown option " + arg;
      return std::nullopt;
    }
  }
  if (o.pictures.empty() || o.out.empty()) {
    why = "--pictures and --out are required";
    return std::nullopt;
  }
  return o;
}

std::optional<fs::file_time_type> modified(const fs::path& p) {
  std::error_code ec;
  const auto t = fs::last_write_time(p, ec);
  if (ec) return std::nullopt;
  return t;
}

// A picture is fresh when it is newer than everything it was made from.
bool is_fresh(const fs::path& png, const std::vector<fs::file_time_type>& inputs) {
  const auto t = modified(png);
  if (!t) return false;
  for (const auto& input : inputs) {
    if (*t <= input) return false;
  }
  return true;
}

fs::path own_binary(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) self = argv0;
  return self;
}

}  // namespace

int main(int argc, char** argv) {
  std::string why;
  const auto parsed = parse_arguments(argc, argv, why);
  if (!parsed) {
    if (!why.empty()) std::cerr << "picture_maker: " << why << "\n";
    std::cerr << usage;
    return why.empty() ? 0 : 2;
  }
  const options& o = *parsed;
  const auto started = std::chrono::steady_clock::now();

  std::vector<std::string> problems;
  std::size_t reported = 0;
  auto report = [&] {
    for (; reported < problems.size(); ++reported) std::cerr << problems[reported] << "\n";
  };

  const auto file = pictures::pictures_file::read(o.pictures, problems);
  report();
  if (!file) {
    std::cerr << "picture_maker: no pictures drawn\n";
    return 1;
  }

  std::vector<fs::file_time_type> inputs;
  for (const fs::path& p : {o.pictures, own_binary(argv[0])}) {
    if (const auto t = modified(p)) inputs.push_back(*t);
  }

  const fs::path img_dir = o.out / "img";
  std::error_code ec;
  fs::create_directories(img_dir, ec);
  if (ec) {
    std::cerr << img_dir.string() << ": cannot create the folder: " << ec.message() << "\n";
    return 1;
  }

  pictures::picture_painter painter(o.emoji_font);
  pictures::contact_sheet sheet_maker(o.label_font);
  std::string font_error = painter.open_error();
  if (!sheet_maker.open_error().empty())
    font_error += (font_error.empty() ? "" : "; ") + sheet_maker.open_error();
  if (!font_error.empty()) {
    std::cerr << "picture_maker: " << font_error << "\n";
    return 1;
  }

  const bool want_sheet = o.contact_sheet.has_value();
  std::vector<std::optional<engine::texture>> thumbs(file->pictures.size());
  int drawn = 0, fresh = 0, failed = file->skipped;
  bool matched_only = !o.only.has_value();
  for (std::size_t i = 0; i < file->pictures.size(); ++i) {
    const auto& picture = file->pictures[i];
    if (o.only && *o.only != picture.img) continue;
    matched_only = true;
    const fs::path png = img_dir / (picture.img + ".png");
    if (!o.force && is_fresh(png, inputs)) {
      ++fresh;
      continue;
    }
    const auto image = painter.paint(picture, problems);
    std::string error;
    if (pictures::png_file::write(image, png, &error)) {
      ++drawn;
    } else {
      problems.push_back(picture.origin + ": img " + picture.img + ": " + error);
      ++failed;
    }
    if (want_sheet) {
      thumbs[i] = pictures::contact_sheet::thumbnail(image);
    }
    report();
  }
  if (!matched_only) {
    problems.push_back(o.pictures.string() + ": no picture with img " + *o.only);
    ++failed;
  }

  // The sheet shows every picture on disk, also those this run did not redraw; it is rebuilt
  // only when it is older than what it shows.
  bool sheet_ok = true;
  const char* sheet_state = "";
  if (want_sheet) {
    std::vector<fs::file_time_type> sheet_inputs = inputs;
    for (const auto& picture : file->pictures) {
      if (const auto t = modified(img_dir / (picture.img + ".png"))) sheet_inputs.push_back(*t);
    }
    if (!o.force && drawn == 0 && is_fresh(*o.contact_sheet, sheet_inputs)) {
      sheet_state = ", contact sheet up to date";
    } else {
      std::vector<pictures::contact_sheet::entry> sheet;
      for (std::size_t i = 0; i < file->pictures.size(); ++i) {
        const auto& picture = file->pictures[i];
        if (!thumbs[i]) {
          std::string error;
          const auto image = engine::png_codec::read_file(img_dir / (picture.img + ".png"), &error);
          if (!image) {
            problems.push_back(picture.origin + ": img " + picture.img + ": not on the sheet, " +
                               error);
            continue;
          }
          thumbs[i] = pictures::contact_sheet::thumbnail(*image);
        }
        sheet.push_back({picture.img, std::move(*thumbs[i])});
      }
      const fs::path folder = o.contact_sheet->parent_path();
      if (!folder.empty()) fs::create_directories(folder, ec);
      std::string error;
      if (pictures::png_file::write(sheet_maker.draw(sheet), *o.contact_sheet, &error)) {
        sheet_state = ", contact sheet written";
      } else {
        problems.push_back("picture_maker: contact sheet: " + error);
        sheet_ok = false;
        sheet_state = ", contact sheet failed";
      }
    }
  }
  report();

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  char timing[64];
  std::snprintf(timing, sizeof timing, "%.2f s", seconds);
  std::cerr << "picture_maker: " << drawn << " drawn, " << fresh << " up to date, " << failed
            << " failed, " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
            << sheet_state << " in " << timing << "\n";
  return failed == 0 && sheet_ok ? 0 : 1;
}
