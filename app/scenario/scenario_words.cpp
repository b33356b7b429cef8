/*
 * Converts between a step's line and its words, in both directions. split_words remembers whether
 * each word was quoted, and the rest depends on that flag: literal_of reads only bare words as
 * values, the typed readers narrow its result, and join_words puts the quotes back.
 */
#include "app/scenario/scenario_words.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace scenario {

// A blank line gives an empty list, not an error. A quote opens a quoted word only at the word's
// start, so a"b is one bare word, while "" is an empty quoted one.
std::optional<std::vector<word>> split_words(const std::string& line, std::string* error) {
  std::vector<word> out;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    word w;
    if (line[i] == '"') {
      w.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          // A backslash at the very end leaves the word unclosed, so it is reported below.
          if (i >= line.size()) break;
          char n = line[i++];
          if (n == 'n')
            w.text += '\n';
          else if (n == '"' || n == '\\')
            w.text += n;
          else
            (w.text += '\\') += n;  // any other escape stands as written (regular expressions)
        } else {
          w.text += c;
        }
      }
      if (!closed) {
        if (error) *error = "a quoted word is not closed";
        return std::nullopt;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        w.text += line[i++];
    }
    out.push_back(std::move(w));
  }
  return out;
}

// Quoting is how a scenario asks for the text "5" or "true" instead of the value.
std::optional<engine::value> literal_of(const word& w) {
  if (w.quoted) return std::nullopt;
  if (w.text == "true") return engine::value(true);
  if (w.text == "false") return engine::value(false);
  const char* b = w.text.data();
  const char* e = b + w.text.size();
  long long i = 0;
  // Integers are tried first and must use the whole word: 12 becomes a long long, 12.0 falls
  // through to double. So does a whole number too large for long long.
  if (auto [p, ec] = std::from_chars(b, e, i); ec == std::errc() && p == e) return engine::value(i);
  // Without this test strtod would also accept bare words such as nan and infinity.
  if (!w.text.empty() && (std::isdigit(static_cast<unsigned char>(w.text[0])) || w.text[0] == '-' ||
                          w.text[0] == '.')) {
    char* end = nullptr;
    double d = std::strtod(w.text.c_str(), &end);
    if (end && *end == '\0') return engine::value(d);
  }
  return std::nullopt;
}

std::optional<double> number_of(const word& w) {
  auto v = literal_of(w);
  if (!v || !engine::is_number(*v)) return std::nullopt;
  return engine::as_double(*v);
}

std::optional<int> int_of(const word& w) {
  auto v = literal_of(w);
  if (!v) return std::nullopt;
  // Needs a whole-number literal: 3.0 is held as a double and gives nullopt.
  if (auto* i = std::get_if<long long>(&*v)) return static_cast<int>(*i);
  return std::nullopt;
}

std::optional<bool> bool_of(const word& w) {
  auto v = literal_of(w);
  if (!v) return std::nullopt;
  if (auto* b = std::get_if<bool>(&*v)) return *b;
  return std::nullopt;
}

// Escapes so that split_words reads the same words back: a quoted \d is written \\d.
std::string join_words(const std::vector<word>& words) {
  std::string out;
  for (auto& w : words) {
    if (!out.empty()) out += ' ';
    if (w.quoted) {
      out += '"';
      for (char c : w.text) {
        if (c == '\n')
          out += "\\n";
        else if (c == '"' || c == '\\')
          (out += '\\') += c;
        else
          out += c;
      }
      out += '"';
    } else {
      out += w.text;
    }
  }
  return out;
}

// Newlines come out as \n, which keeps a failure reason on one line.
std::string in_quotes(const std::string& text) {
  return join_words({{text, true}});
}

}  // namespace scenario
