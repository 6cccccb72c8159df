// The schedule construction: start date, periods, the range check, the
// fill by weekday, paging, E and F, and the pack.
#include "editors/schedule_construction.h"

#include <gtest/gtest.h>

#include "tests/editors/editor_keys.h"
#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"
#include "editors/editor_state.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;
using testing::press;

TEST(EditorsScheduleConstruction, EndDates) {
  EXPECT_EQ(end_date_text("05:09:94"), "05:09:95");
  EXPECT_EQ(end_date_text("01:03:08"), "01:03:09");
  EXPECT_EQ(end_date_text("01:09:99"), "01:09:00");
}

TEST(EditorsScheduleConstruction, DateRangeCheck) {
  struct Case {
    const char *from, *to;
    bool valid;
  } cases[] = {
      {"05:09:94", "04:09:95", true},  {"05:09:94", "05:09:95", false},
      {"04:09:94", "10:09:94", false}, {"10:10:94", "10:10:94", true},
      {"11:10:94", "10:10:94", false}, {"05:09:95", "06:09:95", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(date_range_check(c.from, c.to, "05:09:94", "05:09:95"), c.valid)
        << c.from << "-" << c.to;
  EXPECT_TRUE(date_range_check("15:12:99", "15:01:00", "01:09:99", "01:09:00"));
}

TEST(EditorsScheduleConstruction, PeriodFillFollowsTheWeekdays) {
  Harness h;
  auto& grid = h.session.data.day_grid;
  editor_state(h.session).week_profile = {1, 1, 1, 1, 1, 0, 0};
  grid[9][1] = 4;
  grid[9][6] = 3;
  period_fill(h.session, "02:09:94", "05:09:94");  // a Friday to a Monday
  EXPECT_EQ(grid[9][1], 4);
  EXPECT_EQ(grid[9][2], 1);
  EXPECT_EQ(grid[9][3], 0);
  EXPECT_EQ(grid[9][4], 0);
  EXPECT_EQ(grid[9][5], 1);
  EXPECT_EQ(grid[9][6], 3);

  editor_state(h.session).week_profile = {2, 2, 2, 2, 2, 2, 2};
  period_fill(h.session, "15:12:99", "15:01:00");
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(grid[12][d], d >= 15 ? 2 : 0) << "December " << d;
  for (int d = 1; d <= 31; ++d) EXPECT_EQ(grid[1][d], d <= 15 ? 2 : 0) << "January " << d;

  period_fill(h.session, "28:02:97", "01:03:97");  // no 29 February in 97
  EXPECT_EQ(grid[2][29], 0);
  EXPECT_EQ(grid[3][1], 2);
}

// Start dates from damaged files give periods that are no calendar dates:
// such a period fills nothing instead of running on through the year.
TEST(EditorsScheduleConstruction, PeriodFillOfDatesThatAreNoCalendarDates) {
  for (const char* date : {"05:13:99", "40:02:95", "25:00:00", "00:13:99", "00:09:94"}) {
    Harness h;
    editor_state(h.session).week_profile = {3, 3, 3, 3, 3, 3, 3};
    period_fill(h.session, date, date);
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 32; ++d) EXPECT_EQ(h.session.data.day_grid[m][d], 0) << date;
  }
}

// Loaded start dates with day 0, month 13, and so on: the construction runs,
// takes periods and packs without a crash or a hang.
TEST(EditorsScheduleConstruction, DamagedStartDatesNeverCrashOrHang) {
  for (const char* start : {"00:13:99", "05:13:99", "255:13:9", "40:02:95", "05:00:94"}) {
    Harness h;
    h.session.data.block(10) = 1;
    h.session.data.block(385) = 0x03;
    h.session.data.start_date_text = start;
    h.type("S1");
    h.keys({keys::kReturn, keys::kReturn});  // a period at the start date as it stands
    h.keys({keys::kUp, keys::kDown, keys::kDown, keys::kLeft, keys::kReturn});
    h.keys({keys::kRight, keys::kRight, keys::kUp, keys::kReturn});
    h.key("F");
    EXPECT_EQ(h.run([](Session& s) { schedule_construction(s); }), Ended::kReturned) << start;
    EXPECT_EQ(h.speaker.tones.size(), 1u) << start;
  }
}

// The construction with a confirmed start date and the single option 1.
Ended start_construction(Harness& h, const std::string& start) {
  h.session.data.start_date_text = start;
  h.type("Y");   // the start date is ok
  h.type("S1");  // one switch table
  return h.run([](Session& s) {
    s.state.complete_build_flag = 1;
    schedule_construction(s);
  });
}

TEST(EditorsScheduleConstruction, TheStartDatePromptBlinksAndReadsTheKeyboardItself) {
  Harness h;
  h.session.data.start_date_text = "00:00:00";
  h.session.state.working_date_text = "22:12:26";
  h.run([](Session& s) {
    s.state.complete_build_flag = 1;
    schedule_construction(s);
  });
  EXPECT_TRUE(h.has_text(4, 5, "            This is the SCHEDULE CONSTRUCTION ROUTINE"));
  EXPECT_TRUE(
      h.has_text(8, 5, "Please use the CURSOR KEY BOX to set up all dates ........No date "));
  // Both halves of the blink reach the terminal: Y for a pause, then N
  // while the keyboard is read.
  EXPECT_TRUE(h.was_shown(10, 5, std::string(28, ' ') + "Is this START DATE ok  Y  "));
  EXPECT_TRUE(h.has_text(10, 5, std::string(28, ' ') + "Is this START DATE ok    N"));
  EXPECT_EQ(h.display.frames_since_mark().size(), 2u);
  const auto slept = h.clock.slept();
  EXPECT_GE(slept, timing::idle(100));
  // Y without a start date, and Q, open the date entry; Q does not quit.
  h.type("y");
  h.wait();
  EXPECT_TRUE(h.has_text(21, 55, "    22:12:26       "));
  h.keys({keys::kRight, keys::kReturn});
  h.wait();
  EXPECT_EQ(h.session.data.start_date_text, "22:01:27");
  EXPECT_TRUE(
      h.has_text(8, 5, "Please use the CURSOR KEY BOX to set up all dates ........22:01:27"));
  h.type("q");
  EXPECT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(18, 55, "ADVANCE/RETARD DATE "));
  h.keys({keys::kReturn, "Y"});
  h.wait();
  EXPECT_TRUE(h.screen.contains("CHOOSING THE SWITCH TABLE NUMBER INSERTION METHOD"));
}

