// Start-up, the welcome screen and the main menu.
#include <gtest/gtest.h>

#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;

// No key is queued, so the program runs through its start-up and stops at its first wait for a
// key, with the welcome screen still up.
TEST(Welcome, ShowsTheTitleOverTheFrameAndTheTextsInGreen) {
  Harness h;
  EXPECT_EQ(h.run_program(), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(1, 32, "LAMPCOM  v2.0"));
  EXPECT_EQ(h.colour(1, 32), kBlackOnWhite);
  // 201 is the double-line top left corner in the PC's code page 437. Where char is signed the
  // byte would read as -55, so it is cast before the comparison.
  EXPECT_EQ(static_cast<unsigned char>(h.text(1, 1, 1)[0]), 201);
  for (int row : {3, 5, 7, 9, 11, 13, 18, 19, 20, 21, 22, 23}) {
    EXPECT_EQ(h.colour(row, 6), kBlackOnGreen) << row;
  }
  EXPECT_TRUE(h.has_text(13, 6, "Press any key to continue AFTER you have read this screen"));
  EXPECT_SCREEN(h.screen, "app_welcome");
  // The start-up tone: eleven notes from 1500 Hz to 2500 Hz.
  ASSERT_EQ(h.speaker.tones.size(), 1u);
  ASSERT_EQ(h.speaker.tones[0].size(), 11u);
  EXPECT_EQ(h.speaker.tones[0].front().hz, 1500);
  EXPECT_EQ(h.speaker.tones[0].back().hz, 2500);
  // It and its two seconds are the start-up's own kind of pause, which tests
  // of the real program shorten apart from the others.
  EXPECT_EQ(h.speaker.kinds, std::vector{timing::PauseKind::kStartUp});
  EXPECT_EQ(h.clock.paused(timing::PauseKind::kStartUp), timing::idle(timing::kStartUpPause));
  // The total over all kinds equals the start-up pause alone, so no other kind of pause has run
  // before the first key.
  EXPECT_EQ(h.clock.paused(), h.clock.paused(timing::PauseKind::kStartUp));
}

TEST(Welcome, QEndsTheProgramWithTheScreenClearedWhiteOnBlack) {
  for (const char* q : {"q", "Q"}) {
    Harness h;
    h.type(q);
    EXPECT_EQ(h.run_program(), Ended::kQuit);
    // Row 1 held the title, so 80 blanks there show that it was wiped; one cell in mid-screen
    // stands for the colours.
    EXPECT_EQ(h.text(1), std::string(80, ' '));
    EXPECT_EQ(h.colour(12, 40), kWhiteOnBlack);
  }
}

TEST(MainMenu, AnyKeyAtTheWelcomeScreenShowsEveryTextOfTheMenu) {
  Harness h;
  // The welcome screen takes this first key, whatever it is, so it never counts as a menu choice.
  // The other tests that go on to the menu begin with the same "x".
  h.type("x");
  h.run_program();
  EXPECT_TRUE(h.has_text(1, 30, "THIS IS THE MAIN MENU"));
  EXPECT_EQ(h.colour(1, 1), kBlackOnGreen);
  EXPECT_TRUE(h.has_text(3, 70, "HELPOFF"));
  EXPECT_TRUE(h.has_text(3, 18, "THE MAIN MENU ROUTES YOU TO THE ACTIVITY SUB-MENUS"));
  EXPECT_TRUE(h.has_text(18, 3, "CHOOSE.....1,2,3,4,5,6 H(elp),Q(uit) or return"));
  // The clock: today's date at column 2, the time at column 70.
  EXPECT_TRUE(h.has_text(1, 2, "22:12:26"));
  // The start-up tone's pause has taken two seconds of the fake clock.
  EXPECT_TRUE(h.has_text(1, 70, "10:30:02"));
  EXPECT_SCREEN(h.screen, "app_main_menu");
}

TEST(MainMenu, TheClockRunsEverySecondWhileNoKeyIsPressed) {
  Harness h;
  h.type("x");
  h.idle(std::chrono::milliseconds(3000));
  h.run_program();
  // 10:30:00 at the start, two seconds of start-up pause and three idle seconds give 10:30:05.
  EXPECT_TRUE(h.has_text(1, 70, "10:30:05"));
  EXPECT_TRUE(h.has_text(1, 2, "22:12:26"));
}

TEST(MainMenu, HTogglesTheHelpIndicator) {
  Harness h;
  h.type("xh");
  // With help on the help menu comes first; this directory has no HELP.MEN,
  // so a key dismisses its notice.
  h.keys({keys::kReturn});
  h.run_program();
  // The two indicators differ from their sixth letter, so this text cannot match a HELPOFF left on
  // the screen.
  EXPECT_TRUE(h.has_text(3, 70, "HELPON"));
  EXPECT_EQ(h.session.state.help_switch, 1);
  h.type("H");
  h.wait();
}

