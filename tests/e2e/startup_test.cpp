// The real program on a pseudo-terminal: welcome screen, main menu, Q.
#include <gtest/gtest.h>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

TEST(EndToEnd, WelcomeMainMenuAndQuitRestoreTheTerminal) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("LAMPCOM  v2.0")) << term.screen_text();
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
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

TEST(EndToEnd, TheCursorKeysArriveAsThePcsExtendedKeys) {
  // The cursor keys only redraw the main menu; the program must neither end
  // nor take the escape sequence as letters (ESC [ A would be "A").
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM"));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU"));
  term.send("\x1b[A\x1b[B\x1b[C\x1b[D");
  term.pump(std::chrono::milliseconds(300));
  EXPECT_TRUE(term.contains("THIS IS THE MAIN MENU"));
  term.send("Q");
  EXPECT_EQ(term.wait_exit(), 0);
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
