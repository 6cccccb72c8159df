// The real program on a pseudo-terminal: every message that stands for a
// pause, or while work goes on, is on the terminal's screen while it is
// held, not only in the program's own screen model.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/case_names.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"

namespace lampcom::testing {
namespace {

using testing::PrintTo;

struct HeldMessage {
  const char* name;
  const char* keys;      // from the welcome screen
  const char* question;  // when not empty: shown before `answer` is typed,
  const char* answer;    // since keys typed ahead answer no such question
  const char* held;      // on the terminal while the program holds it
  const char* after;     // what the terminal shows once it is no longer held
};

// The directory of every case: a file to load, erase and update, and a
// partial schedule file for the update.
void seed(const TempDir& dir) {
  dir.write("KEEP.189", control_data_file(2, 9, 91, 5));
  dir.write("OLD.189", control_data_file(2, 9, 91, 6));
  dir.write("AUTUMN.SCH", partial_schedule_file(7));
}

// Loaded first, so that the construction of sub-menu 1 finds data.
#define LOADED " 21KEEP.189\rL\r"

constexpr const char* kSaveOrSkip = "Press <return> to save or any other key to skip over";

const HeldMessage kHeld[] = {
    {"Erased", " 21OLD.189\rDY", "", "", "OLD.189has been erased",
     "that you are going to Load,Save"},
    {"WrongChoice", LOADED "13S7", "", "", "WRONG CHOICE.....0,1,2,3,4 only",
     "Please give the SWITCH TABLE NUMBER"},
    {"Computing", LOADED "13S1\r\r", "", "", "computing", "  ready  "},
    {"ComputingBackInAMip", " 11YEEEE", "", "", "COMPUTING...........BACK IN A MIP",
     "Is this START DATE ok"},
    {"StartDateBlinksY", " 11YF", "", "", "Is this START DATE ok  Y  ",
     "Is this START DATE ok    N"},
    {"StartDateBlinksN", " 11YF", "", "", "Is this START DATE ok    N",
     "Is this START DATE ok  Y  "},
    {"Saved", " 53AUTUMN.SCH\rKEEP.189\r\r", kSaveOrSkip, "\r", " SAVED TO DISC",
     "OPTION menu no. 5 allows you"},
    {"NotSaved", " 53AUTUMN.SCH\rKEEP.189\r\r", kSaveOrSkip, "x", "NOT SAVED TO DISC",
     "OPTION menu no. 5 allows you"},
};

#undef LOADED

bool gone(PtyTerminal& term, const std::string& text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (term.contains(text) && std::chrono::steady_clock::now() < deadline)
    term.pump(std::chrono::milliseconds(20));
  return !term.contains(text);
}

class HeldOnTheTerminal : public ::testing::TestWithParam<HeldMessage> {};

TEST_P(HeldOnTheTerminal, WhileTheProgramHoldsIt) {
  const HeldMessage& c = GetParam();
  TempDir dir;
  seed(dir);
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {}, kShortPauses);
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send(c.keys);
  if (*c.question) {
    ASSERT_TRUE(term.wait_for(c.question)) << term.screen_text();
    term.send(c.answer);
  }
  ASSERT_TRUE(term.wait_for(c.held)) << term.screen_text();
  // Held, then gone, and the program goes on.
  EXPECT_TRUE(gone(term, c.held)) << term.screen_text();
  EXPECT_TRUE(term.wait_for(c.after)) << term.screen_text();
  // The blink goes on: each half comes back.
  if (std::string(c.name).starts_with("StartDateBlinks")) {
    EXPECT_TRUE(term.wait_for(c.held));
  }
  term.kill(SIGTERM);
  EXPECT_EQ(term.wait_exit(), 128 + SIGTERM);
}

INSTANTIATE_TEST_SUITE_P(Pty, HeldOnTheTerminal, ::testing::ValuesIn(kHeld),
                         case_name<HeldMessage>);

// A view printed with P is on the terminal, whole, while the printer takes
// it: here an lp that holds the job until the test lets it go.
TEST(HeldOnTheTerminal, APrintedViewWhileTheSlowPrinterTakesIt) {
  TempDir dir;
  seed(dir);
  TempDir tools;
  const std::string job = (tools.path() / "job").string();
  const std::string go = (tools.path() / "go").string();
  tools.write("lp",
              "#!/bin/sh\ncat > '" + job + "'\nwhile [ ! -e '" + go + "' ]; do sleep 0.05; done\n");
  ::chmod((tools.path() / "lp").c_str(), 0755);
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(),
             {"PATH=" + tools.path().string() + ":/usr/bin:/bin"});
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send(" 21KEEP.189\rL");
  ASSERT_TRUE(term.wait_for("OPTION No. 2 menu")) << term.screen_text();
  term.send("2");
  ASSERT_TRUE(term.wait_for("PRESS 'P' IF YOU WANT HARD COPY")) << term.screen_text();
  term.send("P");
  ASSERT_TRUE(term.wait_for("DECEMBER >")) << term.screen_text();
  ASSERT_TRUE(term.wait_for("START DATE")) << term.screen_text();
  // The printer still has the job: the prompt is gone, the view is up.
  term.pump(std::chrono::milliseconds(200));
  EXPECT_FALSE(term.contains("HARD COPY")) << term.screen_text();
  EXPECT_NE(term.row(1).find("JANUARY  >"), std::string::npos) << term.screen_text();
  EXPECT_NE(term.row(24).find("BST= "), std::string::npos) << term.screen_text();
  EXPECT_FALSE(std::filesystem::exists(go));
  tools.write("go", "");
  EXPECT_TRUE(term.wait_for("OPTION No. 2 menu")) << term.screen_text();
  term.kill(SIGTERM);
  EXPECT_EQ(term.wait_exit(), 128 + SIGTERM);
}

}  // namespace
}  // namespace lampcom::testing
