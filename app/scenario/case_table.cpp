#include "app/scenario/case_table.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace scenario {

namespace {
bool is_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

// Placeholder and row names: they end up in result lines and test names, so plain characters.
bool is_name(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), is_name_char);
}

std::string trimmed(const std::string& s) {
  auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

bool skipped(const std::string& t) {
  return t.empty() || t[0] == '#';
}

// The cells of a line as written: split at blanks, a quoted cell (escapes as in steps) kept whole
// with its quotes. nullopt when a quote is not closed.
std::optional<std::vector<std::string>> split_cells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    const std::size_t start = i;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '\\' && i < line.size()) {
          ++i;
        } else if (c == '"') {
          closed = true;
          break;
        }
      }
      if (!closed) return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    }
    cells.push_back(line.substr(start, i - start));
  }
  return cells;
}

// Each `<<name>>` of a line, in order, with where it starts.
struct placeholder_at {
  std::size_t pos;
  std::string name;
};
std::vector<placeholder_at> placeholders_in(const std::string& line) {
  std::vector<placeholder_at> out;
  for (auto open = line.find("<<"); open != std::string::npos; open = line.find("<<", open + 1)) {
    auto close = line.find(">>", open + 2);
    if (close == std::string::npos) break;
    auto name = line.substr(open + 2, close - open - 2);
    if (is_name(name)) out.push_back({open, name});
  }
  return out;
}

std::string listed(const std::vector<std::string>& names) {
  std::string out;
  for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}
}  // namespace

std::filesystem::path case_table::beside(const std::filesystem::path& scenario_file) {
  auto p = scenario_file;
  return p.replace_extension(".cases");
}

std::optional<case_table> case_table::parse(const std::string& text, const std::string& file,
                                            table_error* error) {
  auto fail = [&](int line, std::string reason) -> std::optional<case_table> {
    if (error) *error = {file, line, std::move(reason)};
    return std::nullopt;
  };
  case_table table;
  table.file_ = file;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  bool have_header = false;
  while (std::getline(in, raw)) {
    ++number;
    const auto t = trimmed(raw);
    if (skipped(t)) continue;
    auto cells = split_cells(t);
    if (!cells) return fail(number, "a quoted cell is not closed");
    if (!have_header) {
      for (auto& name : *cells) {
        if (!is_name(name))
          return fail(number,
                      "a placeholder is named with letters, digits, - and _, found " + name);
        if (std::find(table.placeholders_.begin(), table.placeholders_.end(), name) !=
            table.placeholders_.end())
          return fail(number, "the placeholder " + name + " is named twice");
        table.placeholders_.push_back(name);
      }
      have_header = true;
      continue;
    }
    if (cells->size() != table.placeholders_.size())
      return fail(number, "the row has " + std::to_string(cells->size()) + " cells, the header " +
                              std::to_string(table.placeholders_.size()) + " (" +
                              listed(table.placeholders_) + ")");
    const auto& name = cells->front();
    if (!is_name(name))
      return fail(number,
                  "a row is named by its first cell, with letters, digits, - and _, found " + name);
    if (const auto* earlier = table.find(name))
      return fail(number, "a row named " + name + " comes earlier, at line " +
                              std::to_string(earlier->line));
    table.rows_.push_back({name, number, std::move(*cells)});
  }
  if (!have_header) return fail(number, "no header line naming the placeholders");
  if (table.rows_.empty()) return fail(number, "the table has no rows");
  return table;
}

std::optional<case_table> case_table::load(const std::filesystem::path& file, table_error* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = {file.string(), 0, "cannot be read"};
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return parse(text.str(), file.string(), error);
}

const case_table::row* case_table::find(const std::string& name) const {
  for (auto& r : rows_)
    if (r.name == name) return &r;
  return nullptr;
}

std::optional<table_error> case_table::check(const std::vector<std::string>& scenario_lines,
                                             const std::string& scenario_file) const {
  for (std::size_t i = 0; i < scenario_lines.size(); ++i) {
    if (skipped(trimmed(scenario_lines[i]))) continue;
    for (auto& p : placeholders_in(scenario_lines[i]))
      if (std::find(placeholders_.begin(), placeholders_.end(), p.name) == placeholders_.end())
        return table_error{
            scenario_file, static_cast<int>(i + 1),
            "unknown placeholder <<" + p.name + ">>; " + file_ + " names " + listed(placeholders_)};
  }
  return std::nullopt;
}

std::string case_table::fill(const std::string& line, const row& r) const {
  std::string out;
  std::size_t from = 0;
  for (auto& p : placeholders_in(line)) {
    auto at = std::find(placeholders_.begin(), placeholders_.end(), p.name);
    if (at == placeholders_.end() || p.pos < from) continue;
    out += line.substr(from, p.pos - from);
    out += r.cells[static_cast<std::size_t>(at - placeholders_.begin())];
    from = p.pos + p.name.size() + 4;
  }
  return out + line.substr(from);
}

}  // namespace scenario
