// The changeover dates: the automatic rule, the Sunday messages, manual
// dates, declining them, and the pack.
#include "editors/bst_gmt.h"

#include <gtest/gtest.h>

#include <chrono>

#include "model/calendar.h"
#include "tests/editors/editor_keys.h"
#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"
#include "editors/editor_state.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;
using testing::press;

// Each call builds its own Harness, so no held weekday or date carries over from one start date to
// the next. Both searches run on the same session, BST first, and each must also leave its weekday
// field at 7, Sunday. A wrong weekday is reported from here without the start date, while the
// callers label the date mismatches.
std::pair<std::string, std::string> automatic_dates(const std::string& start) {
  Harness h;
  h.session.data.start_date_text = start;
  std::string bst = automatic_changeover_search(h.session, Changeover::kBst);
  std::string gmt = automatic_changeover_search(h.session, Changeover::kGmt);
  EXPECT_EQ(editor_state(h.session).bst_weekday, 7);
  EXPECT_EQ(editor_state(h.session).gmt_weekday, 7);
  return {bst, gmt};
}

TEST(EditorsBstGmt, AutomaticDatesOfTheWorkedStartDates) {
  // Each result is the first changeover on or after the start, so GMT can come before BST:
  // 05:09:94 gives 23:10:94 and only then 26:03:95. The start day itself counts, as 27:03:94
  // shows, while 28:03:95 is two days too late for 26:03:95 and moves BST on to 1996.
  struct Case {
    const char *start, *bst, *gmt;
  } cases[] = {
      {"05:09:94", "26:03:95", "23:10:94"},
      {"01:01:96", "31:03:96", "27:10:96"},
      {"28:03:95", "31:03:96", "29:10:95"},
      {"27:03:94", "27:03:94", "23:10:94"},
      // Up to 1995 the Sunday after the fourth Saturday, not the last Sunday.
      {"01:01:93", "28:03:93", "24:10:93"},
      // From 1996 the last Sunday of October.
      {"01:09:99", "26:03:00", "31:10:99"},
      {"01:11:99", "26:03:00", "29:10:00"},
      // A schedule from 2049 into 2050, where the date keys change century.
      {"01:12:49", "27:03:50", "30:10:50"},
  };
  // In the last row the start has the key 20491201 but its BST date has 19500327. A plain
  // comparison of keys would put the answer before the start, so this row guards the search across
  // that step.
  for (const auto& c : cases) {
    const auto [bst, gmt] = automatic_dates(c.start);
    EXPECT_EQ(bst, c.bst) << c.start;
    EXPECT_EQ(gmt, c.gmt) << c.start;
  }
}

// Start dates loaded from damaged files: no crash and no endless search.
TEST(EditorsBstGmt, DamagedStartDatesNeverCrashOrHang) {
  // A month of 13 behaves like a date after December, so 05:13:99 gets both dates from 2000. The
  // second row skips 2000 altogether and gets 2001. A day of 40 in February still finds the March
  // that follows.
  struct Case {
    const char *start, *bst, *gmt;
  } cases[] = {
      {"05:13:99", "26:03:00", "29:10:00"},
      // Read as 25:00:00, but its key sorts after every real date of 2000.
      {"255:13:9", "25:03:01", "28:10:01"},
      {"40:02:95", "26:03:95", "29:10:95"},
  };
  for (const auto& c : cases) {
    const auto [bst, gmt] = automatic_dates(c.start);
    EXPECT_EQ(bst, c.bst) << c.start;
    EXPECT_EQ(gmt, c.gmt) << c.start;
  }
  // Day 0: no start date, so the routine on its own only gives its notice.
  Harness h;
  // One byte set in the schedule and one in the date bytes keep the routine away from the two
  // warnings that the last tests of the file get. The single space typed below is therefore left
  // for the notice.
  h.session.data.block(10) = 1;
  h.session.data.block(385) = 0x03;
  h.session.data.start_date_text = "00:13:99";
  h.type(" ");
  EXPECT_EQ(h.run([](Session& s) { bst_gmt_routine(s); }), Ended::kReturned);
  EXPECT_TRUE(h.has_text(3, 5, " There is no  STARTDATE  for this CONTROL DATA FILE"));
}

TEST(EditorsBstGmt, AutomaticDatesAreTheLastSundaysOfMarchAndOctober2026To2035) {
  using namespace std::chrono;
  // The expected date comes from the standard calendar types, not from the model's own weekday
  // arithmetic, so an error there cannot cancel itself out.
  auto last_sunday = [](int y, unsigned m) {
    const year_month_day ymd{sys_days{year{y} / month{m} / Sunday[last]}};
    return date_text(static_cast<int>(unsigned(ymd.day())), static_cast<int>(m), y % 100);
  };
  // Starting on 1 January puts both changeovers in the same year, so one start date checks both.
  // For 2026 they are 29:03:26 and 25:10:26.
  for (int y = 2026; y <= 2035; ++y) {
    const auto [bst, gmt] = automatic_dates(date_text(1, 1, y % 100));
    EXPECT_EQ(bst, last_sunday(y, 3)) << y;
    EXPECT_EQ(gmt, last_sunday(y, 10)) << y;
  }
}

