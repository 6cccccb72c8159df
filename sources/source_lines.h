#pragma once
// Every shape term dates are published in, made one thing: the lines of the
// source in reading order, each with its cells. A pasted page, a saved web
// page, a PDF leaflet, a spreadsheet and a CSV table all come out so, and one
// reader then finds the dates, ranges and lists in the cells and the labels
// and headings they belong to. The kind of source is told from its bytes,
// never from its name.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom {

enum class SourceKind { kText, kTable, kHtml, kPdf, kSpreadsheet, kCalendar };

// "text", "table", "html", "pdf", "spreadsheet", "calendar".
std::string_view source_kind_name(SourceKind kind);

struct SourceCell {
  std::string text;  // UTF-8, blanks run together, no control characters
  // A spreadsheet cell typed as a date holds it here (its text is then the
  // date as the sheet shows it, or empty).
  std::optional<std::chrono::year_month_day> date;
};

struct SourceLine {
  // Where the line is, for the operator: "line 4", "page 2, line 7",
  // "sheet Dates, row 3", "table 1, row 5".
  std::string where;
  int number = 0;  // the line of a text (from 1); the row of a table or a sheet
  std::vector<SourceCell> cells;
  // A heading of the page (<h1>..<h6>, a caption, a sheet's title row, a
  // line of a leaflet set apart): its words and years carry to the lines
  // after it, up to the next heading of its level or above.
  int heading_level = 0;   // 0: not a heading; 1 the highest
  bool table_row = false;  // a row of a table whose first row names its columns
  int table = 0;           // which table of the source (from 1), 0 for none
};

struct SourceDocument {
  SourceKind kind = SourceKind::kText;
  std::vector<SourceLine> lines;
};

// Input that cannot be read as any source: the message is one line.
class SourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace lampcom
