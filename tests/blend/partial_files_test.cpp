// Sub-menu 5 options 1 and 2: the partial schedule and switch table files.
#include "blend/partial_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/blend/blend_fixtures.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom {
namespace {

using testing::Bytes;
using testing::Ended;
using testing::Harness;

// A schedule starting 01:09:91 in memory, as option 1 leaves it after its
// editors: some switching days, the changeover dates, empty records.
void schedule_in_memory(Session& s) {
  // block() counts from 1 while the file bytes in these tests count from 0, so block(32) is
  // file[31]. September is the ninth row of 32, hence 32 * 8 + d.
  for (int d = 1; d <= 30; ++d) s.data.block(32 * 8 + d) = static_cast<std::uint8_t>(d % 3);
  s.data.block(32) = 0x01;
  s.data.block(64) = 0x09;
  s.data.block(96) = 91;
  s.data.block(385) = 0x03;
  s.data.block(386) = 0x31;
  s.data.block(387) = 0x10;
  s.data.block(388) = 0x27;
}

// The first byte differs from record to record (0x07 to 0x0A), so a test can tell which record
// landed at which offset. Bytes 0 and 1 are the ON time and 3 and 4 the OFF time, in BCD: 07:45
// and 08:30 for the first table.
void tables_in_memory(Session& s) {
  for (int t = 0; t < 4; ++t) {
    s.data.records[t][0] = static_cast<std::uint8_t>(0x07 + t);
    s.data.records[t][1] = 0x45;
    s.data.records[t][3] = 0x08;
    s.data.records[t][4] = 0x30;
  }
}

// Memory is filled inside the run, just before the dialogue, so what a test finds there afterwards
// is what the dialogue left. With keys typed beforehand the run goes on until it needs another key
// or returns.
Ended schedule_dialogue(Harness& h) {
  return h.run([](Session& s) {
    schedule_in_memory(s);
    partial_schedule_name_dialogue(s);
  });
}

Ended switch_table_dialogue(Harness& h) {
  return h.run([](Session& s) {
    tables_in_memory(s);
    partial_switch_table_name_dialogue(s);
  });
}

bool at_schedule_prompt(const Harness& h) {
  return h.has_text(1, 1, "      These are the CONTROL DATA FILES") &&
         h.has_text(20, 1, "This NEW SCHEDULE file can be named (the extension will be .SCH)") &&
         h.has_text(23, 1, "Press RETURN only if you wish to abort this option");
}

bool at_switch_table_prompt(const Harness& h) {
  return h.has_text(1, 1, "      These are the CONTROL DATA FILES") &&
         h.has_text(20, 1,
                    "This NEW SWITCH TABLE file can be named (the extension will be .TBL)") &&
         h.has_text(23, 1, "Press <RETURN> by itself to avoid saving this file");
}

// The name is typed in small letters and comes back in capitals, on the screen and on disc. The
// run first stops at the question, so its screen can be checked before "y" lets the save go ahead.
TEST(PartialScheduleFile, NamedConfirmedAndSavedAs393Bytes) {
  Harness h;
  h.dir.write("OLD.991", testing::control_data_file(1));
  h.type("autumn.sch\r");
  schedule_dialogue(h);
  EXPECT_SCREEN(h.screen, "blend_schedule_name_question");
  EXPECT_TRUE(h.has_text(22, 1, "The NEW SCHEDULE is named.......AUTUMN.SCH"));
  EXPECT_TRUE(h.has_text(23, 1, "Is this name ok with you  Y/N     "));
  EXPECT_EQ(h.colour(23, 1), kBlackOnGreen);

  h.type("y");
  h.wait();
  EXPECT_TRUE(h.has_text(23, 1, "We are saving,we are saving the SCHEDULE file as...AUTUMN.SCH"));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  const Bytes file = h.dir.read("AUTUMN.SCH");
  // 390 bytes of schedule and the three closing bytes.
  ASSERT_EQ(file.size(), 393u);
  EXPECT_EQ(file[31], 0x01);
  EXPECT_EQ(file[63], 0x09);
  EXPECT_EQ(file[95], 0x5B);
  // The block goes to disc exactly as it stands in memory, the date bytes checked above included.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 390),
            Bytes(h.session.data.schedule_block.begin(), h.session.data.schedule_block.end()));
  EXPECT_EQ(testing::bytes(file, 391, 393), (Bytes{0x1A, 0x0D, 0x0A}));
  EXPECT_EQ(h.session.state.entered_file_name, "AUTUMN.SCH");

  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
}

