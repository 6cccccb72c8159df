// Sub-menu 5 through the menus: the partial-file and new-file options from
// the keyboard alone, and the blend recoveries run by the main menu's fault
// handling.
#include <gtest/gtest.h>

#include "app/recoveries.h"
#include "blend/partial_files.h"
#include "blend/update_blend.h"
#include "platform/errors.h"
#include "tests/blend/blend_fixtures.h"
#include "blend/blend_state.h"

namespace lampcom {
namespace {

using testing::at_blend_new_name_prompt;
using testing::at_blend_schedule_prompt;
using testing::at_blend_table_prompt;
using testing::Bytes;
using testing::Ended;
using testing::Harness;
using testing::november_schedule_and_tables;

Ended update(Harness& h) {
  return h.run([](Session& s) { update_old_data_files(s); });
}

TEST(NewScheduleFileOption, QAtTheFirstPromptEndsTheProgramWithTheDataAlreadyCleared) {
  Harness h;
  h.type("x5");
  h.run_program();
  h.session.data.block(1) = 2;
  h.type("1");
  h.wait();
  EXPECT_TRUE(h.has_text(16, 5, "CONTROL DATA FILES as you wish"));
  EXPECT_EQ(h.session.data.block(1), 0);
  h.type("q");
  EXPECT_EQ(h.wait(), Ended::kQuit);
}

// Option 1 from sub-menu 5 through the keyboard alone: the schedule and the
// changeover dates built from empty memory, then saved as a partial file.
TEST(NewScheduleFileOption, BuildsTheScheduleAndSavesIt) {
  Harness h(DateTime{1991, 9, 1, 10, 30, 0, 0});
  h.type("x51 ");
  // No start date yet: Y opens the date entry at today's date, RETURN takes
  // it, Y confirms it.
  h.type("Y");
  h.key(keys::kReturn);
  h.type("Y");
  // Monday to Friday 1, from 01:09:91 to 18:12:91, then F.
  h.type("P1111100");
  h.key(keys::kReturn);
  for (int i = 0; i < 3; ++i) h.key(keys::kRight);
  for (int i = 0; i < 17; ++i) h.key(keys::kUp);
  h.key(keys::kReturn);
  h.key("F");
  // The automatic changeover dates accepted.
  h.type("Y");
  h.run_program();
  EXPECT_FALSE(h.screen.contains("WARNING!!"));
  EXPECT_TRUE(
      h.has_text(20, 1, "This NEW SCHEDULE file can be named (the extension will be .SCH)"));
  EXPECT_EQ(h.session.state.complete_build_flag, 0);
  EXPECT_EQ(h.session.recovery, Recovery::kScheduleFileName);
  h.type("autumn.sch\ry ");
  h.wait();
  EXPECT_TRUE(h.screen.contains("OPTION menu no. 5 allows you"));
  const Bytes file = h.dir.read("AUTUMN.SCH");
  ASSERT_EQ(file.size(), 393u);
  EXPECT_EQ(file[31], 0x01);
  EXPECT_EQ(file[63], 0x09);
  EXPECT_EQ(file[95], 0x5B);
  EXPECT_EQ(file[32 * 8 + 1], 1);  // Monday 2 September
  EXPECT_EQ(file[384], 0x03);      // BST in March
  EXPECT_EQ(h.session.data.records[0][0], 0);
}

TEST(NewFileFromParts, FromSubMenu5AndBackToIt) {
  Harness h;
  november_schedule_and_tables(h);
  h.type("x54winter.sch\rsouth.tbl\rsouth\ry");
  h.run_program();
  EXPECT_TRUE(h.screen.contains("OPTION menu no. 5 allows you"));
  EXPECT_EQ(h.dir.read("SOUTH.B92").size(), 583u);
  EXPECT_EQ(h.session.recovery, Recovery::kUnexpectedError);
}

// A fault that reaches the main menu while one of these recoveries is
// current: its message, then the prompt where it continues.
TEST(BlendRecoveries, AFaultElsewhereContinuesAtTheRecoverysPrompt) {
  {
    Harness h;
    h.session.recovery = Recovery::kScheduleFileName;
    h.run([](Session& s) { handle_fault(s, DiscError("printer")); });
    EXPECT_TRUE(h.has_text(18, 1, "There is a filename error."));
    h.type(" ");
    h.wait();
    EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
    h.type(" ");
    h.wait();
    EXPECT_TRUE(
        h.has_text(20, 1, "This NEW SCHEDULE file can be named (the extension will be .SCH)"));
  }
  {
    Harness h;
    h.session.recovery = Recovery::kScheduleName;
    h.run([](Session& s) { handle_fault(s, DiscError("x")); });
    EXPECT_TRUE(
        h.has_text(20, 1, "You have tried to load a SCHEDULE file without the extension  '.SCH'"));
    h.type(" ");
    h.wait();
    EXPECT_TRUE(at_blend_schedule_prompt(h));
  }
  {
    Harness h;
    h.session.recovery = Recovery::kScheduleRead;
    h.run([](Session& s) { handle_fault(s, DiscError("x")); });
    EXPECT_TRUE(h.has_text(22, 12, " There is a disc load fault or you have"));
    h.type(" ");
    h.wait();
    EXPECT_TRUE(at_blend_schedule_prompt(h));
  }
  {
    Harness h;
    h.session.recovery = Recovery::kSwitchTableFile;
    blend_state(h.session).schedule_file_name = "WINTER.SCH";
    h.run([](Session& s) { handle_fault(s, DiscError("x")); });
    EXPECT_TRUE(h.has_text(
        20, 4, "You have tried to load a SWITCH TABLE file without the extension '.TBL'"));
    h.type(" ");
    h.wait();
    EXPECT_TRUE(at_blend_table_prompt(h));
    EXPECT_EQ(h.session.recovery, Recovery::kSwitchTableFile);
  }
  {
    Harness h;
    h.session.recovery = Recovery::kNewFileName;
    h.session.state.entered_file_name = "SOUTH.B92";
    h.run([](Session& s) { handle_fault(s, DiscError("x")); });
    EXPECT_TRUE(h.has_text(18, 1, "There is a filename error."));
    h.type(" ");
    h.wait();
    EXPECT_TRUE(at_blend_new_name_prompt(h));
    EXPECT_TRUE(h.has_text(1, 10, "SOUTH.B92"));
    // The option goes on to its end and back to sub-menu 5.
    h.type("x\rz");
    h.wait();
    EXPECT_TRUE(h.screen.contains("OPTION menu no. 5 allows you"));
  }
}

TEST(BlendRecoveries, AfterAFinishedUpdateNoOldFileIsLeftSoNothingHappens) {
  Harness h;
  h.dir.write("AUTUMN.SCH", testing::partial_schedule_file(2, 1, 9, 92));
  h.dir.write("NORTH.991", testing::control_data_file(20));
  h.type("autumn.sch\rnorth.991\r\r");
  ASSERT_EQ(update(h), Ended::kWaiting);
  h.type("\r");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  ASSERT_EQ(h.session.recovery, Recovery::kNextFile);
  h.disc.fail_writes_after(0);
  h.run([](Session& s) { handle_fault(s, DiscError("x")); });
  EXPECT_TRUE(h.screen.contains("OPTION menu no. 5 allows you"));
  EXPECT_EQ(h.dir.names().size(), 3u);
}

}  // namespace
}  // namespace lampcom
