// The help menu, the sub-menu help texts and where the help files are found.
#include "app/help_screens.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/sub_menus.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::FakeCommandRunner;
using testing::Harness;
using testing::TempDir;

using Call = FakeCommandRunner::Call;

// Compares the whole argument list, order included: T with HELP6.TXT matches only if that is the
// one argument, and a bare name does not match a name with a directory before it.
bool same(const Call& c, const std::string& program, const std::vector<std::string>& args) {
  return c.program == program && c.args == args;
}

std::string describe(const std::vector<Call>& calls) {
  std::string out;
  for (const auto& c : calls) {
    out += c.program;
    for (const auto& a : c.args) out += " " + a;
    out += "; ";
  }
  return out;
}

constexpr const char* kMenu = "HELP MENU OF THE TEST\r\n 1  first text\r\n";

TEST(HelpScreens, SubMenuThreeShowsItsHelpTextBeforeEveryPass) {
  Harness h;
  h.dir.write("HELP.MEN", kMenu);
  std::vector<bool> sub_menu_on_screen;
  h.commands.on_run = [&](const Call&) {
    // The screen has to be looked at from inside the call. Once the program waits for a key the
    // sub-menu has been drawn, and whether T ran first could no longer be told.
    sub_menu_on_screen.push_back(h.screen.contains("OPTION No. 3 menu"));
  };
  // H at the welcome screen; RETURN leaves the help menu; 3 opens sub-menu 3,
  // whose keys 7 and 9 start nothing and draw it again.
  h.type("H");
  h.keys({keys::kReturn});
  h.type("3");
  // Waiting means that the typed keys are used up while the program still runs. More keys and
  // wait() carry on the same run, so the calls below go on counting from this one: 1 for opening
  // the sub-menu and 1 for each redraw after 7 and 9 make 3.
  ASSERT_EQ(h.run_program(), Ended::kWaiting);
  ASSERT_EQ(h.commands.calls.size(), 1u) << describe(h.commands.calls);
  EXPECT_TRUE(same(h.commands.calls[0], "T", {"HELP6.TXT"}));
  EXPECT_FALSE(sub_menu_on_screen[0]) << "T must run before sub-menu 3 is drawn";
  EXPECT_TRUE(h.screen.contains("OPTION No. 3 menu"));
  EXPECT_TRUE(h.has_text(3, 70, "HELPON"));

  h.type("79");
  h.wait();
  ASSERT_EQ(h.commands.calls.size(), 3u) << describe(h.commands.calls);
  for (const auto& c : h.commands.calls) EXPECT_TRUE(same(c, "T", {"HELP6.TXT"}));
  EXPECT_TRUE(h.screen.contains("OPTION No. 3 menu"));
}

TEST(HelpScreens, EachSubMenuHasItsOwnHelpText) {
  // The number of the text runs three ahead of the menu: sub-menu 1 has HELP4.TXT, sub-menu 5 has
  // HELP8.TXT.
  const std::pair<int, const char*> cases[] = {
      {1, "HELP4.TXT"}, {2, "HELP5.TXT"}, {3, "HELP6.TXT"}, {4, "HELP7.TXT"}, {5, "HELP8.TXT"}};
  for (const auto& [menu, text] : cases) {
    Harness h;
    // Before C++20 a lambda cannot capture a structured binding by name, so menu is copied into a
    // capture of its own.
    h.run([menu = menu](Session& s) {
      // The sub-menu is opened directly, with no H at the welcome screen, so the switch is set by
      // hand; with help off no text is shown.
      s.state.help_switch = 1;
      open_sub_menu(s, menu);
    });
    ASSERT_EQ(h.commands.calls.size(), 1u) << menu;
    EXPECT_TRUE(same(h.commands.calls[0], "T", {text})) << describe(h.commands.calls);
  }
}

TEST(HelpScreens, HelpMenuKeysChooseTheirCommandsThenTheMainMenuIsDrawn) {
  Harness h;
  h.dir.write("HELP.MEN", kMenu);
  h.type("H");  // welcome screen: help on
  ASSERT_EQ(h.run_program(), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(1, 1, "HELP MENU OF THE TEST"));

  struct Step {
    const char* key;
    const char* program;
    std::vector<std::string> args;
  };
  const Step steps[] = {
      {"2", "T", {"HELP2.TXT"}}, {"P", "PRINHELP.BAT", {}}, {"R", "PRINREAD.BAT", {}}};
  for (const auto& step : steps) {
    h.commands.calls.clear();
    h.type(step.key);
    h.wait();
    ASSERT_EQ(h.commands.calls.size(), 1u) << step.key;
    EXPECT_TRUE(same(h.commands.calls[0], step.program, step.args))
        << step.key << ": " << describe(h.commands.calls);
    EXPECT_TRUE(h.screen.contains("THIS IS THE MAIN MENU")) << step.key;
    EXPECT_TRUE(h.has_text(3, 70, "HELPON"));
    h.type("x");  // redraws the main menu, with the help menu before it
    h.wait();
    // The program is now back in the help menu, where the next step's key is read, and after the
    // last step the H below.
    EXPECT_TRUE(h.has_text(1, 1, "HELP MENU OF THE TEST")) << step.key;
  }

  // H switches help off, and still shows the text named by its letter.
  h.commands.calls.clear();
  h.type("H");
  h.wait();
  ASSERT_EQ(h.commands.calls.size(), 1u);
  EXPECT_TRUE(same(h.commands.calls[0], "T", {"HELPH.TXT"})) << describe(h.commands.calls);
  EXPECT_EQ(h.session.state.help_switch, 0);
  EXPECT_TRUE(h.screen.contains("THIS IS THE MAIN MENU"));
  EXPECT_TRUE(h.has_text(3, 70, "HELPOFF"));
  h.type("x");
  h.wait();
  EXPECT_EQ(h.commands.calls.size(), 1u) << "no help menu once help is off";
  EXPECT_FALSE(h.screen.contains("HELP MENU OF THE TEST"));
}

