// The fleet sheet: rows broken into pages with a heading on every page, a
// group's heading never alone at a page's foot; and the PDF the real
// program draws, read back with poppler's tools.
#include "renderers/fleet_sheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "register/site_table.h"
#include "register/unit_register.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::have_program;
using testing::run_program;
using testing::TempDir;

// Only the shape is set: rows keep their default contents and an untitled group keeps its default
// title. Sizes {200, 3, 97} with titled set give three groups, Area 0 to Area 2.
FleetSheet sheet_of_groups(const std::vector<std::size_t>& sizes, bool titled) {
  FleetSheet sheet;
  for (std::size_t g = 0; g < sizes.size(); ++g) {
    FleetGroup group;
    if (titled) group.title = "Area " + std::to_string(g);
    group.rows.resize(sizes[g]);
    sheet.groups.push_back(group);
  }
  return sheet;
}

// Walks the pages in order, checking heading lines where they stand and collecting the row lines,
// then compares those with the sizes that built the sheet. The cases take in an empty group, one
// long untitled group, many groups of a single row, where headings come as often as rows, and a
// tiny group between two long ones.
TEST(FleetSheetPages, EveryRowOnceInOrderAndNoHeadingAloneAtTheFoot) {
  struct Case {
    std::vector<std::size_t> sizes;
    bool titled;
  };
  for (const Case& c : std::vector<Case>{{{0}, false},
                                         {{1000}, false},
                                         {{35, 35, 35}, true},
                                         {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                           1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
                                          true},
                                         {{200, 3, 97}, true}}) {
    const FleetSheet sheet = sheet_of_groups(c.sizes, c.titled);
    const auto pages = fleet_sheet_pages(sheet);
    ASSERT_FALSE(pages.empty());
    // The capacity of a page is measured as the longest page found, so the test holds no number of
    // its own for it.
    std::size_t room = 0;
    for (const auto& p : pages) room = std::max(room, p.size());
    std::vector<SheetLine> rows;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      const auto& page = pages[p];
      for (std::size_t i = 0; i < page.size(); ++i) {
        // A line's row counts from 0 within its group; a negative one marks a heading.
        if (page[i].row >= 0) {
          rows.push_back(page[i]);
          continue;
        }
        ASSERT_TRUE(c.titled);
        // This also keeps the read of page[i + 1] below in range.
        ASSERT_LT(i + 1, page.size()) << "a heading alone at the foot of page " << p + 1;
        EXPECT_EQ(page[i + 1].group, page[i].group);
      }
      // A titled group going on from the page before is headed again.
      if (c.titled && !page.empty()) {
        EXPECT_EQ(page.front().row, -1) << "page " << p + 1;
      }
    }
    // expected runs on across the groups while r starts again at 0: with {200, 3, 97}, rows[200]
    // must be row 0 of group 1 and rows[203] row 0 of group 2.
    std::size_t expected = 0;
    for (std::size_t g = 0; g < c.sizes.size(); ++g)
      for (std::size_t r = 0; r < c.sizes[g]; ++r, ++expected) {
        ASSERT_LT(expected, rows.size());
        EXPECT_EQ(rows[expected].group, g);
        EXPECT_EQ(rows[expected].row, static_cast<int>(r));
      }
    // The loop stops at the last expected row, so only the total shows up a surplus one after it.
    EXPECT_EQ(rows.size(), expected);
    // With no headings to take up lines, the rows must fit in the fewest pages. The division
    // rounds up: a room of 30 would want (1000 + 29) / 30 = 34 pages.
    if (c.sizes == std::vector<std::size_t>{1000}) {
      EXPECT_EQ(pages.size(), (1000 + room - 1) / room);
    }
  }
}