// Run comes back either when the routine returns or when it waits for a key that has not been
// typed. Callers use the second case: they check the screen, type the answer and call wait to let
// the routine go on.
Ended start_routine(Harness& h, const std::string& start) {
  h.session.data.start_date_text = start;
  return h.run([](Session& s) {
    // With this flag set the routine goes straight to the dates, although the schedule block is
    // still empty. Without it a warning would come first and take the first key.
    s.state.complete_build_flag = 1;
    bst_gmt_routine(s);
  });
}

TEST(EditorsBstGmt, AcceptingTheAutomaticDatesPacksThem) {
  Harness h;
  start_routine(h, "05:09:94");
  EXPECT_TRUE(h.has_text(3, 5, "The STARTDATE  of this CONTROL DATA FILE is 05:09:94"));
  EXPECT_TRUE(h.has_text(7, 1, " the SUNDAY after the  4th SATURDAY of OCTOBER"));
  // The 26 blanks bring the 18 characters of text up to 44 columns, so remains of a longer line in
  // that stretch would fail the check.
  EXPECT_TRUE(h.has_text(19, 1, "BST DATE =26:03:95" + std::string(26, ' ')));
  EXPECT_TRUE(h.has_text(20, 1, "GMT DATE =23:10:94"));
  EXPECT_EQ(h.colour(19, 1), kBlackOnGreen);
  EXPECT_TRUE(h.has_text(21, 1, "these dates are both  SUNDAYS..............."));
  EXPECT_TRUE(h.has_text(22, 1, " Are these dates OK  ?   Press Y/N          "));
  EXPECT_SCREEN(h.screen, "editors_bst_gmt");
  h.type("Y");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  const auto& d = h.session.data;
  // The dates are packed as month then day, BST before GMT, with each decimal digit in its own
  // half byte. So 26:03:95 becomes 0x03, 0x26 and 23:10:94 becomes 0x10, 0x23; these four bytes
  // hold no year.
  EXPECT_EQ(d.block(385), 0x03);
  EXPECT_EQ(d.block(386), 0x26);
  EXPECT_EQ(d.block(387), 0x10);
  EXPECT_EQ(d.block(388), 0x23);
  EXPECT_EQ(d.block(32), 5);
  EXPECT_EQ(h.speaker.tones.size(), 1u);
  // The routine clears the flag that start_routine set.
  EXPECT_EQ(h.session.state.complete_build_flag, 0);
}

// The screen said "the SUNDAY after the 4th SATURDAY" beside 31:10:99, the
// last Sunday: the text names the rule that gave the date it offers.
TEST(EditorsBstGmt, TheRuleShownIsTheOneThatGaveTheGmtDate) {
  // The rows are written out with their trailing blanks because the loop compares the whole text
  // of rows 7 and 8.
  constexpr std::string_view kFourthSaturday =
      " the SUNDAY after the  4th SATURDAY of OCTOBER                                  ";
  constexpr std::string_view kEurope1993 =
      "       This may be modified to fall in line with Europe beginning 1993          ";
  constexpr std::string_view kLastSunday =
      " the last SUNDAY of OCTOBER                                                     ";
  constexpr std::string_view kSince1996 =
      "       This is the rule in the UK and the rest of Europe since 1996             ";
  // The text follows the year of the GMT date offered, not that of the start: 01:11:95 leads to
  // 27:10:96 and shows the newer rule. In 1995 both rules give 29:10, and the older text still
  // applies.
  struct Case {
    const char *start, *gmt;
    std::string_view row7, row8;
  } cases[] = {
      {"05:09:94", "23:10:94", kFourthSaturday, kEurope1993},
      {"28:03:95", "29:10:95", kFourthSaturday, kEurope1993},
      {"01:11:95", "27:10:96", kLastSunday, kSince1996},
      {"01:09:99", "31:10:99", kLastSunday, kSince1996},
      {"01:09:26", "25:10:26", kLastSunday, kSince1996},
  };
  for (const auto& c : cases) {
    Harness h;
    start_routine(h, c.start);
    EXPECT_TRUE(h.has_text(20, 1, std::string("GMT DATE =") + c.gmt)) << c.start;
    EXPECT_TRUE(h.has_text(6, 1,
                           " The algorithm is that BST starts on the last SUNDAY of MARCH  and  "
                           "ends on the "))
        << c.start;
    EXPECT_EQ(h.text(7), c.row7) << c.start;
    EXPECT_EQ(h.text(8), c.row8) << c.start;
    EXPECT_EQ(h.colour(8, 80), kBlackOnGreen) << c.start;
  }
}

