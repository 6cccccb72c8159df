// lampcom diff: each difference named once, days in a row on one line.
#include <gtest/gtest.h>

#include <sstream>

#include "commands/diff_command.h"
#include "tests/commands/plan_builder.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::PlanBuilder;
using testing::TempDir;

struct Result {
  int status;
  std::string out, err;
};

// Runs diff_command in this process, not through the real program. The views point into args,
// which must outlive the call.
Result diff(const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = diff_command(views, out, err);
  return {status, out.str(), err.str()};
}

// Tables 1 and 3 differ only in the last OFF time, 15:45 against 15:40, and table 2 stays empty.
// The weekdays use table 1; no day uses table 3, so a change to it shows up as a table difference
// alone.
PlanBuilder base() {
  PlanBuilder b("01:09:26");
  b.table(1, "081500090500150000154500")
      .table(3, "081500090500150000154000")
      .changeovers("28:03:27", "25:10:26")
      .weekdays_except_holidays();
  return b;
}

class Diff : public ::testing::Test {
 protected:
  // Takes a non-const reference because bytes() is not const; the builder itself keeps its state
  // and can be written again.
  void write(const std::string& name, PlanBuilder& b) { dir_.write(name, b.bytes()); }
  std::string path(const std::string& name) const { return dir_.file(name).string(); }
  TempDir dir_;
};

TEST_F(Diff, EqualFilesExitZero) {
  PlanBuilder a = base();
  write("A.926", a);
  write("B.926", a);
  const Result r = diff({path("A.926"), path("B.926")});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

// Wed 14 Oct already holds table 1 from base(), so setting 2 gives one changed day. In table 3
// only the second ON time moves, 150000 to 151000. The expected text also fixes the order: days,
// changeover dates, tables.
TEST_F(Diff, OneDayOneCycleAndTheGmtDate) {
  PlanBuilder a = base();
  PlanBuilder b = base();
  b.day(10, 14, 2).table(3, "081500090500151000154000").changeovers("28:03:27", "01:11:26");
  write("A.926", a);
  write("B.926", b);
  const Result r = diff({path("A.926"), path("B.926")});
  EXPECT_EQ(r.out, "14 Oct 2026: table 1 in " + path("A.926") + ", 2 in " + path("B.926") + "\n" +
                       "GMT date 25 Oct 2026 in " + path("A.926") + ", 1 Nov 2026 in " +
                       path("B.926") + "\n" + "table 3 cycle 2: 15:00-15:40 in " + path("A.926") +
                       ", 15:10-15:40 in " + path("B.926") + "\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(diff({"-q", path("A.926"), path("B.926")}).out, "");
}

TEST_F(Diff, DaysInARowAcrossAMonthEndAreOneLine) {
  PlanBuilder a = base();
  PlanBuilder b = base();
  // Mon 26 Oct to Tue 3 Nov, the weekend included (0 in both there is no
  // difference, so the weekend is set in A too).
  for (int d = 26; d <= 31; ++d) a.day(10, d, 2);
  for (int d = 1; d <= 3; ++d) a.day(11, d, 2);
  // Overwrites the weekdays' 1 from base() with 0, so that all nine days hold the same pair, 2
  // against 0. A differing pair in between would not fit the single expected line.
  for (int d = 26; d <= 31; ++d) b.day(10, d, 0);
  for (int d = 1; d <= 3; ++d) b.day(11, d, 0);
  write("A.926", a);
  write("B.926", b);
  const Result full = diff({path("A.926"), path("B.926")});
  EXPECT_EQ(full.out, "26 Oct 2026 - 3 Nov 2026: table 2 in " + path("A.926") + ", 0 in " +
                          path("B.926") + "\n");
  EXPECT_EQ(full.status, 1);
}

TEST_F(Diff, StartDateAndAPartialFile) {
  PlanBuilder a = base();
  PlanBuilder b = base();
  // Changes the text after base() has filled the grid. Grid cells are keyed by month and day
  // without a year, so the days stay equal and only the start date differs.
  b.data().start_date_text = "02:09:26";
  write("A.926", a);
  write("B.926", b);
  const Result r = diff({path("A.926"), path("B.926")});
  EXPECT_EQ(r.out, "start date 1 Sep 2026 in " + path("A.926") + ", 2 Sep 2026 in " +
                       path("B.926") + "\n");
  // A switch table file against a control data file: only the tables count.
  const auto bytes = a.bytes();
  // The switch tables start at offset 390, and the 193 bytes from there to the end of the 583 make
  // a switch table file.
  const std::vector<unsigned char> tables(bytes.begin() + 390, bytes.end());
  dir_.write("T.TBL", tables);
  EXPECT_EQ(diff({path("A.926"), path("T.TBL")}).status, 0);
}

// Beside a partial file, a full one is compared in the part both hold, and
// the output says which: an empty output would read as "the same file".
TEST_F(Diff, AFullFileAndAPartialOneSayWhichPartWasCompared) {
  PlanBuilder a = base();
  write("A.926", a);
  const auto bytes = a.bytes();
  dir_.write("T.TBL", std::vector<unsigned char>(bytes.begin() + 390, bytes.end()));
  std::vector<unsigned char> schedule(bytes.begin(), bytes.begin() + 390);
  // Three closing bytes after the 390 of the schedule bring the file to 393.
  for (unsigned char b : {0x1A, 0x0D, 0x0A}) schedule.push_back(b);
  dir_.write("S.SCH", schedule);
  const std::string tables_only =
      "compared the switch tables only: " + path("T.TBL") + " holds no schedule\n";
  const std::string schedule_only =
      "compared the schedule and its dates only: " + path("S.SCH") + " holds no switch tables\n";
  // Each partial file is given in both positions, since the note must name the partial one
  // whichever side it is on. Two full files get no note.
  struct Case {
    std::string a, b, out;
  } cases[] = {
      {path("A.926"), path("T.TBL"), tables_only},
      {path("T.TBL"), path("A.926"), tables_only},
      {path("A.926"), path("S.SCH"), schedule_only},
      {path("S.SCH"), path("A.926"), schedule_only},
      {path("A.926"), path("A.926"), ""},
  };
  for (const auto& c : cases) {
    const Result r = diff({c.a, c.b});
    // The note is not a difference, so the status stays 0 although there is output.
    EXPECT_EQ(r.status, 0) << c.a << " " << c.b;
    EXPECT_EQ(r.out, c.out) << c.a << " " << c.b;
  }
  // Quiet drops the note as well.
  EXPECT_EQ(diff({"--quiet", path("A.926"), path("T.TBL")}).out, "");
}

}  // namespace
}  // namespace lampcom
