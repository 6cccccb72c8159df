#pragma once
// The sheets of a workbook as its readers hand them on: each cell's text,
// or its date where the cell is one, by row and column.

#include <chrono>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sources/source_lines.h"

namespace lampcom {

// More cells than a year of term dates could fill: past it a workbook is
// refused before it fills the memory.
inline constexpr std::size_t kMostWorkbookCells = 1'000'000;
// The longest and widest sheet kept: a cell further out is a stray mark.
inline constexpr int kMostSheetRows = 100'000;
inline constexpr int kMostSheetColumns = 1'000;

struct CellRange {
  int first_row = 0, first_column = 0, last_row = 0, last_column = 0;
};

struct WorkbookSheet {
  std::string name;
  std::map<std::pair<int, int>, SourceCell> cells;  // (row, column), from 0
  std::vector<CellRange> merged;
};

// Whether a number format shows a date: its code has a day, month or year
// outside quotes and brackets (an "m" by an hour or seconds is minutes).
bool date_format_code(std::string_view code);
// Excel's own number formats that show dates.
bool builtin_date_format(std::size_t id);
// A number as the sheet shows it: in a date's format (counted in days from
// `origin`) the date, else the number.
SourceCell number_cell(double value, bool date_format, std::chrono::sys_days origin);
// A date as a cell that holds one: its text dd/mm/yyyy.
SourceCell date_cell(std::chrono::year_month_day date);

// An Excel workbook (.xlsx), an OpenDocument one (.ods); throw SourceError.
std::vector<WorkbookSheet> xlsx_sheets(std::string_view bytes);
std::vector<WorkbookSheet> ods_sheets(std::string_view bytes);

// The sheets as lines: a heading for each sheet's name, title rows, and the
// rows of its table.
SourceDocument workbook_document(std::vector<WorkbookSheet> sheets);

}  // namespace lampcom