TEST(HelpScreens, WhatEachHelpMenuKeyRuns) {
  struct Case {
    std::string key;
    std::optional<Call> command;  // none: straight back to the main menu
  };
  const Case cases[] = {
      {"1", Call{"T", {"HELP1.TXT"}}},
      {"p", Call{"PRINHELP.BAT", {}}},
      {"r", Call{"PRINREAD.BAT", {}}},
      {"h", Call{"T", {"HELPH.TXT"}}},  // DOS names know no case
      {"a", Call{"T", {"HELPA.TXT"}}},
      {"!", Call{"T", {"HELP!.TXT"}}},
      // Keys that cannot stand in a file name choose nothing.
      {keys::kReturn, std::nullopt},
      {keys::kSpace, std::nullopt},
      {keys::kUp, std::nullopt},
      {"/", std::nullopt},
      {"\x1b", std::nullopt},
  };
  for (const auto& c : cases) {
    Harness h;
    h.dir.write("HELP.MEN", kMenu);
    h.key(c.key);
    EXPECT_EQ(h.run([](Session& s) { help_menu(s); }), Ended::kReturned);
    if (c.command) {
      ASSERT_EQ(h.commands.calls.size(), 1u) << c.key;
      EXPECT_TRUE(same(h.commands.calls[0], c.command->program, c.command->args))
          << c.key << ": " << describe(h.commands.calls);
    } else {
      EXPECT_TRUE(h.commands.calls.empty()) << c.key << ": " << describe(h.commands.calls);
    }
    EXPECT_FALSE(h.screen.contains("HELP MENU OF THE TEST")) << "the screen is cleared";
  }
}

TEST(HelpScreens, HelpMenuShowsTheFileLineByLineAsDosReadsIt) {
  Harness h;
  // CR LF and LF both end a line; the DOS end-of-file mark ends the text.
  h.dir.write("HELP.MEN", std::string("FIRST LINE\r\n  SECOND\n\nFOURTH\r\n\x1AHIDDEN\r\n"));
  // help_menu is called directly here, so the screen is cleared first for the text to start at row
  // 1. No key is queued, and the menu stays on the screen to be read.
  h.run([](Session& s) {
    s.screen().cls();
    help_menu(s);
  });
  // FIRST LINE has 10 characters and 12 are read: the two blanks after it show that the CR was not
  // drawn.
  EXPECT_EQ(h.text(1, 1, 12), "FIRST LINE  ");
  EXPECT_EQ(h.text(2, 1, 8), "  SECOND");
  EXPECT_EQ(h.text(3), std::string(80, ' '));
  EXPECT_EQ(h.text(4, 1, 6), "FOURTH");
  EXPECT_FALSE(h.screen.contains("HIDDEN"));
  EXPECT_FALSE(h.screen.contains("\r"));
  // Rows 1 to 4 hold FIRST LINE, SECOND, the blank line and FOURTH. The line end after FOURTH puts
  // the cursor on row 5, and the end mark adds nothing.
  EXPECT_EQ(h.screen.row(), 5) << "each line ends with a line end";
}

TEST(HelpScreens, MissingHelpMenuGivesOneLineAndLeavesTheDataAlone) {
  Harness h;
  // The data are changed before the copy is taken, so the comparison at the end is not made on an
  // untouched session.
  h.session.data.block(1) = 3;
  h.session.data.block(385) = 0x03;
  const ControlData before = h.session.data;
  h.run([](Session& s) {
    s.state.help_switch = 1;
    help_menu(s);
  });
  EXPECT_TRUE(h.has_text(20, 1, "There is no help menu: HELP.MEN cannot be found"));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  EXPECT_TRUE(h.commands.calls.empty());
  h.type("x");
  // Any key ends the notice and help_menu returns to its caller; the missing file runs no command
  // and does not switch help off.
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_TRUE(h.commands.calls.empty());
  EXPECT_EQ(h.session.data.schedule_block, before.schedule_block);
  EXPECT_EQ(h.session.data.records, before.records);
  EXPECT_EQ(h.session.state.help_switch, 1);
}

