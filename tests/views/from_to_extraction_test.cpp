// The FROM/TO extraction: the walk, its texts on screen and paper, and the
// start date recovery.
#include "views/from_to_extraction.h"

#include <gtest/gtest.h>

#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"
#include "tests/views/view_data.h"
#include "views/view_state.h"

namespace lampcom {
namespace {

using testing::between;
using testing::Day;
using testing::Ended;
using testing::Harness;
using testing::iso_weekday;
using testing::ymd;

// Loads schedules of day values into a Harness, runs from_to_extraction on keys typed beforehand
// and compares the listed periods with expected dates. A period opens on a weekday with a value
// from 1 to 4 and closes at the first weekday that is 0, ending on the weekday before it. Keys are
// queued with type() before run(); a run that needs more keys ends as kWaiting, and wait() carries
// it on after further typing. The later tests damage the start date, where a question takes the
// place of the list.
struct Period {
  std::string from;  // "FROM dd  MONTHNAME yyyy"
  std::string to;    // "dd  MONTHNAME yyyy"
};

// Runs the extraction with hard copy chosen at its prompt and reads the
// periods back from the screen.
std::vector<Period> extract(Harness& h) {
  // With P the view returns without a further key, so run() is enough here; another key would
  // leave it waiting.
  h.type("P");
  EXPECT_EQ(h.run(from_to_extraction), Ended::kReturned);
  std::vector<Period> periods;
  // Stops at the first row without FROM in column 10, so a screen with no periods gives an empty
  // vector.
  for (int row = 1; row <= 19 && h.text(row, 10, 4) == "FROM"; ++row) {
    // The columns follow from the widths: 23 characters from column 10 end at 32, the 21 of the
    // arrow text fill 34 to 54, and the closing date starts at 55.
    EXPECT_EQ(h.text(row, 34, 21), "---------------->TO  ") << "row " << row;
    periods.push_back({h.text(row, 10, 23), h.text(row, 55, 18)});
  }
  return periods;
}

// One schedule and what it must list: load fills the session, and periods holds the expected texts
// in screen order, empty when nothing may be listed.
struct Case {
  const char* name;
  std::function<void(Session&)> load;
  std::vector<Period> periods;
};

// The value is captured by copy because the returned function outlives this call.
auto every_day(int value) {
  return [value](const Day&) { return value; };
}

// A schedule without a closing 0 still gives a period: with 1 on every day from 16 September 1991
// it ends on 15 September 1992.
TEST(FromToExtraction, PeriodsOfTheExamples) {
  const Case cases[] = {
      {"school year from Sunday 01:09:91",
       testing::load_school_year_91,
       {{"FROM 02  SEPTEMBER 1991", "19  DECEMBER  1991"},
        {"FROM 06  JANUARY   1992", "31  JULY      1992"}}},
      {"the same rule for 1992 from 01:01:92",
       [](Session& s) {
         // The function names the holidays. 1 to 3 January run into the weekend of the 4th and
         // 5th, so the first period opens on Monday the 6th; 20 December is a Sunday, so the
         // second ends on Friday the 18th.
         testing::load_schedule(s, ymd(1992, 1, 1), testing::school_days([](const Day& d) {
                                  return between(d, ymd(1992, 1, 1), ymd(1992, 1, 3)) ||
                                         between(d, ymd(1992, 8, 1), ymd(1992, 8, 31)) ||
                                         between(d, ymd(1992, 12, 20), ymd(1992, 12, 31));
                                }));
       },
       {{"FROM 06  JANUARY   1992", "31  JULY      1992"},
        {"FROM 01  SEPTEMBER 1992", "18  DECEMBER  1992"}}},
      {"every day 1 from 01:09:91",
       [](Session& s) { testing::load_schedule(s, ymd(1991, 9, 1), every_day(1)); },
       {{"FROM 02  SEPTEMBER 1991", "01  SEPTEMBER 1992"}}},
      {"every day 1 from 16:09:91",
       [](Session& s) { testing::load_schedule(s, ymd(1991, 9, 16), every_day(1)); },
       {{"FROM 16  SEPTEMBER 1991", "15  SEPTEMBER 1992"}}},
      {"a first day that is a school day opens a period",
       [](Session& s) { testing::load_schedule(s, ymd(1991, 9, 2), every_day(3)); },
       {{"FROM 02  SEPTEMBER 1991", "01  SEPTEMBER 1992"}}},
      {"weekends only never open a period",
       [](Session& s) {
         // iso_weekday counts Saturday as 6 and Sunday as 7, so Monday to Friday are 0 here.
         testing::load_schedule(s, ymd(1991, 9, 1),
                                [](const Day& d) { return iso_weekday(d) >= 6 ? 1 : 0; });
       },
       {}},
      {"a 0 on a Saturday inside a period does not close it",
       [](Session& s) {
         // 14 September is a Saturday, so its 0 is passed over. 11 October is a Friday, and the 0
         // that closes the period is on Monday the 14th.
         testing::load_schedule(s, ymd(1991, 9, 1), [](const Day& d) {
           if (d > ymd(1991, 10, 11)) return 0;
           return d == ymd(1991, 9, 14) ? 0 : 1;
         });
       },
       {{"FROM 02  SEPTEMBER 1991", "11  OCTOBER   1991"}}},
      {"values of 5 and above neither open nor close",
       [](Session& s) {
         // The 7 on Monday 2 and Tuesday 3 September opens nothing, the 2 on Wednesday the 4th
         // does. The 6 from the 10th keeps the period open until the 0 on Friday the 20th, so it
         // ends on the 19th.
         testing::load_schedule(s, ymd(1991, 9, 1), [](const Day& d) {
           if (d < ymd(1991, 9, 4)) return 7;
           if (d < ymd(1991, 9, 10)) return 2;
           return d < ymd(1991, 9, 20) ? 6 : 0;
         });
       },
       {{"FROM 04  SEPTEMBER 1991", "19  SEPTEMBER 1991"}}},
      {"the turn of the century is 1999 then 2000",
       [](Session& s) { testing::load_schedule(s, ymd(1999, 9, 1), every_day(1)); },
       {{"FROM 01  SEPTEMBER 1999", "01  SEPTEMBER 2000"}}},
      {"a Monday after New Year 2000 closes on the Friday of 1999",
       [](Session& s) {
         // The closing 0 is on Monday 3 January 2000; stepping back over the weekend must also
         // cross the year, to Friday 31 December 1999.
         testing::load_schedule(s, ymd(1999, 12, 1), [](const Day& d) {
           return d < ymd(2000, 1, 3) && iso_weekday(d) <= 5 ? 1 : 0;
         });
       },
       {{"FROM 01  DECEMBER  1999", "31  DECEMBER  1999"}}},
      // The school year moved on: the periods of 2026 and 2027 keep their
      // century.
      {"school year 2026-2027 from 01:09:26",
       [](Session& s) {
         // 1 January 2027 is a Friday, so lessons resume on Monday the 4th. 31 July is a Saturday,
         // so the last period ends on Friday the 30th.
         testing::load_schedule(s, ymd(2026, 9, 1), testing::school_days([](const Day& d) {
                                  return d == ymd(2026, 9, 1) ||
                                         between(d, ymd(2026, 12, 18), ymd(2027, 1, 1)) ||
                                         between(d, ymd(2027, 8, 1), ymd(2027, 8, 31));
                                }));
       },
       {{"FROM 02  SEPTEMBER 2026", "17  DECEMBER  2026"},
        {"FROM 04  JANUARY   2027", "30  JULY      2027"}}},
  };
  for (const auto& c : cases) {
    Harness h;
    c.load(h.session);
    const auto periods = extract(h);
    // The sizes must agree before the loop below indexes both lists; a mismatch ends the test and
    // skips the remaining cases.
    ASSERT_EQ(periods.size(), c.periods.size()) << c.name;
    for (std::size_t i = 0; i < periods.size(); ++i) {
      EXPECT_EQ(periods[i].from, c.periods[i].from) << c.name;
      EXPECT_EQ(periods[i].to, c.periods[i].to) << c.name;
    }
  }
}

TEST(FromToExtraction, ScreenOfTheSchoolYearWithItsPrompt) {
  Harness h;
  testing::load_school_year_91(h.session);
  h.type("x");
  // Started from sub-menu 2, which leaves black on white.
  EXPECT_EQ(h.run([](Session& s) {
    s.screen().colour(kBlackOnWhite);
    from_to_extraction(s);
  }),
            Ended::kWaiting);
  EXPECT_SCREEN(h.screen, "views_from_to");
  // After a key other than P a second key is needed to leave the view.
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_TRUE(h.printer.lines.empty());
  // The start date recovery stays current.
  EXPECT_EQ(h.session.recovery, Recovery::kStartDate);
}

TEST(FromToExtraction, HardCopyFromTheMenuPrintsThePeriodsWithoutHeading) {
  Harness h;
  testing::load_school_year_91(h.session);
  h.type("p");
  EXPECT_EQ(h.run(from_to_extraction), Ended::kReturned);
  // On paper the arrow follows the year directly, and an empty line comes after each period.
  const std::vector<std::string> expected = {
      "FROM 02  SEPTEMBER 1991--------------->TO  19  DECEMBER  1991", "",
      "FROM 06  JANUARY   1992--------------->TO  31  JULY      1992", ""};
  EXPECT_EQ(h.printer.lines, expected);
  EXPECT_EQ(view_state(h.session).hard_copy_flag, "");
}

// Alternate weeks make more periods than one screen holds: each full screen
// waits for a key, and the paper has them all.
TEST(FromToExtraction, MorePeriodsThanAScreenHolds) {
  Harness h;
  testing::load_schedule(h.session, ymd(1991, 9, 2), [](const Day& d) {
    // Whole weeks since Monday 2 September 1991: the 9th is 7 days on, week 1, and so 0, while the
    // 16th is in week 2 and is 1 again.
    const auto weeks =
        (std::chrono::sys_days{d} - std::chrono::sys_days{ymd(1991, 9, 2)}).count() / 7;
    return weeks % 2 == 0 ? 1 : 0;
  });
  h.type("x");
  EXPECT_EQ(h.run(from_to_extraction), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(19, 10, "FROM "));
  EXPECT_TRUE(h.has_text(21, 8, " PRESS 'P' IF YOU WANT HARD COPY"));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kWaiting);
  // The first screen took 19 periods, so this is the 20th, from week 38: 266 days after 2
  // September 1991. The 27th, from week 52, lands on row 8.
  EXPECT_TRUE(h.has_text(1, 10, "FROM 25  MAY       1992"));
  EXPECT_TRUE(h.has_text(8, 10, "FROM 31  AUGUST    1992"));
  // Row 9 held a period on the first screen and must have been cleared.
  EXPECT_TRUE(h.has_text(9, 1, std::string(79, ' ')));
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);