// Four records of 48 bytes and the single 0x1A make 193; the schedule file's 0x0D 0x0A is absent
// here.
TEST(PartialSwitchTableFile, SavedAs193BytesWithoutALineEnd) {
  Harness h;
  h.type("spring.tbl\r");
  switch_table_dialogue(h);
  EXPECT_TRUE(h.has_text(22, 1, "The NEW SWITCH TABLE file is named.......SPRING.TBL"));
  EXPECT_TRUE(h.has_text(23, 1, "Is this name ok with you  Y/N            "));
  h.type("Y");
  h.wait();
  EXPECT_TRUE(
      h.has_text(23, 1, "We are saving,we are saving the SWITCH TABLE file as...SPRING.TBL"));
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  const Bytes file = h.dir.read("SPRING.TBL");
  ASSERT_EQ(file.size(), 193u);
  EXPECT_EQ(file.back(), 0x1A);
  EXPECT_EQ(file[0], 0x07);
  // The second record starts at 48 and the fourth at 144, so these two lines show the records in
  // order and without gaps.
  EXPECT_EQ(file[48], 0x08);
  EXPECT_EQ(file[144 + 4], 0x30);
}

// Seven characters are the shortest name used here: "abcdefg" loses four and leaves "ABC". The
// option alone decides the extension, so "winter.sch" becomes WINTER.TBL in the switch table
// option.
TEST(PartialFileNames, TheRulesOfBothOptions) {
  struct Case {
    bool schedule;
    const char* typed;
    const char* file;
  };
  const Case cases[] = {
      {true, "abcdefg", "ABC.SCH"},       {false, "abcdefg", "ABC.TBL"},
      {true, "term1.tbl", "TERM1.SCH"},   {true, "autumn92", "AUTU.SCH"},
      {true, "winter.sch", "WINTER.SCH"}, {false, "winter.sch", "WINTER.TBL"},
  };
  for (const auto& c : cases) {
    Harness h;
    h.type(std::string(c.typed) + "\r");
    c.schedule ? schedule_dialogue(h) : switch_table_dialogue(h);
    // "y" accepts the name and the space answers the key prompt after the save.
    h.type("y ");
    EXPECT_EQ(h.wait(), Ended::kReturned) << c.typed;
    // Comparing the whole directory also shows that the save left no second file behind.
    EXPECT_EQ(h.dir.names(), std::vector<std::string>{c.file}) << c.typed;
  }
}

// One character fewer than the shortest accepted name. The refusal comes before the Y/N question,
// and one key leads back to the prompt with nothing written.
TEST(PartialFileNames, SixCharactersAreTooFewAndTheNameIsAskedAgain) {
  Harness h;
  h.type("abcdef\r");
  schedule_dialogue(h);
  EXPECT_TRUE(h.has_text(23, 1, "the file name is not long enough"));
  EXPECT_EQ(h.colour(23, 1), kBlackOnGreen);
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(at_schedule_prompt(h));
  EXPECT_TRUE(h.dir.names().empty());
}

// RETURN is no default yes: like "n" or a stray key it brings the name prompt back without saving.
TEST(PartialFileNames, AnythingButYAtTheQuestionAsksAgain) {
  for (const std::string answer : {"n", "\r", "x"}) {
    Harness h;
    h.type("autumn.sch\r" + answer);
    switch_table_dialogue(h);
    EXPECT_TRUE(at_switch_table_prompt(h)) << answer;
    EXPECT_TRUE(h.dir.names().empty());
  }
}

TEST(PartialFileNames, AnEmptyNameSavesNothingAndKeepsTheData) {
  Harness h;
  h.type("\r");
  schedule_dialogue(h);
  EXPECT_TRUE(h.has_text(23, 1, "The NEW SCHEDULE file has not been saved"));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_TRUE(h.dir.names().empty());
  // The start year put there by schedule_in_memory: leaving without a save must not cost the user
  // the schedule just built.
  EXPECT_EQ(h.session.data.block(96), 91);

  Harness h2;
  h2.type("\r");
  switch_table_dialogue(h2);
  EXPECT_TRUE(h2.has_text(23, 1, "The NEW SWITCH TABLE file has not been saved"));
}

TEST(PartialFileNames, ANameIntoASubdirectoryIsWrittenThereButNeverOutsideTheDirectory) {
  Harness h;
  // Typed names are turned into capitals, so the directory has to be OLD for "old/term1.tbl" to
  // reach it.
  std::filesystem::create_directory(h.dir.file("OLD"));
  h.type("old/term1.tbl\ry");
  switch_table_dialogue(h);
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(std::filesystem::file_size(h.dir.file("OLD/TERM1.TBL")), 193u);

  // Where "../outside1.tbl" would land, in capitals like the other typed names; a check for the
  // small-letter name would pass even if the file had been written. The refusal shows the same
  // message as a failed write.
  const auto outside = h.dir.path().parent_path() / "OUTSIDE1.TBL";
  h.type("../outside1.tbl\ry");
  switch_table_dialogue(h);
  EXPECT_TRUE(h.has_text(18, 1, "There is a filename error."));
  EXPECT_FALSE(std::filesystem::exists(outside));
}