TEST(HelpScreens, MissingHelpMenuInTheProgramReturnsToTheMainMenu) {
  Harness h;
  h.type("H");
  ASSERT_EQ(h.run_program(), Ended::kWaiting);
  EXPECT_TRUE(h.screen.contains("HELP.MEN cannot be found"));
  h.type("x");
  h.wait();
  EXPECT_TRUE(h.screen.contains("THIS IS THE MAIN MENU"));
  EXPECT_TRUE(h.has_text(3, 70, "HELPON"));
}

TEST(HelpScreens, AViewerThatCannotStartCostsOneLineAndTheMenuGoesOn) {
  Harness h;
  // The fake runner still lists a call that fails to start, which is how the tests can count the
  // attempts.
  h.commands.fail = true;
  h.session.data.block(1) = 3;
  const ControlData before = h.session.data;
  h.run([](Session& s) {
    s.state.help_switch = 1;
    open_sub_menu(s, 1);
  });
  ASSERT_EQ(h.commands.calls.size(), 1u);
  EXPECT_TRUE(h.has_text(20, 1, "cannot start T")) << h.text(20);
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type("x");
  h.wait();
  EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu allows you"));
  EXPECT_FALSE(h.screen.contains("cannot start"));
  h.keys({keys::kReturn});
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.session.data.schedule_block, before.schedule_block);
}

TEST(HelpScreens, HAtTheNoticeSwitchesHelpOff) {
  Harness h;
  h.commands.fail = true;
  h.run([](Session& s) {
    s.state.help_switch = 1;
    open_sub_menu(s, 2);
  });
  h.type("H");
  h.wait();
  EXPECT_EQ(h.session.state.help_switch, 0);
  EXPECT_TRUE(h.has_text(3, 70, "HELPOFF"));
  // Still the one failed attempt: sub-menu 2 is drawn after H without trying T a second time.
  EXPECT_EQ(h.commands.calls.size(), 1u);
}

TEST(HelpScreens, FilesOfTheWorkingDirectoryComeFirst) {
  Harness h;
  TempDir texts;
  TempDir programs;
  // The first directory does not exist; the search has to pass over it and go on to the next. Both
  // lists are replaced, which keeps texts and programs installed on the host out of the result.
  h.session.help_paths.text_dirs = {"/nonexistent/lampcom", texts.path().string()};
  h.session.help_paths.program_dirs = {programs.path().string()};

  // Nowhere: the bare name (T then says the text is missing; the PATH is
  // searched for a program).
  EXPECT_EQ(find_help_text(h.session, "HELP4.TXT"), "HELP4.TXT");
  EXPECT_EQ(find_help_program(h.session, "T"), "T");

  texts.write("HELP4.TXT", "installed");
  // A file written this way has no execute permission, so the search goes by the file being there
  // and not by whether it can be run.
  programs.write("T", "#!/bin/sh\n");
  // The files were added after the searches above, so a result must not be kept from one search to
  // the next.
  EXPECT_EQ(find_help_text(h.session, "HELP4.TXT"), (texts.path() / "HELP4.TXT").string());
  EXPECT_EQ(find_help_program(h.session, "T"), (programs.path() / "T").string());

  h.dir.write("HELP4.TXT", "local");
  h.dir.write("T", "#!/bin/sh\n");
  EXPECT_EQ(find_help_text(h.session, "HELP4.TXT"), "HELP4.TXT");
  // A program needs the ./ because a name without a slash is looked up on the PATH, which need not
  // hold the working directory. A text is opened as a file, and its bare name is enough.
  EXPECT_EQ(find_help_program(h.session, "T"), "./T");
}

TEST(HelpScreens, TheInstalledHelpMenuAndTextsAreUsedWhenTheDirectoryHasNone) {
  Harness h;
  TempDir texts;
  TempDir programs;
  texts.write("HELP.MEN", "INSTALLED MENU\n");
  texts.write("HELP3.TXT", "three");
  programs.write("T", "#!/bin/sh\n");
  h.session.help_paths.text_dirs = {texts.path().string()};
  h.session.help_paths.program_dirs = {programs.path().string()};
  h.type("3");
  h.run([](Session& s) { help_menu(s); });
  EXPECT_FALSE(h.screen.contains("HELP.MEN cannot be found"));
  ASSERT_EQ(h.commands.calls.size(), 1u);
  EXPECT_TRUE(same(h.commands.calls[0], (programs.path() / "T").string(),
                   {(texts.path() / "HELP3.TXT").string()}))
      << describe(h.commands.calls);

  // A menu of the working directory wins over the installed one.
  h.dir.write("HELP.MEN", "LOCAL MENU\n");
  // The key 3 was used up by the first run, so this menu stays on the screen, and clearing it
  // first puts the new text at row 1.
  h.run([](Session& s) {
    s.screen().cls();
    help_menu(s);
  });
  EXPECT_TRUE(h.has_text(1, 1, "LOCAL MENU"));
}

}  // namespace
}  // namespace lampcom