TEST(EditorsScheduleConstruction, FInTheStartDateReturnsOnceTheDateIsConfirmed) {
  Harness h;
  h.session.data.start_date_text = "01:09:94";
  h.session.state.working_date_text = "01:09:94";
  h.type("n");
  h.keys({keys::kUp, "F", "Y"});
  EXPECT_EQ(h.run([](Session& s) {
    s.state.complete_build_flag = 1;
    schedule_construction(s);
  }),
            Ended::kReturned);
  EXPECT_EQ(h.session.data.start_date_text, "02:09:94");
  EXPECT_EQ(h.session.data.block(32), 0);  // not packed
  EXPECT_TRUE(h.speaker.tones.empty());
}

TEST(EditorsScheduleConstruction, ThePeriodScreen) {
  Harness h;
  h.session.state.data_file_name = "SCHOOL01.994";
  start_construction(h, "05:09:94");
  h.key(keys::kReturn);
  press(h, keys::kUp, 5);
  h.key(keys::kReturn);
  h.key(keys::kRight);
  h.wait();
  EXPECT_SCREEN(h.screen, "editors_period_screen");
}

// "computing" stands while a period is checked and filled, valid or not,
// then "  ready  " asks for the next one.
TEST(EditorsScheduleConstruction, ComputingIsShownWhileAPeriodIsChecked) {
  Harness h;
  start_construction(h, "05:09:94");
  h.keys({keys::kReturn, keys::kReturn});  // 05:09:94 to 05:09:94
  h.wait();
  EXPECT_TRUE(h.was_shown(16, 60, "computing"));
  EXPECT_TRUE(h.has_text(16, 60, "  ready  "));
  EXPECT_EQ(h.session.data.day_grid[9][5], 1);
  h.key(keys::kReturn);
  press(h, keys::kRight, 12);  // TO the end date: refused
  h.key(keys::kReturn);
  h.wait();
  EXPECT_TRUE(h.was_shown(16, 60, "computing"));
  EXPECT_TRUE(h.has_text(7, 24, " DATE ERROR please Re-Do"));
  EXPECT_TRUE(h.has_text(16, 60, "  ready  "));
}

