// The real program, the real viewer and the help files of the build tree on
// a pseudo-terminal, started in an empty directory.
#include <gtest/gtest.h>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

using namespace std::chrono_literals;

// Sub-menu 1 as the operator knows it: what must be back after the viewer.
void expect_sub_menu_1(const PtyTerminal& term) {
  EXPECT_NE(term.row(1).find("OPTION No. 1 menu allows you to construct and modify data files"),
            std::string::npos)
      << term.screen_text();
  EXPECT_EQ(term.row(2).substr(0, 3), "╔");
  EXPECT_NE(term.row(3).find("The CONTROL DATA FILE is made up of three elements"),
            std::string::npos);
  EXPECT_NE(term.row(3).find("HELPON"), std::string::npos);
  EXPECT_NE(term.row(6).find("Option..1.Construct a COMPLETELY new CONTROL DATA FILE"),
            std::string::npos);
  EXPECT_NE(term.row(12).find("Option..4.Modify the BST/GMT changeover dates"), std::string::npos);
  EXPECT_NE(term.row(16).find("CHOOSE.... 1,2,3,4, H(elp),Q(uit) or return"), std::string::npos);
  EXPECT_NE(term.row(17).find("╚"), std::string::npos);
  // Nothing of the viewer is left over.
  EXPECT_FALSE(term.contains("MENU 1: CREATE OR EDIT DATA FILES")) << term.screen_text();
  EXPECT_FALSE(term.contains("back to LAMPCOM")) << term.screen_text();
  for (int r = 18; r <= 25; ++r) EXPECT_EQ(term.row(r), std::string(80, ' ')) << r;
}

TEST(HelpEndToEnd, TheViewerShowsHelp4AndSubMenu1ComesBackIntact) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send("H");
  ASSERT_TRUE(term.wait_for("LAMPCOM HELP MENU")) << term.screen_text();
  term.send("\r");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
  EXPECT_TRUE(term.contains("HELPON"));
  term.send("1");
  ASSERT_TRUE(term.wait_for("MENU 1: CREATE OR EDIT DATA FILES")) << term.screen_text();
  EXPECT_TRUE(term.contains("Construct a COMPLETELY new CONTROL DATA FILE"));
  EXPECT_FALSE(term.contains("HELPON")) << "the viewer has the whole screen";
  term.send("q");
  ASSERT_TRUE(term.wait_for("OPTION No. 1 menu allows you")) << term.screen_text();
  term.pump(300ms);
  expect_sub_menu_1(term);

  // Help off: the sub-menu is drawn at once, without the viewer.
  term.send("H");
  ASSERT_TRUE(term.wait_for("HELPOFF")) << term.screen_text();
  term.send("\r");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU"));
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_TRUE(term.terminal_restored());
}

TEST(HelpEndToEnd, AHelpTextThatDoesNotExistIsReportedAndTheMainMenuFollows) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send("H");
  ASSERT_TRUE(term.wait_for("LAMPCOM HELP MENU")) << term.screen_text();
  term.send("9");
  ASSERT_TRUE(term.wait_for("There is no help text called")) << term.screen_text();
  EXPECT_TRUE(term.contains("HELP9.TXT"));
  term.send("x");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
  term.pump(300ms);
  EXPECT_FALSE(term.contains("There is no help text")) << term.screen_text();
  EXPECT_TRUE(term.contains("CHOOSE.....1,2,3,4,5,6 H(elp),Q(uit) or return"));
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

TEST(HelpEndToEnd, AHelpTextInTheWorkingDirectoryIsShownInsteadOfTheInstalledOne) {
  TempDir dir;
  dir.write("HELP4.TXT", "THE SITE'S OWN HELP FOR MENU 1\n");
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send("H");
  ASSERT_TRUE(term.wait_for("LAMPCOM HELP MENU"));
  term.send("\r");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU"));
  term.send("1");
  ASSERT_TRUE(term.wait_for("THE SITE'S OWN HELP FOR MENU 1")) << term.screen_text();
  term.send("q");
  ASSERT_TRUE(term.wait_for("OPTION No. 1 menu allows you")) << term.screen_text();
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

// The viewer's own message waits on the screen the program draws on, the
// alternate screen: after Q the terminal's own screen is as it was before the
// program started, with nothing of the viewer on it.
struct ViewerLeftover {
  const char* name;
  const char* keys;  // from the welcome screen to the viewer's message
  const char* back;  // what shows again after the key
};

class ViewerOnTheProgramsScreen : public ::testing::TestWithParam<ViewerLeftover> {};

TEST_P(ViewerOnTheProgramsScreen, LeavesNothingOnTheTerminalsOwnScreenAfterQ) {
  const ViewerLeftover& c = GetParam();
  TempDir dir;
  PtyTerminal term;
  term.keep_alternate_screen();
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send(c.keys);
  ASSERT_TRUE(term.wait_for("Press any key to go back to LAMPCOM")) << term.screen_text();
  EXPECT_TRUE(term.in_alternate_screen());
  term.send("x");
  ASSERT_TRUE(term.wait_for(c.back)) << term.screen_text();
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_FALSE(term.in_alternate_screen());
  for (int r = 1; r <= 25; ++r)
    EXPECT_EQ(term.row(r), std::string(80, ' ')) << r << "\n" << term.screen_text();
}

// Ctrl-C at the viewer is the viewer's: it runs as a job of its own, so the
// viewer ends, the terminal comes back to the program and the menu follows.
TEST(HelpEndToEnd, CtrlCAtTheViewerEndsOnlyTheViewer) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send("H9");
  ASSERT_TRUE(term.wait_for("Press any key to go back to LAMPCOM")) << term.screen_text();
  term.send("\x03");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_EQ(term.modes_changed(), "");
}

// Ctrl-C while less shows a LOG file is less's own (it stops a search):
// the viewer stays, and the program gets the terminal back only when the
// viewer is left, whether T gave less a copy cut at the end mark or not.
TEST(HelpEndToEnd, CtrlCInsideThePagerLeavesThePagerInCharge) {
  for (const std::string log : {"SITE 1 OK\r\nENDOFPLOG\x1a", "SITE 1 OK\r\nENDOFPLOG\r\n"}) {
    TempDir dir;
    dir.write("P1011030.LOG", log);
    PtyTerminal term;
    term.start(lampcom_binary(), dir.path().string());
    ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
    term.send(" 6P1011030.LOG\rv");
    ASSERT_TRUE(term.wait_for("Q back to LAMPCOM")) << term.screen_text();
    term.send("\x03");
    term.pump(500ms);
    EXPECT_TRUE(term.contains("ENDOFPLOG")) << term.screen_text();
    EXPECT_FALSE(term.contains("THIS IS THE MAIN MENU")) << term.screen_text();
    term.send("q");
    ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
    term.send("q");
    EXPECT_EQ(term.wait_exit(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Viewers, ViewerOnTheProgramsScreen,
    ::testing::Values(ViewerLeftover{"MissingHelpText", "H9", "THIS IS THE MAIN MENU"},
                      ViewerLeftover{"MissingLogFile", " 6NOFILE.LOG\rv",
                                     "CHOOSE.....1,2,3,4,5,6 H(elp),Q(uit) or return"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lampcom::testing
