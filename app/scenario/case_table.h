#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace scenario {

// Where a cases file or a table's scenario file goes wrong, and why.
struct table_error {
  std::string file;
  int line = 0;
  std::string reason;
};

// The cases of a table scenario: beside `NAME.scenario`, `NAME.cases` holds a header line of
// placeholder names and then one row per run, one cell per placeholder. The scenario file runs
// once per row, each `<<name>>` in its steps replaced by the row's cell as written (quotes and
// all). A row is named by its first cell. Blank lines and lines starting with # are skipped, as in
// scenario files.
class case_table {
 public:
  struct row {
    std::string name;
    int line = 0;  // in the cases file
    std::vector<std::string> cells;
  };

  // The cases file that makes a scenario file a table: the same name, ending in .cases.
  static std::filesystem::path beside(const std::filesystem::path& scenario_file);
  // The table in a cases file's text; nullopt with the line at fault.
  static std::optional<case_table> parse(const std::string& text, const std::string& file,
                                         table_error* error);
  static std::optional<case_table> load(const std::filesystem::path& file, table_error* error);

  const std::vector<std::string>& placeholders() const { return placeholders_; }
  const std::vector<row>& rows() const { return rows_; }
  const row* find(const std::string& name) const;

  // Every placeholder in the scenario's steps is one the header names; nullopt when so, else the
  // first line that uses another.
  std::optional<table_error> check(const std::vector<std::string>& scenario_lines,
                                   const std::string& scenario_file) const;
  // The line with each placeholder replaced by the row's cell.
  std::string fill(const std::string& line, const row& r) const;

 private:
  std::string file_;
  std::vector<std::string> placeholders_;
  std::vector<row> rows_;
};

}  // namespace scenario
