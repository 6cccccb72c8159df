#pragma once
// A source's lines as one string each, for tables of expectations:
// "table 1, row 2 (table 1): Autumn | 03/09/2025=2025-09-03", a heading
// "line 4 (h2): Term dates 2025-26", an empty cell as "".
#include <cstdio>
#include <string>
#include <vector>

#include "sources/source_lines.h"

namespace lampcom::testing {

inline std::string shown(const SourceLine& line) {
  std::string s = line.where;
  if (line.heading_level) s += " (h" + std::to_string(line.heading_level) + ")";
  if (line.table_row) s += " (table " + std::to_string(line.table) + ")";
  s += ":";
  for (std::size_t i = 0; i < line.cells.size(); ++i) {
    const SourceCell& c = line.cells[i];
    s += i == 0 ? " " : " | ";
    s += c.text.empty() && !c.date ? "\"\"" : c.text;
    if (c.date) {
      char buf[24];
      std::snprintf(buf, sizeof buf, "=%04d-%02u-%02u", static_cast<int>(c.date->year()),
                    static_cast<unsigned>(c.date->month()), static_cast<unsigned>(c.date->day()));
      s += buf;
    }
  }
  return s;
}

inline std::vector<std::string> shown(const SourceDocument& doc) {
  std::vector<std::string> out;
  for (const SourceLine& l : doc.lines) out.push_back(shown(l));
  return out;
}

}  // namespace lampcom::testing
