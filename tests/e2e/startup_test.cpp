// The real program on a pseudo-terminal: welcome screen, main menu, Q.
#include <gtest/gtest.h>

#include <chrono>

#include "platform/timing.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

std::chrono::milliseconds start_up_tone_and_pause() {
  std::chrono::milliseconds total = timing::idle(timing::kStartUpPause);
  for (const auto& note : timing::kStartUpNotes) total += timing::ticks(note.ticks);
  return total;
}

// How late the test may see the frame after the program has shown it.
constexpr std::chrono::milliseconds kReadLatency{200};

// The one test of the start-up tone and its pause as operators have them:
// the frame is up while they last, the welcome texts come after.
TEST(EndToEnd, WelcomeMainMenuAndQuitRestoreTheTerminal) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {}, kRealPauses);
  ASSERT_TRUE(term.wait_for("╔")) << term.screen_text();
  const auto framed = std::chrono::steady_clock::now();
  ASSERT_TRUE(term.wait_for("LAMPCOM  v2.0")) << term.screen_text();
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  EXPECT_GE(std::chrono::steady_clock::now() - framed, start_up_tone_and_pause() - kReadLatency);
  EXPECT_NE(term.row(1).find("╔"), std::string::npos);
  term.send("x");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
  EXPECT_TRUE(term.wait_for("HELPOFF"));
  term.send("1");
  ASSERT_TRUE(term.wait_for("OPTION No. 1 menu allows you")) << term.screen_text();
  term.send("\r");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU"));
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_TRUE(term.terminal_restored());
  EXPECT_FALSE(term.contains("THIS IS THE MAIN MENU")) << term.screen_text();
}

TEST(EndToEnd, ATerminalThatIsTooSmallGetsAMessageUntilItGrows) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM"));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU"));
  term.resize(20, 60);
  ASSERT_TRUE(term.wait_for("needs a terminal of at least 80 x 25")) << term.screen_text();
  term.resize(25, 80);
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
  EXPECT_TRUE(term.contains("CHOOSE.....1,2,3,4,5,6"));
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

// The scale is for tests only: a value that could lengthen the pauses, or
// that is no number, stops the program before it draws anything.
TEST(EndToEnd, APauseScaleThatIsNoNumberFromZeroToOneIsRefused) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {"LAMPCOM_TEST_PAUSE_SCALE=2"});
  EXPECT_EQ(term.wait_exit(), 1);
  EXPECT_NE(term.row(1).find("lampcom: LAMPCOM_TEST_PAUSE_SCALE is not a number from 0 to 1"),
            std::string::npos)
      << term.screen_text();
  EXPECT_FALSE(term.contains("LAMPCOM  v2.0"));
  EXPECT_TRUE(term.terminal_restored());
}

// So is one kind's own scale, refused by its name.
TEST(EndToEnd, AKindsPauseScaleThatIsNoNumberFromZeroToOneIsRefusedByName) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(),
             {pause_scale_of(timing::PauseKind::kLink, 0) + "x"});
  EXPECT_EQ(term.wait_exit(), 1);
  EXPECT_NE(term.row(1).find("lampcom: LAMPCOM_TEST_PAUSE_SCALE_LINK is not a number from 0 to 1"),
            std::string::npos)
      << term.screen_text();
  EXPECT_FALSE(term.contains("LAMPCOM  v2.0"));
}

// Whether the unit is read first is 1 or 0: anything else is no silent
// default.
TEST(EndToEnd, AReadUnitSettingThatIsNeitherOneNorZeroIsRefused) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {"LAMPCOM_READ_UNIT=yes"});
  EXPECT_EQ(term.wait_exit(), 1);
  EXPECT_NE(term.row(1).find("lampcom: LAMPCOM_READ_UNIT is neither 1 nor 0"), std::string::npos)
      << term.screen_text();
  EXPECT_FALSE(term.contains("LAMPCOM  v2.0"));
}

TEST(EndToEnd, SigtermAndSighupRestoreTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP}) {
    TempDir dir;
    PtyTerminal term;
    term.start(lampcom_binary(), dir.path().string());
    ASSERT_TRUE(term.wait_for("within LAMPCOM"));
    term.kill(sig);
    EXPECT_EQ(term.wait_exit(), 128 + sig);
    EXPECT_TRUE(term.terminal_restored()) << sig;
  }
}

}  // namespace
}  // namespace lampcom::testing
