// lampcom check: one finding of each kind at its date, nothing on a clean
// plan, and the changeover dates against the zone database.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>

#include "commands/check_command.h"
#include "plan/plan_checks.h"
#include "tests/commands/plan_builder.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using testing::PlanBuilder;
using testing::TempDir;

constexpr const char* kSchoolDay = "081500090500150000154500";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

struct Result {
  int status;
  std::string out, err;
};

Result check(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = check_command(views, out, err);
  return {status, out.str(), err.str()};
}

// A plan from 1 September 2026 with the right changeover dates and table 1
// on every weekday that is not a bank holiday.
PlanBuilder clean_plan() {
  PlanBuilder b("01:09:26");
  b.table(1, kSchoolDay).changeovers("28:03:27", "25:10:26").weekdays_except_holidays();
  return b;
}

TEST(Check, CleanPlanHasNoFindings) {
  TempDir dir;
  dir.write("SCHOOL.926", clean_plan().bytes());
  const Result r = check({dir.file("SCHOOL.926").string()});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.status, 0);
}

// --nation says whose bank holidays a plan must not run on: a plan clean for
// England runs on days Scotland and Northern Ireland close (St Andrew's Day,
// 2 January's substitute, St Patrick's Day); Wales shares England's.
TEST(Check, TheNationsOwnBankHolidays) {
  TempDir dir;
  dir.write("SCHOOL.926", clean_plan().bytes());
  const std::string file = dir.file("SCHOOL.926").string();
  const Result scotland = check({"--nation", "scotland", file});
  EXPECT_EQ(scotland.status, 1);
  EXPECT_NE(scotland.out.find("Mon 30 Nov 2026: table 1 runs on a bank holiday (St Andrew's Day)"),
            std::string::npos)
      << scotland.out;
  EXPECT_NE(scotland.out.find("Mon 4 Jan 2027: table 1 runs on a bank holiday (2nd January "
                              "(substitute day))"),
            std::string::npos)
      << scotland.out;
  const Result ireland = check({"--nation", "northern-ireland", file});
  EXPECT_NE(ireland.out.find("Wed 17 Mar 2027: table 1 runs on a bank holiday (St Patrick's Day)"),
            std::string::npos)
      << ireland.out;
  EXPECT_EQ(check({"--nation", "wales", file}).status, 0);
  const Result bad = check({"--nation", "ulster", file});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--nation ulster: england, wales, scotland or northern-ireland"),
            std::string::npos);
}

TEST(Check, OneFindingOfEachKind) {
  TempDir dir;
  PlanBuilder b = clean_plan();
  b.table(2, "081500090500090000093000")           // cycles 1 and 2 overlap
      .table(3, "154500150000")                    // OFF before ON
      .day(10, 10, 1)                              // Saturday
      .day(12, 25, 1)                              // Christmas Day
      .changeovers("28:03:27", "01:11:26");        // the clocks go back on 25 October
  for (int d = 12; d <= 16; ++d) b.day(10, d, 4);  // table 4 has no times
  // Named for October: the schedule starts in September.
  dir.write("SCHOOL.A26", b.bytes());
  const std::string name = dir.file("SCHOOL.A26").string();
  const Result r = check({name});
  const std::vector<std::string> expected = {
      name + ": start date Tue 1 Sep 2026 does not match the name's .A26 (October 2026)",
      name + ": Sat 10 Oct 2026: table 1 runs on a Saturday",
      name + ": Mon 12 Oct 2026 - Fri 16 Oct 2026: table 4 has no switch times",
      name + ": Fri 25 Dec 2026: table 1 runs on a bank holiday (Christmas Day)",
      name + ": GMT date Sun 1 Nov 2026: the clocks go back on Sun 25 Oct 2026",
      name + ": table 2: cycles 1 (08:15-09:05) and 2 (09:00-09:30) overlap",
      name + ": table 3 cycle 1: 15:45-15:00 runs backwards",
  };
  EXPECT_EQ(lines_of(r.out), expected);
  EXPECT_EQ(r.status, 1);

  const Result quiet = check({"--quiet", name});
  EXPECT_EQ(quiet.out, "");
  EXPECT_EQ(quiet.status, 1);
}

TEST(Check, MissingChangeoverDatesAndExtraHolidays) {
  TempDir dir;
  PlanBuilder b = clean_plan();
  b.changeovers("00:00:00", "00:00:00");
  dir.write("SCHOOL.926", b.bytes());
  dir.write("closed.txt", std::string("# one-off days\n\n2027-06-04 Jubilee\n2027-06-07\n"));
  const Result r =
      check({"--holidays", dir.file("closed.txt").string(), dir.file("SCHOOL.926").string()});
  const std::string name = dir.file("SCHOOL.926").string();
  EXPECT_EQ(lines_of(r.out),
            (std::vector<std::string>{
                name + ": Fri 4 Jun 2027: table 1 runs on a holiday (Jubilee)",
                name + ": Mon 7 Jun 2027: table 1 runs on a holiday (from the holiday list)",
                name + ": no BST/GMT changeover dates (the clocks go forward on Sun 28 Mar 2027 "
                       "and back on Sun 25 Oct 2026)"}));
  EXPECT_EQ(r.status, 1);
}

TEST(Check, DamagedFileGivesFindingsNotACrash) {
  PlanBuilder b = clean_plan();
  auto bytes = b.bytes();
  bytes[31] = 31;     // start day 31 ...
  bytes[63] = 2;      // ... of February
  bytes[390] = 0x3A;  // table 1 cycle 1 ON hour is not BCD
  const auto findings = check_plan("SCHOOL.926", bytes, CheckOptions{});
  EXPECT_EQ(findings,
            (std::vector<std::string>{
                "no start date: bytes 32, 64 and 96 hold 31, 2 and 26, which is not a day",
                "table 1 cycle 1: the bytes 0x3A 0x15 0x00 0x09 0x05 0x00 are not switch times"}));
  EXPECT_EQ(check_plan("SCHOOL.926", std::span(bytes).first(100), CheckOptions{}),
            std::vector<std::string>{"the file is 100 bytes, but a control data file has 583"});
}