// A register of `n` sites in four areas, the names in several scripts, the
// first half given plans.
std::string fleet_register(const TempDir& dir, int n) {
  const std::string path = dir.file("LAMPCOM.DB").string();
  // The register object lives only until this function returns, so it is gone before the caller
  // starts the program on the same file.
  reg::UnitRegister r(path, reg::UnitRegister::Open::kCreate);
  std::vector<reg::Site> sites;
  std::vector<reg::MadePlan> plans;
  const char* areas[] = {"Gŵyr", "North", "Ærø Road", ""};
  for (int i = 0; i < n; ++i) {
    reg::Site s;
    char code[16];
    std::snprintf(code, sizeof code, "S%04d", i);
    s.code = code;
    s.name = "Crossing " + std::to_string(i);
    s.unit = 5000 + i;
    // Every seventh site (0, 7, 14 and so on) has a name too long for the school column, to show
    // how the sheet cuts it.
    s.school = i % 7 == 0 ? "Ysgol Gynradd Llanfair-ym-Muallt a Phlas-y-Garn (y campws newydd)"
                          : "Ysgol Pont-y-pŵl " + std::to_string(i);
    s.nation = "Wales";
    s.terms = "t.csv";
    s.tables = "T.TBL";
    // The areas go round in turn, so 200 sites give 50 to each; the empty one stands for a site
    // without an area.
    s.area = areas[i % 4];
    sites.push_back(s);
    // With n = 200 the sites S0000 to S0099 get a plan; with n = 3 the half rounds down to 1 and
    // only S0000 does.
    if (i < n / 2)
      plans.push_back(
          {s.code, s.unit, std::vector<std::uint8_t>(582, 1), {s.code + ".927", "", "2027-28", 1}});
  }
  reg::SiteTable(r).import(sites, 1);
  reg::SiteTable(r).keep_plans(plans);
  return path;
}

TEST(FleetSheetPdf, TwoHundredUnitsOnA4LandscapeWithTheHeadingAndNumberOnEveryPage) {
  if (!have_program("pdftotext") || !have_program("pdfinfo")) GTEST_SKIP() << "no poppler-utils";
  TempDir dir;
  const std::string db = fleet_register(dir, 200);
  const std::string pdf = dir.file("FLEET.pdf").string();
  // A fixed --today keeps the drawn date and the count of units due the same whenever the test
  // runs.
  const auto drawn = run_program(
      LAMPCOM_BINARY, {"units", "--sheet", "-o", pdf, "--register", db, "--today", "2027-07-01"});
  ASSERT_EQ(drawn.status, 0) << drawn.err;
  const auto info = run_program("pdfinfo", {pdf});
  // A4 on its side, 297 by 210 mm, in points of 1/72 inch.
  EXPECT_NE(info.out.find("841.89 x 595.28 pts (A4)"), std::string::npos) << info.out;
  const auto pages_at = info.out.find("Pages:");
  ASSERT_NE(pages_at, std::string::npos);
  // The 6 steps over the word Pages: itself, then the padding is skipped; stoi stops at the end of
  // the number.
  const int pages = std::stoi(info.out.substr(info.out.find_first_not_of(' ', pages_at + 6)));
  EXPECT_GE(pages, 6);
  // The count the program reports must agree with the one read from the PDF.
  EXPECT_NE(drawn.out.find(std::to_string(pages) + " pages, 200 units"), std::string::npos)
      << drawn.out;
  std::string all;
  // Each page is read alone, with -f and -l both set to p, so a heading missing from one page
  // cannot be hidden by its neighbours.
  for (int p = 1; p <= pages; ++p) {
    const auto page = run_program(
        "pdftotext", {"-raw", "-f", std::to_string(p), "-l", std::to_string(p), pdf, "-"});
    ASSERT_EQ(page.status, 0);
    for (const std::string& words :
         {std::string("Fleet of LAMPCOM.DB"), std::string("drawn 2027-07-01"),
          std::string("200 units, 200 due"),
          "page " + std::to_string(p) + " of " + std::to_string(pages),
          std::string("Site Unit School Plan Last agreed send Drift Flags")})
      EXPECT_NE(page.out.find(words), std::string::npos) << "page " << p << ": " << words;
    all += page.out;
  }
  // These need to stand only somewhere in the sheet. Site 1 ties several together: unit 5001, area
  // North, and a plan, S0001.927, as it is in the first half.
  for (const char* words :
       {"Area: Gŵyr", "Area: Ærø Road", "Area: North", "No area given", "Ysgol Pont-y-pŵl 1",
        "S0001 5001", "S0001.927", "DUE: never visited", "DUE: no plan assigned"})
    EXPECT_NE(all.find(words), std::string::npos) << words;
  // The long school name is cut to its column, never over the next one.
  EXPECT_EQ(all.find("(y campws newydd)"), std::string::npos);
  EXPECT_NE(all.find("Ysgol Gynradd Llanfair"), std::string::npos);
}

