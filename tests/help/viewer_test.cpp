// The viewer T on a pseudo-terminal: a text a screen at a time, a clear
// message for a missing file, and the same with more or with no pager at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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

// A comms log ends with 0x1A, as DOS text files did: the pagers showed it as
// "^Z" after ENDOFPLOG. The text ends there, with every pager.
TEST(HelpViewer, ATextEndsAtItsDosEndMark) {
  struct Case {
    const char* pager;
    std::initializer_list<const char*> tools;  // empty: the PATH as it is
  };
  const Case cases[] = {{"less", {}},
                        {"more", {"more", "stty", "dd", "awk", "mktemp", "rm"}},
                        {"none", {"stty", "dd"}}};
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("P1011030.LOG",
              std::string("SITE 1 OK\r\nENDOFPLOG\x1a\r\nNOT TEXT AFTER THE MARK\r\n"));
    std::filesystem::create_directory(dir.file("tmp"));
    std::vector<std::string> env = {"TMPDIR=" + dir.file("tmp").string()};
    if (c.tools.size() != 0) {
      const auto tools = dir.path() / "tools";
      if (!link_tools(tools, c.tools)) continue;  // that pager is not installed
      env.push_back("PATH=" + tools.string());
    }
    PtyTerminal term;
    term.start(command_script(dir, "run", kViewer + " P1011030.LOG"), dir.path().string(), env);
    ASSERT_TRUE(term.wait_for("ENDOFPLOG")) << c.pager << "\n" << term.screen_text();
    term.pump(300ms);
    EXPECT_FALSE(term.contains("^Z")) << c.pager << "\n" << term.screen_text();
    EXPECT_FALSE(term.contains("NOT TEXT")) << c.pager << "\n" << term.screen_text();
    EXPECT_TRUE(term.contains("SITE 1 OK")) << c.pager;
    for (int i = 0; i < 3 && term.wait_exit(300ms) == -1; ++i)
      term.send(term.contains("Press any key") ? "x" : "q");
    EXPECT_EQ(term.wait_exit(), 0) << c.pager;
    // The copy the pager read is gone.
    EXPECT_TRUE(std::filesystem::is_empty(dir.file("tmp"))) << c.pager;
  }
}

// "There is no help text called P1011030.LOG": a LOG file is not a help text.
TEST(HelpViewer, AMissingFileIsNamedForWhatItIs) {
  TempDir dir;
  PtyTerminal term;
  term.start(command_script(dir, "run", kViewer + " P1011030.LOG"), dir.path().string());
  ASSERT_TRUE(term.wait_for("There is no file called P1011030.LOG here, or it cannot be read."))
      << term.screen_text();
  EXPECT_FALSE(term.contains("help text"));
  term.send("x");
  EXPECT_EQ(term.wait_exit(), 1);
}

// The status line showed the path the text was found by, cut from the left
// where it was long; it names the file.
TEST(HelpViewer, TheStatusLineNamesTheFileNotItsPath) {
  TempDir dir;
  const auto deep = dir.path() / "an-installed-directory-of-some-length" / "share" /
                    "lampcom-help-texts-for-the-menus";
  std::filesystem::create_directories(deep);
  const std::string text = numbered_lines(60);
  {
    std::ofstream out(deep / "HELP4.TXT");
    out << text;
  }
  PtyTerminal term;
  term.start(command_script(dir, "run", kViewer + " " + (deep / "HELP4.TXT").string()),
             dir.path().string());
  ASSERT_TRUE(term.wait_for("Q back to LAMPCOM")) << term.screen_text();
  EXPECT_EQ(term.row(25).rfind("HELP4.TXT  SPACE next page, B back, Q back to LAMPCOM", 0), 0u)
      << term.row(25);
  EXPECT_FALSE(term.contains("lampcom-help-texts")) << term.screen_text();
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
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