// Europe/London has followed the European rule since 1996: the last Sunday
// of March and of October. The old rule of the program (the Sunday after the
// fourth Saturday of October) differs when October's last Sunday is the 30th
// or 31st, and such a date is reported.
std::vector<std::string> changeover_findings(int y, sys_days bst, sys_days gmt) {
  const int yy = y % 100;
  char start[16], bst_text[16], gmt_text[16], name[16];
  std::snprintf(start, sizeof start, "01:01:%02d", yy);
  const year_month_day b{bst}, g{gmt};
  std::snprintf(bst_text, sizeof bst_text, "%02u:03:%02d", static_cast<unsigned>(b.day()), yy);
  std::snprintf(gmt_text, sizeof gmt_text, "%02u:10:%02d", static_cast<unsigned>(g.day()), yy);
  std::snprintf(name, sizeof name, "YEAR.1%02d", yy);
  PlanBuilder p(start);
  p.table(1, kSchoolDay).day(1, 5, 1).changeovers(bst_text, gmt_text);
  std::vector<std::string> out;
  for (const auto& f : check_plan(name, p.bytes(), CheckOptions{}))
    if (f.starts_with("BST") || f.starts_with("GMT") || f.starts_with("no BST")) out.push_back(f);
  return out;
}

TEST(Check, ChangeoverDatesFollowTheZoneDatabase1996To2037) {
  int years_where_rules_differ = 0;
  for (int y = 1996; y <= 2037; ++y) {
    SCOPED_TRACE(y);
    const sys_days bst{year{y} / March / Sunday[last]};
    const sys_days gmt{year{y} / October / Sunday[last]};
    EXPECT_EQ(changeover_findings(y, bst, gmt), std::vector<std::string>{});
    // The Sunday after the fourth Saturday: the last Sunday on or before the 29th.
    sys_days old_gmt{year{y} / October / 29};
    while (weekday{old_gmt} != Sunday) old_gmt -= days{1};
    if (old_gmt == gmt) continue;
    ++years_where_rules_differ;
    const auto found = changeover_findings(y, bst, old_gmt);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].starts_with("GMT date ")) << found[0];
    EXPECT_NE(found[0].find("the clocks go back on Sun " +
                            std::to_string(static_cast<unsigned>(year_month_day{gmt}.day())) +
                            " Oct " + std::to_string(y)),
              std::string::npos)
        << found[0];
  }
  EXPECT_GT(years_where_rules_differ, 5);
}

TEST(Check, ZoneOptionIsChecked) {
  TempDir dir;
  dir.write("SCHOOL.926", clean_plan().bytes());
  const std::string name = dir.file("SCHOOL.926").string();
  // Paris changes on the same days as London.
  EXPECT_EQ(check({"--zone", "Europe/Paris", name}).status, 0);
  const Result utc = check({"--zone=UTC", name});
  EXPECT_EQ(utc.status, 1);
  EXPECT_NE(utc.out.find("the clocks of UTC do not go forward"), std::string::npos) << utc.out;
  for (const char* zone :
       {"../../etc/passwd", "/etc/localtime", "Nowhere/Atlantis", "EST5EDT,M3"}) {
    const Result bad = check({"--zone", zone, name});
    EXPECT_EQ(bad.status, 2) << zone;
    EXPECT_EQ(bad.out, "") << zone;
    EXPECT_NE(bad.err.find("unknown time zone"), std::string::npos) << bad.err;
  }
}

}  // namespace
}  // namespace lampcom

namespace lampcom {
namespace {

// Bytes from anywhere (a unit, a damaged disc): findings, never a throw. A
// seeded generator keeps the cases the same from run to run; every tenth
// file gets a real start date so that the dated checks run on noise too.
TEST(Check, RandomBytesGiveFindingsNeverAThrow) {
  std::mt19937 random(20261224);
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> bytes(583);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random() & 0xFF);
    if (i % 10 == 0) {
      bytes[31] = 1;
      bytes[63] = static_cast<std::uint8_t>(1 + i % 12);
      bytes[95] = static_cast<std::uint8_t>(i % 100);
    }
    for (const char* name : {"NOISE.926", "NOISE.SCH", "NOISE.TBL"}) {
      const std::size_t size = std::string_view(name).ends_with("SCH")   ? 393
                               : std::string_view(name).ends_with("TBL") ? 193
                                                                         : 583;
      EXPECT_NO_THROW(check_plan(name, std::span(bytes).first(size), CheckOptions{})) << i;
    }
  }
}

}  // namespace
}  // namespace lampcom

namespace lampcom {
namespace {

// The sample year of make run is one an operator could send as it is: no
// school day on a bank holiday (Good Friday, the early May bank holiday)
// and the clock changes where they fall.
TEST(SampleYear, ChecksWithoutAFinding) {
  testing::TempDir dir;
  const auto made = testing::run_program(MAKE_SAMPLES_BINARY, {dir.path().string()});
  ASSERT_EQ(made.status, 0) << made.err;
  for (const char* name : {"SCHOOL.926", "SCHOOL.SCH"}) {
    const auto r = testing::run_program(LAMPCOM_BINARY, {"check", dir.file(name).string()});
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_EQ(r.out, "") << name;
  }
}

}  // namespace
}  // namespace lampcom
