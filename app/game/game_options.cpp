#include "app/game/game_options.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "engine/backends/sdl/sdl_front_end.h"
#include "engine/platform/platform_info.h"

namespace {

std::string profile_list(const char* last_joint) {
  const auto names = engine::platform_info::profile_names();
  std::string list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) list += i + 1 == names.size() ? last_joint : ", ";
    list += names[i];
  }
  return list;
}

std::optional<int> whole_number(std::string_view text) {
  int n = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return n;
}

// "540x960": both sides as whole numbers, nothing before, between or after.
bool parse_size(const std::string& text, int& w, int& h) {
  const auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto a = whole_number(std::string_view(text).substr(0, x));
  auto b = whole_number(std::string_view(text).substr(x + 1));
  if (!a || !b) return false;
  w = *a;
  h = *b;
  return true;
}

std::optional<double> seconds(const std::string& text) {
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0)
    return std::nullopt;
  return v;
}

}  // namespace

game_options game_options::parse(const std::vector<std::string>& args) {
  game_options o;
  // Asking for help wins over whatever else is on the line, mistakes included.
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      o.help = true;
      return o;
    }
  bool after_given = false;
  constexpr int min_w = engine::sdl_front_end::min_window_w;
  constexpr int min_h = engine::sdl_front_end::min_window_h;
  for (std::size_t i = 0; i < args.size() && o.error.empty(); ++i) {
    const std::string& a = args[i];
    // An option's value never starts with "--": "--screenshot --after 3" lacks its file.
    const bool has_value = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
    const std::string value = has_value ? args[i + 1] : "";
    if (a == "--device") {
      if (!has_value || !engine::platform_info::profile(value))
        o.error = (has_value ? "unknown device " + value + "; " : "--device needs a profile: ") +
                  "the profiles are " + profile_list(" and ");
      else
        o.device = value;
    } else if (a == "--window") {
      if (!has_value || !parse_size(value, o.window_w, o.window_h))
        o.error = "--window needs WxH, for example 540x960";
      else if (o.window_w < min_w || o.window_h < min_h)
        o.error = "--window " + value + " is too small: the layout needs at least " +
                  std::to_string(min_w) + "x" + std::to_string(min_h);
    } else if (a == "--screenshot") {
      if (!has_value)
        o.error = "--screenshot needs the FILE to save the PNG in";
      else
        o.screenshot = value;
    } else if (a == "--after") {
      auto s = has_value ? seconds(value) : std::nullopt;
      if (!s)
        o.error = "--after needs a number of seconds, for example 2.5";
      else
        o.after = *s;
      after_given = true;
    } else if (a == "--data-dir") {
      if (!has_value)
        o.error = "--data-dir needs a folder";
      else
        o.data_dir = value;
    } else if (a == "--verbose") {
      o.verbose = true;
      continue;  // takes no value
    } else if (a == "--set") {
      const auto eq = value.find('=');
      if (!has_value || eq == std::string::npos || eq == 0)
        o.error = "--set needs key=value, for example --set scoreboard_url=http://127.0.0.1:8766";
      else
        o.overrides.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else {
      o.error = "unknown option " + a;
      continue;
    }
    ++i;  // the value just read
  }
  if (o.error.empty() && after_given && o.screenshot.empty())
    o.error = "--after only counts with --screenshot FILE: it is how long to run before the shot";
  return o;
}

std::string game_options::help_text(const std::string& program,
                                    const std::filesystem::path& default_data_dir) {
  std::ostringstream out;
  out << "usage: " << program << " [OPTION]...\n"
      << "Opens the game in a window; click or tap as on a phone, keys 1 to 4 pick an option.\n\n"
      << "  --device PROFILE   the device the game believes it runs on, which picks the layout:\n"
      << "                     " << profile_list(" or ") << " (default " << game_options{}.device
      << ")\n"
      << "  --window WxH       the window's size, at least " << engine::sdl_front_end::min_window_w
      << "x" << engine::sdl_front_end::min_window_h << "; by default a phone-shaped\n"
      << "                     window as large as the screen allows\n"
      << "  --screenshot FILE  run without a window, save the screen as a PNG in FILE and exit\n"
      << "  --after SECONDS    with --screenshot: how long to run first (default "
      << game_options{}.after << ")\n"
      << "  --data-dir DIR     where progress is kept (default " << default_data_dir.string()
      << ")\n"
      << "  --set key=value    override a setting of settings.ini; may be repeated\n"
      << "  --verbose          every line of the log to the terminal (by default only the\n"
      << "                     errors)\n"
      << "  -h, --help         show this help and exit\n";
  return out.str();
}
