// The real program on a pseudo-terminal, met by signals and by a terminal
// that shrinks, at the prompts where an operator waits.
#include <gtest/gtest.h>

#include <csignal>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/case_names.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"

namespace lampcom::testing {
namespace {

using testing::PrintTo;

struct Prompt {
  const char* name;
  const char* keys;     // from the welcome screen
  const char* showing;  // the prompt's text
  const char* quit;     // what ends the program from there
};

const Prompt kPrompts[] = {
    {"PrintAllData", " \r", "PRINT ALL DATA? Y/N", "q"},
    // The line editor takes Q as a letter: RETURN leaves the menu first.
    {"FileName", " 21", "that you are going to Load,Save or Delete", "\rq"},
    {"LoadSaveOrDelete", " 21KEEP.189\r", "Press L or S or D", "q"},
    {"DeleteYesNo", " 21KEEP.189\rD", "ARE YOU SURE THAT YOU WISH TO DELETE", "q"},
};

class AtAPrompt : public ::testing::TestWithParam<Prompt> {
 protected:
  void SetUp() override {
    keep_ = control_data_file(2, 9, 91, 5);
    dir_.write("KEEP.189", keep_);
    term_.start(lampcom_binary(), dir_.path().string());
    ASSERT_TRUE(term_.wait_for("within LAMPCOM")) << term_.screen_text();
    term_.send(GetParam().keys);
    ASSERT_TRUE(term_.wait_for(GetParam().showing)) << term_.screen_text();
  }
  TempDir dir_;
  PtyTerminal term_;
  Bytes keep_;
};

TEST_P(AtAPrompt, SigtermAndSighupRestoreTheTerminalAndKeepTheFiles) {
  // One signal per program; SIGHUP on a second run of the same prompt.
  term_.kill(SIGTERM);
  EXPECT_EQ(term_.wait_exit(), 128 + SIGTERM);
  EXPECT_TRUE(term_.terminal_restored());
  EXPECT_EQ(dir_.read("KEEP.189"), keep_);

  PtyTerminal again;
  again.start(lampcom_binary(), dir_.path().string());
  ASSERT_TRUE(again.wait_for("within LAMPCOM"));
  again.send(GetParam().keys);
  ASSERT_TRUE(again.wait_for(GetParam().showing)) << again.screen_text();
  again.kill(SIGHUP);
  EXPECT_EQ(again.wait_exit(), 128 + SIGHUP);
  EXPECT_TRUE(again.terminal_restored());
  EXPECT_EQ(dir_.read("KEEP.189"), keep_);
}

TEST_P(AtAPrompt, ATerminalBelow80By25GetsTheMessageThenTheSameScreenBack) {
  for (auto [rows, cols] : {std::pair{24, 80}, std::pair{25, 79}, std::pair{10, 40}}) {
    term_.resize(rows, cols);
    // All of the message, word-wrapped to the width there is.
    ASSERT_TRUE(term_.wait_for("LAMPCOM needs a terminal of")) << rows << "x" << cols;
    ASSERT_TRUE(term_.wait_for("comes back.")) << rows << "x" << cols << term_.screen_text();
    term_.resize(25, 80);
    ASSERT_TRUE(term_.wait_for(GetParam().showing)) << term_.screen_text();
    EXPECT_FALSE(term_.contains("needs a terminal of"));
  }
  // The prompt still takes its keys.
  term_.send(GetParam().quit);
  EXPECT_EQ(term_.wait_exit(), 0);
  EXPECT_TRUE(term_.terminal_restored());
  EXPECT_EQ(dir_.read("KEEP.189"), keep_);
}

INSTANTIATE_TEST_SUITE_P(Pty, AtAPrompt, ::testing::ValuesIn(kPrompts), case_name<Prompt>);

}  // namespace
}  // namespace lampcom::testing
