// The insertion method choice: one number for the working days, or a
// number for each day of the week.
#include "editors/insertion_method.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"
#include "editors/editor_state.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;
using Profile = std::array<int, 7>;

Ended choose(Harness& h, std::string_view keys_typed) {
  h.type(keys_typed);
  return h.run([](Session& s) { insertion_method_choice(s); });
}

TEST(EditorsInsertionMethod, TheSingleOptionGivesMondayToFriday) {
  struct Case {
    const char* keys;
    Profile profile;
  } cases[] = {
      {"S3", {3, 3, 3, 3, 3, 0, 0}},
      {"s0", {0, 0, 0, 0, 0, 0, 0}},
      {"Sx", {0, 0, 0, 0, 0, 0, 0}},
      // Keys other than S and P redraw the method screen.
      {"zS4", {4, 4, 4, 4, 4, 0, 0}},
      // 7 is refused and the question asked again.
      {"S72", {2, 2, 2, 2, 2, 0, 0}},
  };
  for (const auto& c : cases) {
    Harness h;
    editor_state(h.session).week_profile = {9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(choose(h, c.keys), Ended::kReturned) << c.keys;
    EXPECT_EQ(editor_state(h.session).week_profile, c.profile) << c.keys;
    EXPECT_FALSE(editor_state(h.session).profile_method);
  }
}

// The message stands on the terminal for its pause, then the question is
// asked again on a fresh screen.
TEST(EditorsInsertionMethod, AWrongChoiceIsShownThenAskedAgain) {
  Harness h;
  EXPECT_EQ(choose(h, "S"), Ended::kWaiting);
  const auto slept = h.clock.slept();
  h.type("7");
  EXPECT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.was_shown(7, 1, "WRONG CHOICE.....0,1,2,3,4 only"));
  EXPECT_TRUE(h.has_text(5, 6, "  Please give the SWITCH TABLE NUMBER that you wish to use    "));
  EXPECT_FALSE(h.screen.contains("WRONG CHOICE"));
  EXPECT_GE(h.clock.slept() - slept, timing::idle(timing::kPause));
}

TEST(EditorsInsertionMethod, AProfileIsCompleteAfterItsSeventhDigit) {
  Harness h;
  EXPECT_EQ(choose(h, "P11112x\r0"), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(21, 12, "      1    1    1    1    2    0    "));
  EXPECT_EQ(h.colour(21, 18), kBlackOnGreen);
  h.type("0");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(editor_state(h.session).week_profile, (Profile{1, 1, 1, 1, 2, 0, 0}));
  EXPECT_TRUE(editor_state(h.session).profile_method);
  EXPECT_FALSE(h.screen.contains("is this OK Y/N"));
  EXPECT_EQ(h.speaker.tones.size(), 1u);  // the warning tone of the note
}

TEST(EditorsInsertionMethod, BackspaceRemovesTheLastDigit) {
  Harness h;
  choose(h, "p\b123\b");
  EXPECT_TRUE(h.has_text(21, 18, "1    2      "));
  EXPECT_EQ(h.colour(21, 28), kBlackOnWhite);
  h.type("41100");
  h.wait();
  EXPECT_EQ(editor_state(h.session).week_profile, (Profile{1, 2, 4, 1, 1, 0, 0}));
}

TEST(EditorsInsertionMethod, AWeekendNumberNeedsAnExplicitYes) {
  Harness h;
  choose(h, "P1111110");
  EXPECT_TRUE(h.has_text(22, 6, " A number > zero for SAT or SUN will cause flashing           "));
  EXPECT_TRUE(h.has_text(23, 6, " on these days, is this OK Y/N"));
  h.type("N");
  h.wait();
  EXPECT_TRUE(h.has_text(3, 6, "    CHOOSING THE SWITCH TABLE NUMBER INSERTION METHOD        "));
  // The digits just typed are offered as the current profile.
  h.type("P");
  h.wait();
  EXPECT_TRUE(h.has_text(
      19, 6, std::string(11, ' ') + " 1    1    1    1    1    1    0 " + std::string(17, ' ')));
  EXPECT_TRUE(h.has_text(22, 6, "    Press Y to ACCEPT or any other key to modify              "));
  h.type("y");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(editor_state(h.session).week_profile, (Profile{1, 1, 1, 1, 1, 1, 0}));
}

TEST(EditorsInsertionMethod, AProfileStartingWithZeroIsNotOffered) {
  Harness h;
  editor_state(h.session).week_profile = {0, 1, 1, 1, 1, 0, 0};
  choose(h, "P");
  EXPECT_FALSE(h.screen.contains("This is the current SWITCH TABLE"));
  EXPECT_TRUE(h.has_text(18, 6, "  Please insert the SWITCH TABLE required against DAY OF WEEK "));
  EXPECT_SCREEN(h.screen, "editors_week_profile_entry");
  // The profile screens are green all over, outside the panels too.
  for (auto [row, col] : {std::pair{1, 1}, {12, 40}, {13, 80}, {25, 80}})
    EXPECT_EQ(h.colour(row, col), kBlackOnGreen) << row << "," << col;
}

TEST(EditorsInsertionMethod, TheMethodAndSingleScreensAreClearedInWhite) {
  Harness h;
  choose(h, "");
  EXPECT_EQ(h.colour(1, 1), kBlackOnWhite);
  EXPECT_EQ(h.colour(3, 6), kBlackOnGreen);
  h.type("S");
  h.wait();
  EXPECT_EQ(h.colour(1, 1), kBlackOnWhite);
  EXPECT_EQ(h.colour(5, 6), kBlackOnGreen);
}

}  // namespace
}  // namespace lampcom
