// The files made from real term-date pages, each read as the kind it is,
// and lines of a few of them as the reader makes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "sources/read_source.h"
#include "tests/sources/source_shown.h"

namespace lampcom {
namespace {

using testing::shown;
namespace fs = std::filesystem;

// The directory comes from a macro that the build has to define; the file names in the tables
// below are joined to it.
const fs::path kCorpus = LAMPCOM_TERMS_CORPUS;

// Reads the bytes unchanged, as PDFs and workbooks are binary. A name that cannot be opened gives
// an empty string and no error here, which is why the test of kinds asserts that the bytes are not
// empty.
std::string corpus_file(const std::string& name) {
  std::ifstream in(kCorpus / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// file is a bare name inside kCorpus; kind is what both the detection and the full read must
// report for it.
struct KindCase {
  const char* file;
  SourceKind kind;
};

// Built on the first call and kept for the rest of the run. The kind goes with the extension here:
// .csv is kTable, .xlsx and .ods are kSpreadsheet, .ics is kCalendar. The reader is handed the
// bytes alone, so it has to reach the same answer without the name, even between .csv and .txt.
const std::vector<KindCase>& kinds() {
  static const std::vector<KindCase> cases = {
      {"all-hallows-secondary-2026-27.html", SourceKind::kHtml},
      {"bishopsmere-ce-primary-2025-26.html", SourceKind::kHtml},
      {"bluegate-junior-2024-25.txt", SourceKind::kText},
      {"bramwell-borough-2024-25.pdf", SourceKind::kPdf},
      {"brookfield-park-2025-26.txt", SourceKind::kText},
      {"callow-croft-primary-2025-26.ods", SourceKind::kSpreadsheet},
      {"clarkwell-academy-2025-26.html", SourceKind::kHtml},
      {"curran-primary-2025-26.txt", SourceKind::kText},
      {"cyngor-bro-alun-2025-26.txt", SourceKind::kText},
      {"dunmore-primary-2025-26.html", SourceKind::kHtml},
      {"earlsmead-primary-2024-25.xlsx", SourceKind::kSpreadsheet},
      {"east-renmuir-council-2024-25.xlsx", SourceKind::kSpreadsheet},
      {"eastmoor-high-2025-26.pdf", SourceKind::kPdf},
      {"edinvale-term-dates-2025-26.txt", SourceKind::kText},
      {"enniskeen-nursery-2025-26-spring-summer.txt", SourceKind::kText},
      {"hazelnut-preschool-2025-26.txt", SourceKind::kText},
      {"holmbeck-university-academy-2027-28.ics", SourceKind::kCalendar},
      {"inverwick-primary-2025-26.txt", SourceKind::kText},
      {"kilmeen-primary-2025-26.xlsx", SourceKind::kSpreadsheet},
      {"lady-margery-thornbury-primary-2024-25.txt", SourceKind::kText},
      {"llanfair-isaf-cv-primary-2024-25.csv", SourceKind::kTable},
      {"middleburn-council-2024-25.pdf", SourceKind::kPdf},
      {"monksburn-primary-2024-25.html", SourceKind::kHtml},
      {"nettlecombe-junior-2024-25.ods", SourceKind::kSpreadsheet},
      {"oakhaven-academy-2024-25.csv", SourceKind::kTable},
      {"oakmount-special-school-2025-26.ics", SourceKind::kCalendar},
      {"old-forge-playgroup-2025-26.pdf", SourceKind::kPdf},
      {"pelford-primary-2025-26.csv", SourceKind::kTable},
      {"perthmuir-school-holidays-2025.pdf", SourceKind::kPdf},
      {"poolbridge-grammar-2025-26.ics", SourceKind::kCalendar},
      {"seaholme-infant-2025-26.txt", SourceKind::kText},
      {"shawcross-primary-2026-27.txt", SourceKind::kText},
      {"st-jeromes-rc-school-2025-26.txt", SourceKind::kText},
      {"st-mauras-mount-academy-2025-26.html", SourceKind::kHtml},
      {"stoke-ashwell-primary-2026-27.xlsx", SourceKind::kSpreadsheet},
      {"tower-brae-nursery-2024-25.txt", SourceKind::kText},
      {"walmsgate-junior-2026-27.pdf", SourceKind::kPdf},
      {"westholme-specialist-college-2025-26.txt", SourceKind::kText},
      {"wheatcroft-meadow-infants-2026-27.html", SourceKind::kHtml},
      {"ysgol-plas-y-garn-2025-26.html", SourceKind::kHtml},
  };
  return cases;
}

class SourceCorpus : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test body from running, so a machine without the corpus reports
  // these tests as skipped instead of failing on the first file.
  void SetUp() override {
    if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no term-dates corpus at " << kCorpus;
  }
};

// Holds the table and the directory against each other: a listed name with no readable file fails
// in the first loop, a file with no entry fails in the second.
TEST_F(SourceCorpus, EveryFileIsReadAsTheKindItIs) {
  std::set<std::string> listed;
  for (const KindCase& c : kinds()) {
    listed.insert(c.file);
    const std::string bytes = corpus_file(c.file);
    // ASSERT leaves the whole test, so one empty file also stops the files after it and the
    // directory check.
    ASSERT_FALSE(bytes.empty()) << c.file;
    // Detection is checked by itself before the full read, so a failure tells which of the two
    // disagrees with the table.
    EXPECT_EQ(source_kind_name(source_kind_of(bytes)), source_kind_name(c.kind)) << c.file;
    const SourceDocument doc = read_source(bytes);
    EXPECT_EQ(doc.kind, c.kind) << c.file;
    EXPECT_FALSE(doc.lines.empty()) << c.file;
  }
  // A file added to the corpus is added here too.
  for (const auto& e : fs::directory_iterator(kCorpus)) {
    const std::string name = e.path().filename().string();
    // Among text files only names ending in .pdf.txt are passed over; a plain .txt is a source and
    // must be listed. The iterator does not go into subdirectories but does return their names, so
    // a directory put here fails the check too.
    if (name.ends_with(".pdf.txt") || name == "MANIFEST.json" || name == "README.md") continue;
    EXPECT_TRUE(listed.contains(name)) << name << " is not in the table of kinds";
  }
}

// The line has to match to the character: "" stands for an empty cell, and a workbook's date cell
// carries its ISO date after an equals sign, as in 28/10/2024=2024-10-28.
struct LineCase {
  const char* file;
  const char* line;  // as shown(), "where (h2) (table 1): cell | cell"
};

// Only the lines named are looked for; whatever else a file gives, and in what order, is not
// checked here.
TEST_F(SourceCorpus, RepresentativeLinesHaveTheirCells) {
  const std::vector<LineCase> cases = {
      // A web page's table row, its cells apart; a list item of two spans.
      {"bishopsmere-ce-primary-2025-26.html",
       "table 2, row 3 (table 2): Autumn term 1 | Wednesday 3rd September | Friday 24th October"},
      {"st-mauras-mount-academy-2025-26.html",
       "line 19: Half Term | 20th Oct 2025 - 31st Oct 2025"},
      {"wheatcroft-meadow-infants-2026-27.html", "line 36 (h3): Autumn Term 2026"},
      // A PDF table row keeps its columns apart, an empty first column in
      // place, a cell wrapped over two lines one cell.
      {"bramwell-borough-2024-25.pdf",
       "page 1, line 6 (table 1): Autumn 2024 | Tuesday 27 August to Friday 18 October | 39"},
      {"bramwell-borough-2024-25.pdf",
       "page 1, line 8 (table 1): \"\" | Monday 4 November to Friday 20 December | 35"},
      {"old-forge-playgroup-2025-26.pdf",
       "page 1, line 4 (table 1): Autumn Term 2025 (14 weeks) | Monday 1st September to Friday "
       "12th December (Party Day) (morning session only) | 27th \xE2\x80\x93 31st October"},
      {"eastmoor-high-2025-26.pdf", "page 1, line 14 (h2): Spring Term 2026"},
      // Date cells of workbooks are dates; text cells stay text.
      {"nettlecombe-junior-2024-25.ods",
       "sheet Term Dates, row 8 (table 1): TERM 5 | Wednesday, 23rd April 2025 | "
       "Friday 23 May 2025=2025-05-23"},
      {"earlsmead-primary-2024-25.xlsx",
       "sheet Term dates 2024-25, row 6 (table 1): Half Term Holiday | 28/10/2024=2024-10-28 | "
       "01/11/2024=2024-11-01"},
      {"stoke-ashwell-primary-2026-27.xlsx", "sheet Term dates, row 11 (h3): TERM DATES 2026-2027"},
      // Pasted text split at tabs, pipes and wide gaps; CSV fields as cells.
      {"shawcross-primary-2026-27.txt",
       "line 6: October half term | Friday 23rd October 2026 | Monday 2nd November 2026"},
      {"lady-margery-thornbury-primary-2024-25.txt",
       "line 3: START OF TERM 1 | Tuesday 3rd September 2024"},
      {"curran-primary-2025-26.txt", "line 9: Autumn Term: | 27th August - 24th October 2025"},
      {"llanfair-isaf-cv-primary-2024-25.csv",
       "line 2 (table 1): Autumn | 02/09/2024 | 28/10/2024 | 01/11/2024 | 20/12/2024"},
  };
  // A file with two cases is read anew for each. A line not found lets the remaining cases run,
  // but an exception from read_source ends the test at that file.
  for (const LineCase& c : cases) {
    const std::vector<std::string> lines = shown(read_source(corpus_file(c.file)));
    EXPECT_TRUE(std::find(lines.begin(), lines.end(), c.line) != lines.end())
        << c.file << " has no line\n  " << c.line;
  }
}

}  // namespace
}  // namespace lampcom
