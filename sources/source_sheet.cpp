// A workbook (.xlsx, .ods) as lines and cells: its kind told by the parts
// of its package, its sheets read by source_xlsx.cpp and source_ods.cpp,
// here made lines.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "sources/source_encoding.h"
#include "sources/source_readers.h"
#include "sources/workbook_parts.h"
#include "sources/workbook_sheets.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// Title rows and the sheet's name head its rows.
constexpr int kSheetNameLevel = 1;
constexpr int kTitleLevel = 2;
constexpr int kSectionLevel = 3;

// Whether a number format's code shows a date: it has a day, month or year
// outside quotes, escapes and [colour] or [$-locale] brackets (an "m" next
// to an "h" or "s" is minutes).
bool date_code(std::string_view code) {
  bool in_quotes = false, in_brackets = false, escaped = false;
  bool date = false;
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = lower(code[i]);
    if (escaped) {
      escaped = false;
      continue;
    }
    if (c == '\\' || c == '_' || c == '*') {
      escaped = true;
      continue;
    }
    if (c == '"') in_quotes = !in_quotes;
    if (in_quotes) continue;
    if (c == '[') in_brackets = true;
    if (c == ']') in_brackets = false;
    if (in_brackets) continue;
    if (c == ';') break;  // the format of positive numbers is the one that matters
    if (c == 'd' || c == 'y') date = true;
    if (c == 'm') {
      // Minutes when an hour comes before it or seconds after it.
      const std::string_view before = code.substr(0, i);
      const std::string_view after = code.substr(i);
      const bool hour_before = lower(before).find_last_of("hs") != std::string::npos &&
                               lower(before).find_last_of("dy") == std::string::npos;
      const bool seconds_after = lower(after.substr(0, 6)).find('s') != std::string::npos;
      if (!hour_before && !seconds_after) date = true;
    }
  }
  return date;
}

// Excel's own number formats 14 to 22 and the locale ones after them show
// dates (20 and 21 only times).
bool builtin_date(std::size_t id) {
  return (id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58);
}

std::string number_text(double v) {
  char buf[64];
  if (std::abs(v) < 1e15 && v == std::floor(v))
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

}  // namespace

bool date_format_code(std::string_view code) {
  return date_code(code);
}

bool builtin_date_format(std::size_t id) {
  return builtin_date(id);
}

SourceCell date_cell(year_month_day d) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d.day()),
                static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
  return {buf, d};
}

SourceCell number_cell(double value, bool date_format, sys_days origin) {
  if (!std::isfinite(value)) return {};
  // A date's time of day, if any, is dropped; a time alone (under a day) is
  // no date.
  if (date_format && value >= 1 && value < 2'958'466)  // up to the end of 9999
    return date_cell(year_month_day{origin + days{static_cast<int>(std::floor(value))}});
  return {number_text(value), std::nullopt};
}

SourceDocument workbook_document(std::vector<WorkbookSheet> sheets) {
  SourceDocument out;
  out.kind = SourceKind::kSpreadsheet;
  int table = 0;
  for (WorkbookSheet& sheet : sheets) {
    ++table;
    // The rows of the sheet, each cell in its column; a merged range's
    // words stand in its first cell, and in the rows below it where it
    // spans down (the columns to its right stay empty).
    std::map<int, std::map<int, SourceCell>> rows;
    for (auto& [at, cell] : sheet.cells) rows[at.first][at.second] = std::move(cell);
    for (const CellRange& r : sheet.merged) {
      const auto row = rows.find(r.first_row);
      if (row == rows.end()) continue;
      const auto first = row->second.find(r.first_column);
      if (first == row->second.end()) continue;
      const SourceCell top = first->second;
      for (int k = r.first_row + 1; k <= r.last_row && k < kMostSheetRows; ++k)
        rows[k].try_emplace(r.first_column, top);
    }
    if (rows.empty()) continue;
    int first_column = kMostSheetColumns;
    for (const auto& [r, cells] : rows) first_column = std::min(first_column, cells.begin()->first);
    out.lines.push_back({"sheet " + sheet.name,
                         0,
                         {{cell_text(sheet.name), std::nullopt}},
                         kSheetNameLevel,
                         false,
                         0});
    bool table_begun = false;
    for (auto& [r, cells] : rows) {
      SourceLine line;
      line.where = "sheet " + sheet.name + ", row " + std::to_string(r + 1);
      line.number = r + 1;
      for (auto& [col, cell] : cells) {
        line.cells.resize(static_cast<std::size_t>(col - first_column));
        line.cells.push_back(std::move(cell));
      }
      if (line.cells.size() == 1 && !line.cells.front().date) {
        // A row of words in the first column alone: a title over the
        // table, or the heading of a part of it.
        line.heading_level = table_begun ? kSectionLevel : kTitleLevel;
      } else {
        line.table_row = true;
        line.table = table;
        table_begun = true;
      }
      out.lines.push_back(std::move(line));
    }
  }
  if (out.lines.empty()) throw SourceError("the workbook's sheets are empty");
  return out;
}

SourceDocument spreadsheet_source(std::string_view bytes) {
  // An Excel package names its parts in [Content_Types].xml; an
  // OpenDocument one holds its sheets in content.xml. (orcus's own
  // detection ends the program on some damaged packages.)
  bool excel = false, open_document = false;
  try {
    const Package package(bytes);
    excel = package.part("[Content_Types].xml").has_value();
    open_document = package.part("content.xml").has_value();
  } catch (const std::exception& e) {
    throw SourceError(std::string("the workbook cannot be read: ") + e.what());
  }
  if (excel) return workbook_document(xlsx_sheets(bytes));
  if (open_document) return workbook_document(ods_sheets(bytes));
  throw SourceError(
      "a ZIP file that is neither an Excel (.xlsx) nor an OpenDocument (.ods) workbook");
}

}  // namespace lampcom
