// The schedule view on screen and on paper.
#include "views/schedule_view.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "printer/printer.h"
#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"
#include "tests/views/view_data.h"
#include "text/cp437.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;
using testing::ymd;

constexpr std::string_view kRuler =
    "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9 0 1 ";

std::string ruler(int n) {
  return std::string(kRuler.substr(0, 2 * n));
}

// Shows the view without hard copy and leaves it waiting at its key prompt.
void show(Harness& h) {
  h.type("x");
  ASSERT_EQ(h.run(schedule_view), Ended::kWaiting);
}

TEST(ScheduleView, TheSchoolYearOnScreen) {
  Harness h;
  testing::load_school_year_91(h.session);
  show(h);
  EXPECT_SCREEN(h.screen, "views_schedule");
  // December's days are on row 23 and no ruler follows them.
  EXPECT_TRUE(h.has_text(23, 1, "DECEMBER >"));
  EXPECT_EQ(h.text(24, 1, 30), "BST= 31March GMT= 27October   ");
  EXPECT_TRUE(h.has_text(24, 31, "* START DATE  01:09:91"));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  EXPECT_EQ(h.colour(24, 54), kBlackOnGreen);
  EXPECT_EQ(h.session.state.working_date_text, "01:09:91");
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(view_state(h.session).hard_copy_flag, "");
}

TEST(ScheduleView, TheAsteriskFollowsTheStartDayInRow17) {
  Harness h;
  testing::load_schedule(h.session, ymd(1991, 9, 1), [](const auto&) { return 1; });
  show(h);
  EXPECT_TRUE(h.has_text(17, 1, "SEPTEMBER>1*1 1 1 "));
  EXPECT_EQ(h.colour(17, 11), kWhiteOnBlack);
  EXPECT_EQ(h.colour(17, 12), kBlackOnWhite);
  EXPECT_EQ(h.text(17, 11 + 2 * 29, 2), "1 ");
  EXPECT_FALSE(h.text(17).substr(12).find('*') != std::string::npos);
}

TEST(ScheduleView, AStartDayOfValue0IsAWhiteZeroWithItsAsterisk) {
  Harness h;
  testing::load_schedule(h.session, ymd(1991, 9, 1),
                         [](const auto& d) { return d == ymd(1991, 9, 1) ? 0 : 2; });
  h.session.data.block(32 * 9 + 1) = 0;  // 1 October: an ordinary 0 day
  show(h);
  EXPECT_TRUE(h.has_text(17, 11, "0*2 "));
  EXPECT_EQ(h.colour(17, 11), kWhiteOnBlack);
  EXPECT_TRUE(h.has_text(19, 11, "0 2 "));
  EXPECT_EQ(h.colour(19, 11), kBlackOnGreen);
  EXPECT_EQ(h.colour(19, 13), kWhiteOnBlack);
}

TEST(ScheduleView, AStartDayOf5OrMoreHasNoAsterisk) {
  Harness h;
  testing::load_schedule(h.session, ymd(1991, 9, 1), [](const auto&) { return 1; });
  h.session.data.block(32 * 8 + 1) = 5;
  show(h);
  EXPECT_TRUE(h.has_text(17, 11, "5 1 "));
  EXPECT_FALSE(h.screen.text(17).find('*') != std::string::npos);
}

// Days of 9 and above are their code page 437 characters, in green.
TEST(ScheduleView, HighValuesShowTheirCharacters) {
  Harness h;
  testing::load_schedule(h.session, ymd(1991, 9, 1), [](const auto&) { return 1; });
  h.session.data.block(32 * 9 + 1) = 9;    // 1 October
  h.session.data.block(32 * 9 + 2) = 13;   // 2 October
  h.session.data.block(32 * 9 + 3) = 31;   // 3 October
  h.session.data.block(32 * 9 + 4) = 200;  // 4 October
  show(h);
  EXPECT_EQ(h.text(19, 11, 8), std::string("\x09 \x0d \x1f \xc8 ", 8));
  EXPECT_EQ(h.colour(19, 11), kBlackOnGreen);
  EXPECT_EQ(h.colour(19, 12), kBlackOnWhite);
}

struct FebruaryCase {
  int year, month;  // the start date, day 1
  int days;
};

