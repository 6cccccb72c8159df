// The sample school year typed through the menus, period by period with the
// cursor keys as an operator does it, gives the very file `lampcom terms`
// makes from the sample term table.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/terms_command.h"
#include "data/data_files.h"
#include "model/calendar.h"
#include "terms/term_schedule.h"
#include "tests/editors/editor_keys.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::enter_school_table_one;
using testing::enter_time;
using testing::Harness;
using testing::press;
using testing::TempDir;

struct Day {
  int day, month, year;  // two-digit year
};

// From one date of the cursor key box to another: the day down to 1 first,
// so that no month lowers it, then the months, then the day.
void walk_date(Harness& h, const Day& from, const Day& to) {
  press(h, keys::kDown, from.day - 1);
  const int months = (to.year * 12 + to.month) - (from.year * 12 + from.month);
  press(h, months >= 0 ? keys::kRight : keys::kLeft, months >= 0 ? months : -months);
  press(h, keys::kUp, to.day - 1);
}

// The periods of the sample table once its closed days are taken out: what
// an operator types from the same published dates.
const std::vector<std::pair<Day, Day>> kPeriods = {
    {{3, 9, 26}, {23, 10, 26}}, {{2, 11, 26}, {26, 11, 26}}, {{28, 11, 26}, {18, 12, 26}},
    {{5, 1, 27}, {12, 2, 27}},  {{22, 2, 27}, {25, 3, 27}},  {{12, 4, 27}, {2, 5, 27}},
    {{4, 5, 27}, {28, 5, 27}},  {{7, 6, 27}, {22, 7, 27}},
};

std::string text_of(const Day& d) {
  return date_text(d.day, d.month, d.year);
}

std::string sample_table() {
  std::ifstream in(std::string(LAMPCOM_SOURCE_DIR) + "/tools/samples/TERMS2627.csv");
  return {std::istreambuf_iterator<char>(in), {}};
}

// What the test types is what the command fills.
TEST(TermsThroughMenus, TheCommandFillsThePeriodsTyped) {
  const TermSchedule made =
      build_term_schedule(resolve_term_year(read_term_table(sample_table()), {}), kSchoolWeek, {});
  ASSERT_EQ(made.periods.size(), kPeriods.size());
  for (std::size_t i = 0; i < kPeriods.size(); ++i) {
    EXPECT_EQ(made.periods[i].first, text_of(kPeriods[i].first)) << i;
    EXPECT_EQ(made.periods[i].second, text_of(kPeriods[i].second)) << i;
  }
}

TEST(TermsThroughMenus, TheSampleYearTypedGivesTheCommandsFile) {
  Harness h(DateTime{2026, 9, 1, 10, 30, 0, 0});
  // Menu 1, option 1: a completely new file.
  h.type("x11Y");
  // Table 1: 08:15-09:05 and 15:00-15:45; tables 2 to 4 left empty.
  enter_school_table_one(h);
  // The start date: today, 01:09:26. Monday to Friday table 1.
  h.type("Y");
  h.key(keys::kReturn);
  h.type("Y");
  h.type("P1111100");
  Day at{1, 9, 26};
  for (const auto& [from, to] : kPeriods) {
    walk_date(h, at, from);
    h.key(keys::kReturn);
    walk_date(h, from, to);
    h.key(keys::kReturn);
    at = to;
  }
  h.key("F");
  ASSERT_EQ(h.run_program(), Ended::kWaiting);
  // The periods of the last page, as they were typed.
  EXPECT_TRUE(h.was_shown(13, 51, "07:06:27--------\x10"));
  EXPECT_TRUE(h.was_shown(13, 68, "22:07:27"));
  EXPECT_FALSE(h.was_shown(" DATE ERROR please Re-Do"));
  // The automatic changeover dates, accepted; then saved under the name
  // the command gives the file.
  EXPECT_TRUE(h.has_text(19, 1, "BST DATE =28:03:27"));
  EXPECT_TRUE(h.has_text(20, 1, "GMT DATE =25:10:26"));
  h.type("Y");
  h.wait();
  ASSERT_TRUE(h.has_text(15, 10, "Do you want to save the file you have just built  Y/N"));
  h.type("Y");
  h.type("TERMS.926\rS");
  h.wait();
  EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu allows you"));
  const auto typed = h.dir.read("TERMS.926");
  ASSERT_EQ(typed.size(), kControlDataFileSize);

  // The command, from the sample table, with the same switch tables.
  TempDir dir;
  // Table 1 as typed above, the others empty.
  std::vector<unsigned char> tables = {0x08, 0x15, 0x00, 0x09, 0x05, 0x00,
                                       0x15, 0x00, 0x00, 0x15, 0x45, 0x00};
  tables.resize(kPartialSwitchTableFileSize - 1, 0);
  tables.push_back(0x1A);
  dir.write("SCHOOL.TBL", tables);
  dir.write("TERMS2627.csv", sample_table());
  const std::vector<std::string_view> args = {"TERMS2627.csv", "--tables", "SCHOOL.TBL", "-o",
                                              "TERMS"};
  std::ostringstream out, err;
  ASSERT_EQ(terms_command(args, dir.path().string(), out, err), 0) << err.str();
  EXPECT_EQ(dir.read("TERMS.926"), typed);
}

}  // namespace
}  // namespace lampcom