TEST(MainMenu, KeysWithoutMeaningOnlyRedraw) {
  Harness h;
  h.type("x");
  // These go to the menu, since the "x" before them has already dismissed the welcome screen; the
  // second "x" is therefore a real menu key without meaning.
  h.keys({"7", "8", "9", "0", "x", "z", keys::kUp, keys::kDown, keys::kLeft, keys::kRight});
  h.run_program();
  EXPECT_TRUE(h.has_text(1, 30, "THIS IS THE MAIN MENU"));
  EXPECT_TRUE(h.has_text(3, 70, "HELPOFF"));
  EXPECT_TRUE(h.commands.calls.empty());
  EXPECT_TRUE(h.printer.lines.empty());
}

TEST(MainMenu, ReturnAsksToPrintAndTheAnswerIsAlsoTheMenuChoice) {
  {
    Harness h;
    h.type("x\r");
    h.run_program();
    EXPECT_TRUE(h.has_text(20, 20, "PRINT ALL DATA? Y/N"));
  }
  {
    Harness h;
    // As an answer "n" declines the printout, and as a menu choice it means nothing, so the menu
    // is simply drawn again without the question.
    h.type("x\rn");
    h.run_program();
    EXPECT_TRUE(h.has_text(1, 30, "THIS IS THE MAIN MENU"));
    EXPECT_FALSE(h.screen.contains("PRINT ALL DATA"));
  }
  {
    Harness h;
    // The 3 is typed once and does both jobs: it is not Y, so nothing is printed, and it opens
    // sub-menu 3 without being pressed again.
    h.type("x\r3");
    h.run_program();
    EXPECT_TRUE(h.screen.contains("OPTION No. 3 menu  links you to a BEACONEER unit"));
  }
}

TEST(MainMenu, DigitsOneToFiveOpenTheSubMenusAndReturnComesBack) {
  const char* banners[] = {
      "OPTION No. 1 menu allows you to construct and modify data files",
      "OPTION No. 2 menu  is for viewing and sorting CONTROL DATA FILES on disc",
      "OPTION No. 3 menu  links you to a BEACONEER unit (via Comm1)",
      "OPTION No.4 menu links you to the PSION LZ",
      "OPTION menu no. 5 allows you to 'pick and mix 'data files",
  };
  for (int n = 1; n <= 5; ++n) {
    // A new harness for each digit, so that no sub-menu is reached with state left by the one
    // before.
    Harness h;
    h.type("x");
    h.type(std::to_string(n));
    h.run_program();
    EXPECT_TRUE(h.screen.contains(banners[n - 1])) << n;
    EXPECT_EQ(h.colour(1, 1), kBlackOnGreen);
    h.type("\r");
    h.wait();
    EXPECT_TRUE(h.has_text(1, 30, "THIS IS THE MAIN MENU")) << n;
  }
}

TEST(Clock, AMachineClockIn1980GivesThe1stOfJanuary1991AndIsNotSet) {
  // Only the date is replaced: 1 March 1980 becomes 1 January 1991, while 09:15:00 is kept and
  // reads 09:15:02 after the start-up pause.
  Harness h(DateTime{1980, 3, 1, 9, 15, 0, 0});
  h.type("x");
  h.run_program();
  EXPECT_TRUE(h.has_text(1, 2, "01:01:91"));
  EXPECT_TRUE(h.has_text(1, 70, "09:15:02"));
  // The machine's clock is only read: it still says 1980.
  EXPECT_EQ(h.clock.now().year, 1980);
  EXPECT_EQ(h.session.state.working_date_text, "01:01:91");
}

TEST(Clock, OnceMovedOnTo1991TheDateGoesOnThroughAReinitialisation) {
  Harness h(DateTime{1980, 3, 1, 9, 15, 0, 0});
  h.type("x");
  // Two days pass at the main menu before the build is chosen, taking 01:01:91 to 03:01:91. The
  // machine then says 3 March 1980, so if clearing the data worked the date out afresh from that
  // year, it would fall back to 01:01:91.
  h.idle(std::chrono::hours(48));
  h.type("11y");  // a complete build clears all data first
  h.run_program();
  EXPECT_EQ(h.session.state.todays_date_text, "03:01:91");
  EXPECT_EQ(h.clock.now().year, 1980);
}

TEST(Clock, AnyOtherYearIsLeftAlone) {
  Harness h(DateTime{1999, 3, 1, 9, 15, 0, 0});
  h.type("x");
  h.run_program();
  EXPECT_TRUE(h.has_text(1, 2, "01:03:99"));
  // An offset of 0 days means the date shown is the machine's own, with the year cut to its last
  // two digits.
  EXPECT_EQ(h.session.clock_offset_days, 0);
}

TEST(StartUp, TheDataIsEmptyAndTheFileIsNameless) {
  Harness h;
  h.run_program();
  EXPECT_EQ(h.session.state.data_file_name, "NAMELESS.   ");
  EXPECT_EQ(schedule_sum(h.session.data) + changeover_sum(h.session.data), 0u);
  // Hours and minutes only, so the two seconds of the start-up pause cannot show here.
  EXPECT_EQ(h.session.state.working_time_text, "10:30");
}

}  // namespace
}  // namespace lampcom
