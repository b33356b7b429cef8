#include "tools/picture_maker/pictures_file.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <utility>

#include <nlohmann/json.hpp>

#include "tools/picture_maker/backgrounds.h"
#include "tools/picture_maker/drawings.h"

namespace pictures {
namespace {

// The line on which each element of the top-level array starts, so messages can point at it.
std::vector<int> element_lines(std::string_view text) {
  std::vector<int> lines;
  int line = 1, depth = 0;
  bool in_string = false, escaped = false, expecting = false;
  for (const char ch : text) {
    if (ch == '\n') ++line;
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (ch == '\\') {
        escaped = true;
      } else if (ch == '"') {
        in_string = false;
      }
      continue;
    }
    if (depth == 1 && expecting && ch != ']' && ch != ' ' && ch != '\t' && ch != '\n' &&
        ch != '\r' && ch != ',') {
      lines.push_back(line);
      expecting = false;
    }
    if (ch == '"') {
      in_string = true;
    } else if (ch == '[' || ch == '{') {
      ++depth;
      if (depth == 1) expecting = true;
    } else if (ch == ']' || ch == '}') {
      --depth;
    } else if (ch == ',' && depth == 1) {
      expecting = true;
    }
  }
  return lines;
}

bool parse_colour(const std::string& text, shape& s) {
  if (text.size() != 7 || text[0] != '#') return false;
  unsigned value = 0;
  for (std::size_t i = 1; i < 7; ++i) {
    const char ch = text[i];
    unsigned digit = 0;
    if (ch >= '0' && ch <= '9') {
      digit = static_cast<unsigned>(ch - '0');
    } else if (ch >= 'a' && ch <= 'f') {
      digit = static_cast<unsigned>(ch - 'a' + 10);
    } else if (ch >= 'A' && ch <= 'F') {
      digit = static_cast<unsigned>(ch - 'A' + 10);
    } else {
      return false;
    }
    value = value * 16 + digit;
  }
  s.r = static_cast<std::uint8_t>(value >> 16);
  s.g = static_cast<std::uint8_t>((value >> 8) & 255);
  s.b = static_cast<std::uint8_t>(value & 255);
  return true;
}

bool is_file_name_safe(const std::string& img) {
  if (img.empty() || img.size() > 64) return false;
  return std::all_of(img.begin(), img.end(), [](char ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
           ch == '-' || ch == '_';
  });
}

// Reads one shape; false (with the reason) when it cannot be drawn.
bool parse_shape(const nlohmann::json& j, shape& s, std::string& why) {
  static const std::set<std::string, std::less<>> kinds = {"circle", "rect", "triangle", "star",
                                                           "line"};
  if (!j.is_object()) {
    why = "is not an object";
    return false;
  }
  if (!j.contains("kind") || !j["kind"].is_string() ||
      !kinds.contains(j["kind"].get<std::string>())) {
    why = "needs a kind of circle, rect, triangle, star or line";
    return false;
  }
  s.kind = j["kind"].get<std::string>();
  if (!j.contains("color") || !j["color"].is_string() ||
      !parse_colour(j["color"].get<std::string>(), s)) {
    why = "needs a color written #RRGGBB";
    return false;
  }
  for (const auto& [key, field] : {std::pair{"x", &s.x}, {"y", &s.y}, {"w", &s.w}, {"h", &s.h}}) {
    if (!j.contains(key)) continue;
    const auto& v = j[key];
    if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1) {
      why = std::string("has ") + key + " outside 0..1";
      return false;
    }
    *field = v.get<float>();
  }
  return true;
}
// Reads one number field of 0..1 (above 0 when `positive`, up to `most`); false with the reason.
bool read_fraction(const nlohmann::json& j, const char* key, float& into, std::string& why,
                   bool positive = false, double most = 1) {
  if (!j.contains(key)) return true;
  const auto& v = j[key];
  if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > most ||
      (positive && v.get<double>() <= 0)) {
    why = std::string("has ") + key + " outside " + (positive ? "(0.." : "0..") +
          (most == 1 ? "1" : std::to_string(static_cast<int>(most))) + (positive ? "]" : "");
    return false;
  }
  into = v.get<float>();
  return true;
}

