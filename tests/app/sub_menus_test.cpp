// The sub-menu screens and their keys.
#include <gtest/gtest.h>

#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom {
namespace {

using testing::Harness;

// Each test queues keys in a fresh Harness, lets run_program work through them, then reads the
// screen or the session. In these key strings a leading x comes before the main menu's own digit,
// so "x25" opens sub-menu 2 and then presses 5 there. Keys typed after run_program are followed by
// wait before the next check.
struct MenuCase {
  const char* key;
  const char* screen;
};

TEST(SubMenus, EachScreenAsTheOperatorKnowsIt) {
  const MenuCase cases[] = {{"1", "app_sub_menu_1"},
                            {"2", "app_sub_menu_2"},
                            {"3", "app_sub_menu_3"},
                            {"4", "app_sub_menu_4"},
                            {"5", "app_sub_menu_5"}};
  // A new Harness for each key, so that no menu is reached from the state the one before it left.
  for (const auto& c : cases) {
    Harness h;
    h.type("x");
    h.type(c.key);
    h.run_program();
    EXPECT_TRUE(h.has_text(3, 70, "HELPOFF")) << c.key;
    EXPECT_SCREEN(h.screen, c.screen);
  }
}

TEST(SubMenus, KeysWithoutMeaningOnlyRedraw) {
  Harness h;
  h.type("x1");
  // Menu 1 must outlast all six keys: its title and its prompt line are still there at the end.
  h.keys({"7", "8", "9", "0", "z", keys::kUp});
  h.run_program();
  EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu allows you"));
  EXPECT_TRUE(h.has_text(16, 3, "CHOOSE.... 1,2,3,4, H(elp),Q(uit) or return"));
}

TEST(SubMenus, HTogglesHelpInsideASubMenu) {
  Harness h;
  h.type("x2h");
  h.run_program();
  EXPECT_TRUE(h.has_text(3, 70, "HELPON"));
  EXPECT_TRUE(h.screen.contains("OPTION No. 2 menu"));
}

TEST(SubMenus, Menu2Key5OpensMenu3AndReturnGoesBackThroughMenu2) {
  Harness h;
  h.type("x25");
  h.run_program();
  EXPECT_TRUE(h.screen.contains("OPTION No. 3 menu  links you to a BEACONEER unit"));
  // Read while menu 3 is still open, before the RETURN that leaves it.
  EXPECT_EQ(h.session.recovery, Recovery::kSerialLink);
  // Two RETURNs, one level each: menu 3 to menu 2, then menu 2 to the main menu.
  h.type("\r");
  h.wait();
  EXPECT_TRUE(h.screen.contains("OPTION No. 2 menu  is for viewing"));
  h.type("\r");
  h.wait();
  EXPECT_TRUE(h.has_text(1, 30, "THIS IS THE MAIN MENU"));
}

TEST(SubMenus, Menu4ShowsItsNoticeInGreen) {
  Harness h;
  h.type("x4");
  h.run_program();
  EXPECT_TRUE(h.has_text(18, 9, " YOU SHOULD NOT PRESS ANY OF THESE OPTIONS UNTIL"));
  EXPECT_TRUE(h.has_text(21, 9, std::string(66, ' ')));
  // The 66 blanks alone would pass on an empty row; the colour shows that the notice covers it.
  EXPECT_EQ(h.colour(21, 9), kBlackOnGreen);
  EXPECT_TRUE(
      h.has_text(23, 9, " remaining space for DATAFILES when using one of the above options"));
}

TEST(SubMenus, Menu5TakesOnlyARealReturnAsReturn) {
  Harness h;
  h.type("x5");
  // An up key taken for RETURN would leave menu 5 and lose the text checked below.
  h.keys({keys::kUp});
  h.run_program();
  EXPECT_TRUE(h.screen.contains("OPTION menu no. 5 allows you"));
}

TEST(SubMenus, TheSuggestionsNotice) {
  Harness h;
  h.type("x55");
  h.run_program();
  EXPECT_TRUE(
      h.has_text(20, 5, "We are still waiting for your telephone call with that new suggestion"));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(h.screen.contains("OPTION menu no. 5 allows you"));
}

TEST(SubMenus, DecliningTheNewFileLeavesTheDataAsItWas) {
  Harness h;
  h.type("x11");
  h.run_program();
  EXPECT_TRUE(h.has_text(
      15, 1, "N.B. ALL THE CURRENT DATA IN MEMORY WILL BE LOST,DO YOU WISH TO PROCEED Y/N"));
  // Set once the question is on the screen, so only the answer "n" could change them.
  h.session.data.block(1) = 3;
  h.session.state.data_file_name = "KEEP.991";
  h.type("n");
  h.wait();
  EXPECT_EQ(h.session.data.block(1), 3);
  EXPECT_EQ(h.session.state.data_file_name, "KEEP.991");
  EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu allows you"));
}

// Sub-menu 2 option 1: the listing of the working directory, the name
// prompt under it.
TEST(SubMenus, TheLoadSaveDeleteNamePromptUnderTheListing) {
  Harness h;
  // Written before the program runs, so that they are there when the listing is made; the names
  // mix dated extensions with others such as PROG.EXE.
  for (const char* n : {"ABC.189", "XYZ.C95", "NEW.SCH", "OLD.TBL", "PROG.EXE", "ABC.100"})
    h.dir.write(n, std::vector<unsigned char>(583, 0));
  h.type("x21");
  h.run_program();
  EXPECT_EQ(h.session.state.directory_page_flag, 0);
  EXPECT_EQ(h.text(5, 10, 65), std::string(65, ' '));
  EXPECT_SCREEN(h.screen, "files_name_prompt");
}

}  // namespace
}  // namespace lampcom