// A write that fails half way leaves the earlier file of that name whole and
// nothing else behind; the name is then asked for again.
TEST(PartialScheduleFile, AFailedWriteShowsTheFileNameMessageAndBuildsTheListingAgain) {
  // The earlier file starts in 1990 and the schedule in memory in 1991, so the year byte tells
  // which of the two is on disc.
  Harness h;
  const Bytes earlier = testing::partial_schedule_file(4, 1, 9, 90);
  h.dir.write("AUTUMN.SCH", earlier);
  // 100 of 393 bytes, so the write breaks off inside the schedule block.
  h.disc.fail_writes_after(100);
  // Set by hand, because the dialogue is started directly here. This value brings the second key
  // prompt and the new listing; the switch table test below leaves it alone and is back at its
  // prompt after one key.
  h.session.recovery = Recovery::kScheduleFileName;
  h.type("autumn.sch\ry");
  schedule_dialogue(h);
  EXPECT_TRUE(h.has_text(
      18, 1, "There is a filename error. The CONTROL DATA FILE name should be 'abcdefgh.MYY'"));
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type(" ");
  h.wait();
  // The recovery's own second prompt.
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  EXPECT_FALSE(at_schedule_prompt(h));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(at_schedule_prompt(h));
  EXPECT_TRUE(h.has_text(3, 1, "AUTUMN  .SCH"));
  EXPECT_EQ(h.dir.read("AUTUMN.SCH"), earlier);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"AUTUMN.SCH"});
  EXPECT_EQ(h.session.data.block(96), 91);

  // With the disc working again the same name goes through, which shows that the failure left the
  // dialogue usable. Byte 95 then changes from 90 to 91.
  h.disc.fail_writes_after(std::nullopt);
  h.type("autumn.sch\ry ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.dir.read("AUTUMN.SCH")[95], 91);
}

TEST(PartialSwitchTableFile, AFailedWriteShowsTheFileNameMessageAndAsksAgain) {
  Harness h;
  const Bytes earlier = testing::partial_switch_table_file(2);
  h.dir.write("SPRING1.TBL", earlier);
  // 50 of 193 bytes: the first record fits and the second is cut.
  h.disc.fail_writes_after(50);
  h.type("spring1.tbl\ry");
  switch_table_dialogue(h);
  EXPECT_TRUE(h.has_text(18, 1, "There is a filename error."));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(at_switch_table_prompt(h));
  EXPECT_EQ(h.dir.read("SPRING1.TBL"), earlier);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"SPRING1.TBL"});
}

// No key is typed, so the run stands at the introduction, and the data is already gone by then.
TEST(NewScheduleFileOption, TheIntroductionClearsTheDataWithoutAQuestion) {
  Harness h;
  h.run([](Session& s) {
    schedule_in_memory(s);
    tables_in_memory(s);
    new_schedule_file_option(s);
  });
  EXPECT_SCREEN(h.screen, "blend_schedule_intro");
  EXPECT_EQ(h.session.data.block(96), 0);
  EXPECT_EQ(h.session.data.records[0][0], 0);
  EXPECT_EQ(h.session.data.day_grid[9][1], 0);
}

// The opposite order to the schedule option: the old schedule is still there while the
// introduction stands, so leaving with "q" costs nothing.
TEST(NewSwitchTableFileOption, TheDataIsClearedOnlyAfterTheIntroduction) {
  Harness h;
  h.run([](Session& s) {
    schedule_in_memory(s);
    new_switch_table_file_option(s);
  });
  EXPECT_SCREEN(h.screen, "blend_switch_table_intro");
  EXPECT_EQ(h.session.data.block(96), 91);
  h.type("q");
  EXPECT_EQ(h.wait(), Ended::kQuit);
  EXPECT_EQ(h.session.data.block(96), 91);
}

// The switch table editor runs as part of a larger build: no data-present
// warning although memory is empty, and the flag is down again afterwards.
TEST(NewSwitchTableFileOption, BuildsTheTablesAndSavesThem) {
  Harness h;
  // Intro; then table 1 cycle 1 ON and OFF at the clock's 10:30, F ends.
  h.type(" \r\rF");
  h.run([](Session& s) { new_switch_table_file_option(s); });
  EXPECT_FALSE(h.screen.contains("WARNING!!"));
  EXPECT_TRUE(at_switch_table_prompt(h));
  // A flag left up would carry over into later use of the editor, so it must be 0 by the time the
  // name is asked for.
  EXPECT_EQ(h.session.state.complete_build_flag, 0);
  h.type("term1.tbl\ry ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  const Bytes file = h.dir.read("TERM1.TBL");
  ASSERT_EQ(file.size(), 193u);
  // Both times are 10:30 in BCD, as each RETURN took the clock's time unchanged; the third byte of
  // each is zero.
  EXPECT_EQ(testing::bytes(file, 1, 6), (Bytes{0x10, 0x30, 0x00, 0x10, 0x30, 0x00}));
  EXPECT_EQ(h.session.data.block(1), 0);
  EXPECT_EQ(h.session.recovery, Recovery::kNone);
}

}  // namespace
}  // namespace lampcom