// Reads one drawing; false (with the reason) when it cannot be drawn.
bool parse_drawing(const nlohmann::json& j, drawing& out, std::string& why) {
  if (!j.is_object()) {
    why = "is not an object";
    return false;
  }
  if (!j.contains("kind") || !j["kind"].is_string()) {
    why = "needs a kind";
    return false;
  }
  out.kind = j["kind"].get<std::string>();
  if (!drawings::contains(out.kind)) {
    why = "is of no known kind \"" + out.kind + "\"";
    return false;
  }
  if (!read_fraction(j, "x", out.x, why) || !read_fraction(j, "y", out.y, why) ||
      !read_fraction(j, "size", out.size, why, true)) {
    return false;
  }
  if (j.contains("flip")) {
    if (!j["flip"].is_boolean()) {
      why = "has a flip that is not true or false";
      return false;
    }
    out.flip = j["flip"].get<bool>();
  }
  return true;
}

// A picture that uses any emoji glyph credits the font it took them from; one that uses none must
// not. The credit is checked against what the entry really draws, so it cannot go stale.
constexpr std::string_view credit_start = "Drawing: ";
constexpr std::string_view emoji_credit = "; emoji: Noto Color Emoji, SIL OFL 1.1";

std::string credit_problem(const std::string& credit, bool uses_emoji) {
  const bool names_emoji =
      credit.size() >= emoji_credit.size() &&
      credit.compare(credit.size() - emoji_credit.size(), emoji_credit.size(), emoji_credit) == 0;
  if (credit.rfind(credit_start, 0) != 0 ||
      credit.size() <= credit_start.size() + (names_emoji ? emoji_credit.size() : 0))
    return "\"credit\" should start \"" + std::string(credit_start) + "\" and name who drew it";
  if (uses_emoji && !names_emoji)
    return "\"credit\" should end \"" + std::string(emoji_credit) + "\": the picture draws emoji";
  if (!uses_emoji && credit.find("emoji") != std::string::npos)
    return "\"credit\" names emoji the picture does not draw";
  return {};
}