TEST(ScheduleView, FebruaryTakesItsLengthFromTheScheduleYear) {
  const FebruaryCase cases[] = {{1991, 9, 29}, {1992, 9, 28}, {1992, 2, 29}};
  for (const auto& c : cases) {
    Harness h;
    testing::load_schedule(h.session, ymd(c.year, c.month, 1), [](const auto&) { return 1; });
    show(h);
    EXPECT_EQ(h.text(4), std::string(10, ' ') + ruler(c.days) + std::string(70 - 2 * c.days, ' '))
        << c.year << "-" << c.month;
    EXPECT_EQ(h.text(3, 11 + 2 * c.days, 2), "  ") << c.year << "-" << c.month;
  }
}

TEST(ScheduleView, TheChangeoverLineShowsTheBytesAsTheyAre) {
  struct Case {
    testing::Changeover bytes;
    const char* line;
  };
  const Case cases[] = {
      {{0x03, 0x31, 0x10, 0x27}, "BST= 31March GMT= 27October"},
      {{0x04, 0x01, 0x10, 0x27}, "BST= 0104 GMT= 27October"},
      {{0x00, 0x00, 0x11, 0x02}, "BST= 0000 GMT= 0211"},
  };
  for (const auto& c : cases) {
    Harness h;
    testing::load_schedule(
        h.session, ymd(1991, 9, 1), [](const auto&) { return 1; }, c.bytes);
    show(h);
    EXPECT_TRUE(h.has_text(24, 1, c.line)) << h.text(24);
    EXPECT_EQ(h.colour(24, 1), kBlackOnGreen);
  }
}

TEST(ScheduleView, NoChangeoverDatesWarnsAndAsksNothing) {
  Harness h;
  testing::load_schedule(h.session, ymd(1991, 9, 1), [](const auto&) { return 1; }, {0, 0, 0, 0});
  h.type(" ");
  EXPECT_EQ(h.run(schedule_view), Ended::kReturned);
  EXPECT_TRUE(h.has_text(23, 2, "WARNING!! NO BST/GMT DATE EXISTS IN MEMORY"));
  EXPECT_FALSE(h.screen.contains("HARD COPY"));
}

TEST(ScheduleView, SwitchesRecoveryOff) {
  Harness h;
  testing::load_school_year_91(h.session);
  h.session.recovery = Recovery::kSerialLink;
  show(h);
  EXPECT_EQ(h.session.recovery, Recovery::kNone);
}

// Start date bytes that make no date, from a damaged file or unit: the view
// still shows and prints its twelve months, with no asterisk among them, and
// returns. Day values above 4, 0x1A among them, are drawn as they are.
TEST(ScheduleView, DamagedStartDateBytesStillGiveTheWholeView) {
  struct Case {
    std::uint8_t day, month, year;
    const char* text;
  };
  const Case cases[] = {
      {0, 0, 0, "00:00:00"},          {255, 255, 255, "255:255:"}, {31, 2, 91, "31:02:91"},
      {0x1A, 0x1A, 0x1A, "26:26:26"}, {1, 13, 91, "01:13:91"},
  };
  for (const auto& c : cases) {
    Harness h;
    testing::load_schedule(h.session, ymd(1991, 9, 1), [](const auto& d) {
      return static_cast<int>(unsigned(d.day())) % 2 == 0 ? 0x1A : 7;
    });
    auto& d = h.session.data;
    d.block(32) = c.day;
    d.block(64) = c.month;
    d.block(96) = c.year;
    decode_start_date_and_changeover_dates(d);
    unpack_day_grid(d);
    view_state(h.session).hard_copy_flag = "P";
    ASSERT_EQ(h.run(schedule_view), Ended::kReturned) << c.text;
    EXPECT_TRUE(h.has_text(23, 1, "DECEMBER >")) << c.text;
    EXPECT_TRUE(h.has_text(24, 31, std::string("* START DATE  ") + c.text)) << c.text;
    for (int row = 1; row <= 23; ++row)
      EXPECT_EQ(h.text(row).find('*'), std::string::npos) << c.text << " row " << row;
    EXPECT_EQ(h.printer.lines.size(), 31u) << c.text;
    EXPECT_EQ(view_state(h.session).hard_copy_flag, "") << c.text;
  }
}