TEST(EditorsScheduleConstruction, APeriodOutsideTheScheduleIsEnteredAgainOnItsRow) {
  Harness h;
  start_construction(h, "05:09:94");
  h.key(keys::kReturn);        // FROM 05:09:94
  press(h, keys::kRight, 12);  // TO 05:09:95, the end date
  h.key(keys::kReturn);
  h.wait();
  EXPECT_TRUE(h.has_text(6, 24, " DATE ERROR please Re-Do" + std::string(29, ' ')));
  EXPECT_EQ(h.colour(6, 25), kBlackOnWhite);
  // The next FROM date starts at the TO date refused.
  EXPECT_TRUE(h.has_text(21, 59, "05:09:95"));
  h.keys({keys::kDown, keys::kReturn, keys::kReturn});  // 04:09:95, a Monday, one day
  h.wait();
  EXPECT_TRUE(h.has_text(6, 24,
                         std::string(27, ' ') + "04:09:95--------\x10"
                                                "04:09:95"));
  EXPECT_EQ(h.session.data.day_grid[9][4], 1);
  EXPECT_EQ(h.session.data.day_grid[9][5], 0);
  // A FROM date after its TO date.
  h.keys({keys::kReturn, keys::kDown, keys::kReturn});
  h.wait();
  EXPECT_TRUE(h.has_text(7, 24, " DATE ERROR please Re-Do"));
  EXPECT_EQ(h.session.data.day_grid[9][3], 0);
  h.key("F");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.block(32 * 8 + 4), 1);
  EXPECT_EQ(h.speaker.tones.size(), 1u);
}

TEST(EditorsScheduleConstruction, TheEleventhPeriodStartsANewPage) {
  Harness h;
  start_construction(h, "05:09:94");
  for (int period = 1; period <= 10; ++period) {
    h.keys({keys::kUp, keys::kReturn, keys::kReturn});
    h.wait();
    if (period < 10) {
      const int day = 5 + period;
      EXPECT_TRUE(
          h.has_text(5 + period, 51, (day < 10 ? "0" : "") + std::to_string(day) + ":09:94"))
          << period;
    }
  }
  for (int r = 6; r <= 15; ++r) EXPECT_TRUE(h.has_text(r, 5, std::string(74, ' '))) << r;
  h.keys({keys::kUp, keys::kReturn, keys::kReturn});
  h.wait();
  EXPECT_TRUE(h.has_text(6, 51,
                         "16:09:94--------\x10"
                         "16:09:94"));
  EXPECT_TRUE(h.has_text(7, 5, std::string(74, ' ')));
  for (int d = 6; d <= 16; ++d) {
    const bool weekend = d == 10 || d == 11;
    EXPECT_EQ(h.session.data.day_grid[9][d], weekend ? 0 : 1) << d;
  }
}

TEST(EditorsScheduleConstruction, EDropsThePeriodAndChoosesTheMethodAgain) {
  Harness h;
  start_construction(h, "05:09:94");
  h.keys({keys::kReturn, keys::kUp, keys::kReturn});  // 05-06 September
  h.keys({keys::kUp, keys::kReturn, "e"});            // FROM 07:09:94, then E
  h.wait();
  EXPECT_TRUE(h.screen.contains("CHOOSING THE SWITCH TABLE NUMBER INSERTION METHOD"));
  EXPECT_EQ(h.session.state.date_entry_exit_flag, 0);
  h.type("S3");
  h.wait();
  EXPECT_TRUE(h.has_text(
      3, 2, "Current SWITCH TABLE No. being inserted into schedule...................... 3 "));
  // The first FROM date starts at the start date again.
  EXPECT_TRUE(h.has_text(21, 59, "05:09:94"));
  h.key("F");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.day_grid[9][6], 1);
  EXPECT_EQ(h.session.data.day_grid[9][7], 0);
}

TEST(EditorsScheduleConstruction, FAtTheFirstDatePacksTheGridAsItWas) {
  Harness h;
  h.session.data.day_grid[10][3] = 4;
  h.session.data.bst_date_text = "26:03:95";
  h.session.data.gmt_date_text = "23:10:94";
  start_construction(h, "05:09:94");
  h.key("f");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  const auto& d = h.session.data;
  EXPECT_EQ(d.block(32 * 9 + 3), 4);
  EXPECT_EQ(d.block(32), 5);
  EXPECT_EQ(d.block(64), 9);
  EXPECT_EQ(d.block(96), 94);
  EXPECT_EQ(d.block(385), 0x03);
  EXPECT_EQ(d.block(386), 0x26);
  EXPECT_EQ(d.block(388), 0x23);
  ASSERT_EQ(h.speaker.tones.size(), 1u);
  EXPECT_EQ(h.speaker.tones[0].front().hz, timing::kSaveNotes[0].hz);
}

TEST(EditorsScheduleConstruction, OnItsOwnItNeedsTheChangeoverDates) {
  Harness h;
  h.session.data.block(10) = 1;
  h.session.data.start_date_text = "05:09:94";
  h.run([](Session& s) { schedule_construction(s); });
  EXPECT_TRUE(
      h.has_text(23, 2, "WARNING!! NO BST/GMT DATE EXISTS IN MEMORY....get one or make one"));
  h.key(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_FALSE(h.screen.contains("CHOOSING THE SWITCH TABLE"));
}

}  // namespace
}  // namespace lampcom