// What "shows" should be: short lowercase names, each once.
std::string shows_problem(const nlohmann::json& shows, std::vector<std::string>& into) {
  if (!shows.is_array()) return "\"shows\" should be a list of names";
  for (const auto& name : shows) {
    if (!name.is_string() || name.get<std::string>().empty())
      return "\"shows\" should hold only non-empty names";
    const std::string text = name.get<std::string>();
    if (std::any_of(text.begin(), text.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
      return "\"shows\" name \"" + text + "\" should be lowercase";
    if (std::find(into.begin(), into.end(), text) != into.end())
      return "\"shows\" names \"" + text + "\" twice";
    into.push_back(text);
  }
  return {};
}

}  // namespace

std::optional<pictures_file::contents> pictures_file::parse(std::string_view json_text,
                                                            const std::string& source,
                                                            std::vector<std::string>& problems) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json_text);
  } catch (const nlohmann::json::parse_error& e) {
    const std::size_t upto = std::min<std::size_t>(e.byte, json_text.size());
    const auto line = 1 + std::count(json_text.begin(),
                                     json_text.begin() + static_cast<std::ptrdiff_t>(upto), '\n');
    problems.push_back(source + ":" + std::to_string(line) + ": not valid JSON (" + e.what() + ")");
    return std::nullopt;
  }
  if (!doc.is_array()) {
    problems.push_back(source + ": should hold a JSON array of pictures");
    return std::nullopt;
  }
  const auto lines = element_lines(json_text);
  const bool lines_match = lines.size() == doc.size();
  contents out;
  std::set<std::string> seen;
  static const std::set<std::string, std::less<>> known_keys = {
      "img", "subject", "background", "emoji", "shapes", "drawings", "emoji_at", "credit", "shows"};
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const auto& e = doc[i];
    description d;
    d.origin = lines_match ? source + ":" + std::to_string(lines[i])
                           : source + ": entry " + std::to_string(i + 1);
    auto skip = [&](const std::string& why) {
      problems.push_back(d.origin + ": " + (d.img.empty() ? std::string() : "img " + d.img + ": ") +
                         why + "; entry skipped");
      ++out.skipped;
    };
    if (!e.is_object()) {
      skip("not an object");
      continue;
    }
    if (e.contains("img") && e["img"].is_string()) {
      d.img = e["img"].get<std::string>();
    } else if (e.contains("img") && e["img"].is_number_integer()) {
      d.img = std::to_string(e["img"].get<long long>());
    } else {
      skip("no \"img\" number");
      continue;
    }
    if (!is_file_name_safe(d.img)) {
      const std::string bad = d.img;
      d.img.clear();
      skip("\"img\" \"" + bad + "\" can't be a file name (letters, digits, - and _ only)");
      continue;
    }
    if (seen.contains(d.img)) {
      skip("the same img number appears earlier");
      continue;
    }
    if (e.contains("subject")) {
      if (!e["subject"].is_string()) {
        skip("\"subject\" is not text");
        continue;
      }
      d.subject = e["subject"].get<std::string>();
    }
    if (!e.contains("background") || !e["background"].is_string()) {
      skip("no \"background\"");
      continue;
    }
    d.background = e["background"].get<std::string>();
    if (!backgrounds::contains(d.background)) {
      skip("unknown background \"" + d.background + "\"");
      continue;
    }
    // A picture's drawings are its subject: one that cannot be drawn would leave the picture
    // showing something else, so the whole entry is refused.
    if (e.contains("drawings")) {
      if (!e["drawings"].is_array()) {
        skip("\"drawings\" should be a list");
        continue;
      }
      std::string why;
      std::size_t k = 0;
      for (; k < e["drawings"].size(); ++k) {
        drawing dr;
        if (!parse_drawing(e["drawings"][k], dr, why)) break;
        d.drawings.push_back(dr);
      }
      if (k < e["drawings"].size()) {
        skip("drawing " + std::to_string(k + 1) + " " + why);
        continue;
      }
    }
    if (e.contains("emoji_at")) {
      emoji_spot spot;
      std::string why;
      if (!e["emoji_at"].is_object()) {
        why = "is not an object";
      } else if (read_fraction(e["emoji_at"], "x", spot.x, why) &&
                 read_fraction(e["emoji_at"], "y", spot.y, why)) {
        read_fraction(e["emoji_at"], "scale", spot.scale, why, true, 2);
      }
      if (!why.empty()) {
        skip("\"emoji_at\" " + why);
        continue;
      }
      d.emoji_at = spot;
    }
    const bool emoji_optional = !d.drawings.empty() && !e.contains("emoji");
    if (!emoji_optional && (!e.contains("emoji") || !e["emoji"].is_array())) {
      skip("\"emoji\" should be a list of one to three emoji");
      continue;
    }
    bool bad_emoji = false;
    for (const auto& em : emoji_optional ? nlohmann::json::array() : e["emoji"]) {
      if (!em.is_string() || em.get<std::string>().empty()) {
        bad_emoji = true;
        break;
      }
      d.emoji.push_back(em.get<std::string>());
    }
    if (bad_emoji) {
      skip("every emoji should be a non-empty text");
      continue;
    }
    if (d.emoji.size() > static_cast<std::size_t>(most_emoji)) {
      problems.push_back(d.origin + ": img " + d.img + ": more than " + std::to_string(most_emoji) +
                         " emoji; only the first " + std::to_string(most_emoji) + " are drawn");
      d.emoji.resize(static_cast<std::size_t>(most_emoji));
    }
    if (e.contains("shapes")) {
      if (!e["shapes"].is_array()) {
        skip("\"shapes\" should be a list");
        continue;
      }
      for (std::size_t k = 0; k < e["shapes"].size(); ++k) {
        shape s;
        std::string why;
        if (parse_shape(e["shapes"][k], s, why)) {
          d.shapes.push_back(s);
        } else {
          problems.push_back(d.origin + ": img " + d.img + ": shape " + std::to_string(k + 1) +
                             " " + why + "; shape left out");
        }
      }
    }
    if (d.emoji.empty() && d.shapes.empty() && d.drawings.empty()) {
      skip("nothing to draw (no emoji, no shapes, no drawings)");
      continue;
    }
    // A wrong credit or list of what the picture shows costs no pixels, so the picture is still
    // drawn; the line says what to mend.
    if (e.contains("credit")) {
      const std::string why = e["credit"].is_string()
                                  ? credit_problem(e["credit"].get<std::string>(), !d.emoji.empty())
                                  : std::string("\"credit\" is not text");
      if (why.empty()) {
        d.credit = e["credit"].get<std::string>();
      } else {
        problems.push_back(d.origin + ": img " + d.img + ": " + why);
      }
    }
    if (e.contains("shows")) {
      const std::string why = shows_problem(e["shows"], d.shows);
      if (!why.empty()) {
        d.shows.clear();
        problems.push_back(d.origin + ": img " + d.img + ": " + why);
      }
    }
    for (const auto& [key, value] : e.items()) {
      if (!known_keys.contains(key)) {
        problems.push_back(d.origin + ": img " + d.img + ": unknown field \"" + key + "\" ignored");
      }
    }
    seen.insert(d.img);
    out.pictures.push_back(std::move(d));
  }
  return out;
}

std::optional<pictures_file::contents> pictures_file::read(const std::filesystem::path& path,
                                                           std::vector<std::string>& problems) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back(path.string() + ": cannot be read");
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), path.string(), problems);
}

}  // namespace pictures