std::vector<std::string> read_lines(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// On paper the days stand over the ruler and the month name begins the
// second line; February ends its first line itself, the other months after
// a blank.
TEST(ScheduleView, PrintedWithHeadingTwoLinesAMonthAndTheChangeoverLine) {
  testing::TempDir lpt1;
  const auto file = lpt1.path() / "LPT1.txt";
  FilePrinter device(file.string());
  Harness h;
  Session s(Platform{h.model, h.display, h.keyboard, h.clock, h.speaker, device, h.serial,
                     h.commands, h.disc});
  testing::load_schedule(s, ymd(1991, 9, 1), [](const auto&) { return 1; });
  s.data.block(32 * 9 + 1) = 9;  // 1 October: a glyph on paper too
  view_state(s).hard_copy_flag = "P";
  h.keyboard.set_closed(true);
  schedule_view(s);

  const auto lines = read_lines(file);
  ASSERT_EQ(lines.size(), 31u);
  EXPECT_EQ(lines[0], "      CONTROL DATA FILE :-SCHOOL.991");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2],
            "The asterisk '*' follows the START DATE of the CONTROL DATA FILE:--SCHOOL.991  ");
  EXPECT_EQ(lines[3], "");
  const int lengths[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const char* names[] = {"JANUARY  >", "FEBRUARY >", "MARCH    >", "APRIL    >",
                         "MAY      >", "JUNE     >", "JULY     >", "AUGUST   >",
                         "SEPTEMBER>", "OCTOBER  >", "NOVEMBER >", "DECEMBER >"};
  for (int m = 1; m <= 12; ++m) {
    const int n = lengths[m - 1];
    std::string days;
    for (int d = 1; d <= n; ++d) days += "1 ";
    if (m == 9) days[1] = '*';
    if (m == 10) days.replace(0, 1, cp437_to_utf8("\x09"));
    EXPECT_EQ(lines[4 + 2 * (m - 1)], std::string(10, ' ') + days + (m == 2 ? "" : " "))
        << "month " << m;
    EXPECT_EQ(lines[5 + 2 * (m - 1)], names[m - 1] + ruler(n)) << "month " << m;
  }
  EXPECT_EQ(lines[28], "");
  EXPECT_EQ(lines[29], "");
  EXPECT_EQ(lines[30], "BST= 31March GMT= 27October*= START DATE  01:09:91");
  EXPECT_EQ(view_state(s).hard_copy_flag, "");
}

// With P the view goes to the printer as it is drawn: the terminal shows
// each month before its lines go out, not only when the printing is over.
TEST(ScheduleView, APrintedViewIsOnTheTerminalWhileItPrints) {
  Harness h;
  testing::load_school_year_91(h.session);
  bool november_shown = false;
  bool prompt_gone = false;
  h.printer.on_line = [&](std::string_view line) {
    if (!line.starts_with("DECEMBER >")) return;
    november_shown = h.screen.has_text(21, 1, "NOVEMBER >");
    prompt_gone = !h.screen.contains("HARD COPY");
  };
  h.type("P");
  EXPECT_EQ(h.run(schedule_view), Ended::kReturned);
  EXPECT_TRUE(november_shown);
  EXPECT_TRUE(prompt_gone);
  EXPECT_TRUE(h.was_shown(23, 1, "DECEMBER >"));
}

// A printer that takes the lines and refuses the job at its end (as lp
// does) meets a view drawn whole: the message goes below it and covers
// none of it.
TEST(ScheduleView, APrinterFaultLeavesTheViewWhole) {
  Harness h;
  testing::load_school_year_91(h.session);
  h.printer.refuse_reports = true;
  h.printer.reason = "lp: Error - The printer or class does not exist.";
  h.type("P");
  ASSERT_EQ(h.run(schedule_view), Ended::kWaiting);
  Harness screen_only;
  testing::load_school_year_91(screen_only.session);
  show(screen_only);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(h.text(r), screen_only.text(r)) << "row " << r;
  EXPECT_TRUE(
      h.has_text(25, 1, " PRINTER FAULT: lp: Error - The printer or class does not exist."));
  EXPECT_EQ(h.colour(25, 2), kBlackOnGreen);
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
}

}  // namespace
}  // namespace lampcom
