// The viewer T on a pseudo-terminal: a text a screen at a time, a clear
// message for a missing file, and the same with more or with no pager at all.
#include <gtest/gtest.h>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/help/pty_programs.h"

namespace lampcom::testing {
namespace {

using namespace std::chrono_literals;

const std::string kViewer = LAMPCOM_VIEWER;

TEST(HelpViewer, ShowsATextAScreenAtATimeAndReturnsWhenLeft) {
  TempDir dir;
  dir.write("LONG.TXT", numbered_lines(60));
  PtyTerminal term;
  term.start(command_script(dir, "run", kViewer + " LONG.TXT"), dir.path().string());
  ASSERT_TRUE(term.wait_for("line 01")) << term.screen_text();
  EXPECT_TRUE(term.wait_for("Q back to LAMPCOM")) << term.screen_text();
  EXPECT_FALSE(term.contains("line 40"));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("line 40")) << term.screen_text();
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

TEST(HelpViewer, AShortTextStaysUntilTheReaderLeavesWhateverLessOptionsAreSet) {
  TempDir dir;
  dir.write("SHORT.TXT", "just one line\n");
  PtyTerminal term;
  // -F and -E would make less leave at once on a text this short.
  term.start(command_script(dir, "run", kViewer + " SHORT.TXT"), dir.path().string(), {"LESS=-FE"});
  ASSERT_TRUE(term.wait_for("just one line")) << term.screen_text();
  EXPECT_EQ(term.wait_exit(500ms), -1) << "left before the reader did";
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

TEST(HelpViewer, AMissingFileGivesAMessageAndWaitsForAKey) {
  TempDir dir;
  PtyTerminal term;
  term.start(command_script(dir, "run", kViewer + " HELP9.TXT"), dir.path().string());
  ASSERT_TRUE(term.wait_for("There is no help text called HELP9.TXT")) << term.screen_text();
  EXPECT_TRUE(term.contains("Press any key"));
  EXPECT_EQ(term.wait_exit(500ms), -1) << "it must wait for the key";
  term.send("x");
  EXPECT_EQ(term.wait_exit(), 1);
  EXPECT_TRUE(term.terminal_restored());
}

TEST(HelpViewer, WithoutLessMoreDoesThePagingAndTheLastPageIsHeld) {
  TempDir dir;
  dir.write("LONG.TXT", numbered_lines(30));
  const auto tools = dir.path() / "tools";
  if (!link_tools(tools, {"more", "stty", "dd"})) GTEST_SKIP() << "more is not installed";
  PtyTerminal term;
  term.start(command_script(dir, "run", kViewer + " LONG.TXT"), dir.path().string(),
             {"PATH=" + tools.string()});
  ASSERT_TRUE(term.wait_for("line 01")) << term.screen_text();
  term.send(" ");
  ASSERT_TRUE(term.wait_for("line 30")) << term.screen_text();
  // Newer versions of more wait at the end of the text instead of leaving.
  if (!term.wait_for("Press any key to go back to LAMPCOM", 1s)) term.send("q");
  ASSERT_TRUE(term.wait_for("Press any key to go back to LAMPCOM")) << term.screen_text();
  EXPECT_EQ(term.wait_exit(300ms), -1);
  term.send("x");
  EXPECT_EQ(term.wait_exit(), 0);
}

TEST(HelpViewer, WithNoPagerAtAllTheViewerPagesByItself) {
  TempDir dir;
  dir.write("LONG.TXT", numbered_lines(60));
  const auto tools = dir.path() / "tools";
  ASSERT_TRUE(link_tools(tools, {"stty", "dd"}));
  PtyTerminal term;
  term.start(command_script(dir, "run", kViewer + " LONG.TXT"), dir.path().string(),
             {"PATH=" + tools.string()});
  ASSERT_TRUE(term.wait_for("SPACE or RETURN for the next page")) << term.screen_text();
  EXPECT_TRUE(term.contains("line 01"));
  EXPECT_TRUE(term.contains("line 24"));
  EXPECT_FALSE(term.contains("line 25"));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("line 48")) << term.screen_text();
  EXPECT_FALSE(term.contains("line 01"));
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

}  // namespace
}  // namespace lampcom::testing