TEST(EditorsBstGmt, DecliningManualDatesStoresNone) {
  Harness h;
  start_routine(h, "05:09:94");
  h.type("n");
  h.wait();
  EXPECT_TRUE(h.has_text(4, 5, "The STARTDATE  of this CONTROL DATA FILE is 05:09:94"));
  EXPECT_TRUE(
      h.has_text(13, 5, "Do you wish to insert any BST/GMT or similar time change dates Y/N"));
  // Any key but Y should count as no here; x stands for such a key.
  h.type("x");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.bst_date_text, "00:00:00");
  EXPECT_EQ(h.session.data.gmt_date_text, "00:00:00");
  // The range goes two bytes past the four that hold the packed dates, and those must be zero too.
  for (int n = 385; n <= 390; ++n) EXPECT_EQ(h.session.data.block(n), 0) << n;
  EXPECT_EQ(h.speaker.tones.size(), 1u);
  EXPECT_FALSE(editor_state(h.session).finish_request);
}

TEST(EditorsBstGmt, ManualDatesThatAreNotSundaysAreAcceptedOnRequest) {
  Harness h;
  start_routine(h, "01:03:95");
  // N turns down the automatic dates and Y asks for manual ones, which begin at the start date,
  // 01:03:95.
  h.type("NY");
  press(h, keys::kUp, 29);  // 30:03:95, a Thursday
  h.key(keys::kReturn);
  // The GMT entry begins at the BST date just accepted, so seven months on from 30:03:95 is
  // 30:10:95.
  press(h, keys::kRight, 7);  // 30:10:95
  press(h, keys::kDown, 4);   // 26:10:95
  h.key(keys::kReturn);
  h.wait();
  EXPECT_TRUE(h.has_text(19, 1, "BST DATE =30:03:95"));
  EXPECT_TRUE(h.has_text(20, 1, "GMT DATE =26:10:95"));
  EXPECT_TRUE(h.has_text(21, 1, "these dates are  not  SUNDAYS........Press N"));
  // The message suggests N, but the question still takes y, and the dates are packed as entered.
  h.type("y");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.block(386), 0x30);
  EXPECT_EQ(h.session.data.block(387), 0x10);
  EXPECT_EQ(h.session.data.block(388), 0x26);
}

TEST(EditorsBstGmt, FDuringTheManualBstDateStillAsksForGmtThenFinishes) {
  Harness h;
  start_routine(h, "05:09:94");
  h.type("nY");
  h.keys({keys::kUp, "F"});
  h.wait();
  EXPECT_TRUE(h.has_text(19, 1, "BST DATE =06:09:94"));
  // The GMT entry goes on from 06:09:94, so one press gives 07:09:94. No Y follows RETURN: after F
  // the routine ends without asking whether the dates are OK.
  h.keys({keys::kUp, keys::kReturn});
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.gmt_date_text, "07:09:94");
  EXPECT_EQ(h.session.data.block(386), 0x06);
  EXPECT_EQ(h.session.data.block(388), 0x07);
}

TEST(EditorsBstGmt, OnItsOwnWithoutAStartDateItChangesNothing) {
  Harness h;
  h.session.data.start_date_text = "00:00:00";
  h.run([](Session& s) { bst_gmt_routine(s); });
  EXPECT_TRUE(h.has_text(23, 2, "WARNING!! NO DATA FILE EXISTS IN MEMORY....get one or make one"));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(h.has_text(3, 5, " There is no  STARTDATE  for this CONTROL DATA FILE      "));
  EXPECT_TRUE(h.has_text(5, 5, " or there is no  CONTROL DATA FILE in the working area   "));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  // The whole block is compared with an empty one, so a stray byte written anywhere in it would
  // fail.
  EXPECT_EQ(h.session.data.schedule_block, ScheduleBlock{});
  EXPECT_TRUE(h.speaker.tones.size() == 1u);  // the warning only
}

TEST(EditorsBstGmt, WithAScheduleButNoDatesItWarnsThenComputesThem) {
  Harness h;
  // One nonzero byte is enough for the schedule to count as present, so the warning is about the
  // missing dates and not about a missing data file.
  h.session.data.block(40) = 1;
  h.session.data.start_date_text = "05:09:94";
  h.run([](Session& s) { bst_gmt_routine(s); });
  EXPECT_TRUE(h.has_text(23, 2, "WARNING!! NO BST/GMT DATE EXISTS IN MEMORY"));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(h.has_text(19, 1, "BST DATE =26:03:95"));
  // A space accepts the dates just as Y does, which the packed GMT day below confirms.
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.block(388), 0x23);
}

}  // namespace
}  // namespace lampcom