  Harness printed;
  // Copying the data gives the second run the same schedule in a fresh session.
  printed.session.data = h.session.data;
  printed.type("P");
  EXPECT_EQ(printed.run(from_to_extraction), Ended::kReturned);
  // 27 periods at two lines each make 54 lines, so index 50 is the 26th period and index 52 the
  // last.
  EXPECT_EQ(printed.printer.lines.size(), 2u * 27);
  EXPECT_EQ(printed.printer.lines[50],
            "FROM 17  AUGUST    1992--------------->TO  21  AUGUST    1992");
  EXPECT_EQ(printed.printer.lines[52],
            "FROM 31  AUGUST    1992--------------->TO  01  SEPTEMBER 1992");
}

TEST(FromToExtraction, NoDataWarnsAndReturns) {
  Harness h;
  h.type(" ");
  EXPECT_EQ(h.run(from_to_extraction), Ended::kReturned);
  EXPECT_TRUE(h.has_text(23, 2, "WARNING!! NO DATA FILE EXISTS IN MEMORY"));
  EXPECT_FALSE(h.screen.contains("HARD COPY"));
  // The recovery is set even when the view gives up before listing.
  EXPECT_EQ(h.session.recovery, Recovery::kStartDate);
}

// A block without start date bytes gives the start date text 00:00:00.
void load_without_start_date(Session& s) {
  testing::load_school_year_91(s);
  // These bytes hold the start date's day, month and year.
  s.data.block(32) = s.data.block(64) = s.data.block(96) = 0;
  // The view works from the decoded text, which would still read 01:09:91 without this call.
  decode_start_date_and_changeover_dates(s.data);
}

