// The shell routines every screen uses, as the terminal shows them.
#include "shell/shell.h"

#include <gtest/gtest.h>

#include "platform/timing.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;

// What the terminal shows is what was drawn before the program waited: a
// message drawn, held for a pause and cleared reaches the terminal, although
// no key wait ever sees it.
TEST(Pause, AMessageHeldForAPauseIsOnTheTerminalWhileItHolds) {
  Harness h;
  EXPECT_EQ(h.run([](Session& s) {
    write_at(s, 20, 12, "HELD FOR A PAUSE", kBlackOnGreen, false);
    pause(s);
    clear_rows(s, 17);
  }),
            Ended::kReturned);
  EXPECT_TRUE(h.was_shown(20, 12, "HELD FOR A PAUSE"));
  EXPECT_FALSE(h.screen.contains("HELD FOR A PAUSE"));
  EXPECT_EQ(h.clock.slept(), timing::idle(timing::kPause));
}

// The PC wrote 79 blanks to keep from scrolling; here a row is cleared
// whole, or column 80 keeps what was there.
TEST(ClearRows, ClearsAll80ColumnsAndLeavesNothingToScroll) {
  Harness h;
  h.run([](Session& s) {
    for (int r = 1; r <= 24; ++r) write_at(s, r, 1, std::string(80, 'X'), kBlackOnGreen, false);
    clear_rows(s, 17);
    // Written on at once, as a caller may, without a place of its own.
    s.screen().print("Y");
  });
  for (int r = 17; r <= 24; ++r) {
    EXPECT_EQ(h.text(r), r == 24 ? std::string(79, ' ') + "Y" : std::string(80, ' ')) << r;
    EXPECT_EQ(h.colour(r, 80), kBlackOnWhite) << r;
  }
  EXPECT_EQ(h.text(16), std::string(80, 'X'));
  EXPECT_EQ(h.text(1), std::string(80, 'X'));  // nothing scrolled
}

}  // namespace
}  // namespace lampcom
