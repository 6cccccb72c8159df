// Workbooks as lines and cells: every sheet, a date-formatted number a
// date, text as text, title rows as headings, merged cells in place.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "sources/source_readers.h"
#include "sources/workbook_sheets.h"
#include "tests/sources/source_shown.h"

namespace lampcom {
namespace {

using testing::shown;
using Lines = std::vector<std::string>;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(LAMPCOM_TEST_SOURCES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct WorkbookCase {
  const char* file;
  Lines lines;
};

TEST(SourceSheet, WorkbooksBecomeRowsOfCells) {
  const std::vector<WorkbookCase> cases = {
      // Parts named from the package's root, inline strings, a merged
      // title and a label merged over two rows, a date-time and an ISO
      // date, a time and a count that are no dates.
      {"rooted-inline.xlsx",
       {"sheet Term dates (h1): Term dates", "sheet Term dates, row 1 (h2): Stoke Primary",
        "sheet Term dates, row 3 (table 1): Term | Starts | Ends | Days",
        "sheet Term dates, row 4 (table 1): Autumn | 03/09/2025=2025-09-03 | "
        "14/11/2025=2025-11-14 | 73",
        "sheet Term dates, row 5 (table 1): Autumn | 0.375 | Half term | 16/02/2026=2026-02-16 | "
        "TRUE",
        "sheet Term dates, row 6 (table 1): Spring term | 1.5", "sheet Notes (h1): Notes",
        "sheet Notes, row 2 (h2): Notes only"}},
      // Shared strings (a rich run, a phonetic guide left out), days
      // counted from 1904, cells without their addresses.
      {"excel-1904.xlsx",
       {"sheet 2025-26 (h1): 2025-26", "sheet 2025-26, row 2 (table 1): \"\" | Term | First day",
        "sheet 2025-26, row 3 (table 1): \"\" | INSET day | 03/09/2025=2025-09-03",
        "sheet 2025-26, row 4 (table 1): INSET day | 06/09/2025=2025-09-06"}},
      // Covered cells keep the columns after them in place.
      {"merged.ods",
       {"sheet 2025-26 (h1): 2025-26", "sheet 2025-26, row 1 (h2): Callow Croft Term Dates",
        "sheet 2025-26, row 2 (table 1): Term | Date | Note",
        "sheet 2025-26, row 3 (table 1): Term 1 | 2025-09-01=2025-09-01 | INSET Day",
        "sheet 2025-26, row 4 (table 1): Term 1 | 2025-09-02T00:00:00=2025-09-02 | INSET Day",
        "sheet 2025-26, row 5 (table 1): Term 2 | Monday 3rd November 2025 to Friday 19th "
        "December 2025"}},
  };
  for (const WorkbookCase& c : cases)
    EXPECT_EQ(shown(spreadsheet_source(fixture(c.file))), c.lines) << c.file;
}

struct FormatCase {
  const char* code;
  bool date;
};

TEST(SourceSheet, ANumberFormatShowsADateByItsDaysMonthsOrYears) {
  const std::vector<FormatCase> cases = {
      {"dd/mm/yyyy", true},      {"dddd d mmmm yyyy", true}, {"[$-809]d mmm yy;@", true},
      {"mmm-yy", true},          {"d/m/yy h:mm", true},      {"h:mm", false},
      {"[h]:mm:ss", false},      {"mm:ss", false},           {"0.00", false},
      {"\"Day\" 0", false},      {"General", false},         {"[Red]0;[Blue]-0", false},
      {"#,##0 \"days\"", false}, {"0 \\d", false},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(date_format_code(c.code), c.date) << c.code;
  for (std::size_t id : {14u, 15u, 22u}) EXPECT_TRUE(builtin_date_format(id)) << id;
  for (std::size_t id : {0u, 2u, 20u, 21u, 49u}) EXPECT_FALSE(builtin_date_format(id)) << id;
}

TEST(SourceSheet, ADateNumberIsCountedFromTheWorkbooksDayZero) {
  using namespace std::chrono;
  const sys_days excel{year{1899} / December / 30};
  EXPECT_EQ(number_cell(45903, true, excel).date, year{2025} / September / 3);
  EXPECT_EQ(number_cell(45903.99, true, excel).date, year{2025} / September / 3);
  EXPECT_EQ(number_cell(45903, false, excel).text, "45903");
  EXPECT_FALSE(number_cell(0.5, true, excel).date);  // a time of day alone
  EXPECT_FALSE(number_cell(1e300, true, excel).date);
}

TEST(SourceSheet, WhatIsNoWorkbookIsRefused) {
  std::string cut = fixture("excel-1904.xlsx");
  cut.resize(cut.size() / 2);
  // A part whose directory entry claims 2 GB: refused before any room is
  // made for it.
  std::string claims = fixture("excel-1904.xlsx");
  const std::size_t entry = claims.find("PK\x01\x02");
  ASSERT_NE(entry, std::string::npos);
  claims.replace(entry + 24, 4, "\xFF\xFF\xFF\x7F");
  for (const std::string& bytes : {cut, claims, std::string("PK\x03\x04 not a zip", 14)})
    EXPECT_THROW(spreadsheet_source(bytes), SourceError);
}

}  // namespace
}  // namespace lampcom