// --print hands the written sheet to lp as one argument, as the calendar
// does; an lp that refuses it is an error, never a sheet said printed.
TEST(FleetSheetPdf, PrintGivesTheSheetToLp) {
  TempDir dir;
  const std::string db = fleet_register(dir, 3);
  const auto bin = dir.file("bin");
  std::filesystem::create_directory(bin);
  dir.write("bin/lp", std::string("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done "
                                  "> \"$LP_ARGS\"\nexit \"$LP_STATUS\"\n"));
  // Without the execute permission the search along PATH would not run this script.
  std::filesystem::permissions(bin / "lp", std::filesystem::perms::owner_all);
  // Kept so that the search path can be put back after both runs; the programs started in between
  // inherit the changed one.
  const std::string old_path = std::getenv("PATH");
  ::setenv("PATH", (bin.string() + ":" + old_path).c_str(), 1);
  ::setenv("LP_ARGS", dir.file("lp-args.txt").c_str(), 1);
  ::setenv("LP_STATUS", "0", 1);
  const std::string pdf = dir.file("FLEET.pdf").string();
  const auto printed =
      run_program(LAMPCOM_BINARY, {"units", "--sheet", "-o", pdf, "--print", "--register", db});
  ::setenv("LP_STATUS", "1", 1);
  const auto refused =
      run_program(LAMPCOM_BINARY, {"units", "--sheet", "-o", pdf, "--print", "--register", db});
  ::setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(printed.status, 0) << printed.err;
  // The script overwrites its file on each call, so this reads what the second, refused run
  // passed; both runs have the same command line.
  const auto args = dir.read("lp-args.txt");
  EXPECT_EQ(std::string(args.begin(), args.end()),
            "[-s]\n[-t]\n[LAMPCOM fleet sheet]\n[" + pdf + "]\n");
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("lp did not take the fleet sheet (exit status 1)"), std::string::npos)
      << refused.err;
}

// Each run lacks one thing the sheet needs, and the message must name it.
TEST(FleetSheetPdf, TheSheetNeedsAnOutputAndARegister) {
  TempDir dir;
  // The register named here was never made either, yet the missing -o is what must be reported.
  const auto no_output = run_program(
      LAMPCOM_BINARY, {"units", "--sheet", "--register", dir.file("LAMPCOM.DB").string()});
  EXPECT_EQ(no_output.status, 2);
  EXPECT_NE(no_output.err.find("--sheet needs -o FLEET.pdf"), std::string::npos) << no_output.err;
  const auto no_register =
      run_program(LAMPCOM_BINARY, {"units", "--sheet", "-o", dir.file("F.pdf").string(),
                                   "--register", dir.file("NONE.DB").string()});
  EXPECT_EQ(no_register.status, 2);
  EXPECT_NE(no_register.err.find("no register here"), std::string::npos) << no_register.err;
  // The refusal must come without leaving an output file behind.
  EXPECT_FALSE(dir.exists("F.pdf"));
}

}  // namespace
}  // namespace lampcom