TEST(FromToExtraction, AStartDateThatIsNoDateAsksForANewOneAndNRestarts) {
  for (const char* answer : {"N", "x"}) {
    Harness h;
    load_without_start_date(h.session);
    // This key is used up before the start date question appears; the answer is typed once the run
    // waits there.
    h.type("x");
    EXPECT_EQ(h.run(from_to_extraction), Ended::kWaiting);
    EXPECT_TRUE(h.has_text(20, 1, " THERE IS AN ERROR WITH THE START DATE"));
    EXPECT_TRUE(h.has_text(21, 1, "DO YOU WISH TO ENTER A NEW START DATE Y/N      "));
    EXPECT_EQ(h.colour(21, 1), kBlackOnGreen);
    EXPECT_FALSE(h.screen.contains("FROM "));
    h.type(answer);
    EXPECT_EQ(h.wait(), Ended::kRestarted) << answer;
  }
}

// Start date bytes that make no real date, a damaged file's among them: the
// start date question comes before anything is listed.
TEST(FromToExtraction, DamagedStartDateBytesAskForANewStartDate) {
  struct Case {
    std::uint8_t day, month, year;
  };
  // In turn: all parts out of range, 29 February in a year that is no leap year, 26 as the month
  // (0x1A), month 13, and day 0.
  const Case cases[] = {{255, 255, 255}, {29, 2, 91}, {0x1A, 0x1A, 0x1A}, {1, 13, 91}, {0, 9, 91}};
  for (const auto& c : cases) {
    Harness h;
    testing::load_school_year_91(h.session);
    h.session.data.block(32) = c.day;
    h.session.data.block(64) = c.month;
    h.session.data.block(96) = c.year;
    decode_start_date_and_changeover_dates(h.session.data);
    h.type("x");
    EXPECT_EQ(h.run(from_to_extraction), Ended::kWaiting) << h.session.data.start_date_text;
    EXPECT_TRUE(h.has_text(20, 1, " THERE IS AN ERROR WITH THE START DATE"))
        << h.session.data.start_date_text;
    EXPECT_FALSE(h.screen.contains("FROM ")) << h.session.data.start_date_text;
  }
}

TEST(FromToExtraction, ADayThatTheMonthDoesNotHaveIsNoDate) {
  Harness h;
  testing::load_school_year_91(h.session);
  // Only the text is changed, to a 31st of September; the bytes still say 1 September 1991.
  // Decoding again would overwrite it.
  h.session.data.start_date_text = "31:09:91";
  h.type("x");
  EXPECT_EQ(h.run(from_to_extraction), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(20, 1, " THERE IS AN ERROR WITH THE START DATE"));
}

// "y" goes on to the re-entry of the dates instead of a restart.
TEST(FromToExtraction, YesAtTheStartDateQuestionReEntersTheDates) {
  Harness h;
  load_without_start_date(h.session);
  h.type("xy");
  EXPECT_EQ(h.run(from_to_extraction), Ended::kWaiting);
  // The program is still inside the re-entry, waiting for its next key.
  EXPECT_TRUE(h.running());
  EXPECT_FALSE(h.screen.contains("WELCOME TO THE SOFTWARE ASSEMBLER"));
}

}  // namespace
}  // namespace lampcom
