// Sub-menu 5 options 3 and 4: old files updated with a new schedule, and new
// files made from a partial schedule file and a partial switch table file.
#include "blend/update_blend.h"

#include <gtest/gtest.h>

#include "blend/blend_state.h"
#include "platform/timing.h"
#include "tests/blend/blend_fixtures.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom {
namespace {

using testing::Bytes;
using testing::Ended;
using testing::Harness;

// Runs option 3 on the keys typed into the harness so far. It ends with kWaiting when the option
// wants a key that has not been typed, and with kReturned when the option is over. After kWaiting,
// type more and call h.wait() to carry on with the same run rather than calling this again.
Ended update(Harness& h) {
  return h.run([](Session& s) { update_old_data_files(s); });
}
// The same for option 4: keys are queued with h.type() first, and h.wait() continues a run that
// stopped for want of a key.
Ended make_new(Harness& h) {
  return h.run([](Session& s) { make_new_files_from_part_files(s); });
}

// True while the list of old names is being taken. Rows 21 and 23 are checked here; row 22 between
// them names the schedule file and so differs from test to test.
bool at_old_names_prompt(const Harness& h) {
  return h.has_text(21, 1,
                    "Please give the name(s) of the OLD CONTROL DATAFILES(with extension)") &&
         h.has_text(23, 1, "Press <RETURN> alone to indicate end of file list");
}

// `shown` is the name as the screen lays it out, not as the disc has it: the part before the full
// stop is padded with spaces to eight characters, so NORTH.992 must be passed as "NORTH   .992".
bool offers(const Harness& h, const std::string& shown) {
  return h.has_text(22, 5, "The new file is called ................." + shown) &&
         h.has_text(23, 5, "Press <return> to save or any other key to skip over");
}

// Follows a whole update of two files, stopping at each screen. The two old files come from
// different seeds, so that tables copied from the wrong one would show.
TEST(UpdateOldFiles, AutumnGivesTheOldFilesTheNewSchedule) {
  Harness h;
  const Bytes autumn = testing::partial_schedule_file(2, 1, 9, 92);
  const Bytes school = testing::control_data_file(10);
  const Bytes north = testing::control_data_file(20);
  h.dir.write("AUTUMN.SCH", autumn);
  h.dir.write("SCHOOL1.991", school);
  h.dir.write("NORTH.991", north);

  // A name set beforehand, so that the check at the end can tell that the update leaves
  // data_file_name alone.
  h.session.state.data_file_name = "KEEP.991";
  h.type("autumn.sch\r");
  update(h);
  EXPECT_TRUE(at_old_names_prompt(h));
  EXPECT_TRUE(h.has_text(22, 1, "you wish to update using the new SCHEDULE AUTUMN.SCH"));
  // The extension is the start month as one character, then the two-digit year: 1 September 1992
  // gives "9" and "92", so .992. Months past 9 go on with letters, as .B92 for November and .A26
  // for October in the tests below.
  EXPECT_EQ(blend_state(h.session).start_date_extension, ".992");
  EXPECT_EQ(h.session.data.start_date_text, "01:09:92");

  // The lone RETURN that closes the list is held back, so that the run stops with both names still
  // on row 24 for the screen comparison.
  h.type("school1.991\rnorth.991\r");
  h.wait();
  EXPECT_TRUE(h.has_text(24, 1, "SCHOOL1.991  NORTH.991  "));
  EXPECT_SCREEN(h.screen, "blend_update_old_names");
  h.type("\r");
  h.wait();
  EXPECT_TRUE(offers(h, "SCHOOL1 .992"));
  EXPECT_EQ(h.colour(22, 5), kBlackOnGreen);
  h.type("\r");
  h.wait();
  EXPECT_TRUE(offers(h, "NORTH   .992"));
  h.type("\r");
  EXPECT_EQ(h.wait(), Ended::kReturned);

  // Each new file is 390 bytes of schedule, 192 bytes of switch tables (four records of 48) and
  // one closing 0x1A, 583 in all. The first part must come from AUTUMN.SCH and the second from the
  // old file of the same name.
  for (const auto& [name, old] :
       {std::pair{"SCHOOL1.992", school}, std::pair{"NORTH.992", north}}) {
    const Bytes made = h.dir.read(name);
    // Stops the test on a wrong size, because made[582] is read below without a bounds check.
    ASSERT_EQ(made.size(), 583u) << name;
    EXPECT_EQ(testing::bytes(made, 1, 390), testing::bytes(autumn, 1, 390)) << name;
    EXPECT_EQ(testing::bytes(made, 391, 582), testing::bytes(old, 391, 582)) << name;
    EXPECT_EQ(made[582], 0x1A) << name;
  }
  EXPECT_EQ(h.dir.read("SCHOOL1.991"), school);
  EXPECT_EQ(h.dir.read("NORTH.991"), north);
  EXPECT_EQ(h.dir.read("AUTUMN.SCH"), autumn);
  // Memory: the new schedule and the tables of the last old file.
  EXPECT_EQ(Bytes(h.session.data.records[3].begin(), h.session.data.records[3].end()),
            testing::bytes(north, 535, 582));
  // The update clears the entered name, whereas option 4 leaves the name of the file it made
  // there.
  EXPECT_EQ(h.session.state.entered_file_name, "");
  EXPECT_EQ(h.session.state.data_file_name, "KEEP.991");
  // One save tone for each of the two files written.
  EXPECT_EQ(h.speaker.tones.size(), 2u);
}

// The file is written, then " SAVED TO DISC" is drawn, then its tone sounds
// and the pause holds it; "NOT SAVED TO DISC" has no tone and stands three
// times as long in all.
TEST(UpdateOldFiles, SavedAndNotSavedAreShownTheirOwnTimes) {
  Harness h;
  h.dir.write("AUTUMN.SCH", testing::partial_schedule_file(2, 1, 9, 92));
  h.dir.write("SCHOOL1.991", testing::control_data_file(10));
  h.dir.write("NORTH.991", testing::control_data_file(20));
  // The last RETURN is the empty name that ends the list, so the run stops at the first offer with
  // no key left to answer it.
  h.type("autumn.sch\rschool1.991\rnorth.991\r\r");
  ASSERT_EQ(update(h), Ended::kWaiting);
  ASSERT_TRUE(offers(h, "SCHOOL1 .992"));
  std::string row23_at_tone;
  bool on_disc_at_tone = false;
  // The hook looks at the screen and the disc at the moment the tone is played. Checking after
  // h.wait() would be too late to prove the order, since by then the text has been replaced by the
  // next offer.
  h.speaker.on_play = [&](const std::vector<timing::Note>&) {
    row23_at_tone = h.screen.text(23);
    on_disc_at_tone = h.dir.exists("SCHOOL1.992");
  };
  // Taken after the first offer is up, so that the difference covers just the answer to it.
  auto slept = h.clock.slept();
  h.type("\r");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_EQ(h.speaker.tones.size(), 1u);
  EXPECT_TRUE(on_disc_at_tone);
  // Index 4 is column 5. The first 26 characters of the question stay, and the result is drawn
  // from column 31: 12 for the name and 14 for " SAVED TO DISC", which exactly cover the 26 of
  // "any other key to skip over".
  EXPECT_EQ(row23_at_tone.substr(4, 52), "Press <return> to save or SCHOOL1 .992 SAVED TO DISC");
  EXPECT_FALSE(h.screen.contains("SAVED TO DISC"));
  // After the tone, the tone's own pause and the text's.
  const auto saved_shown =
      timing::length(timing::kSaveNotes) + timing::idle(timing::kSavePause) + timing::idle(100);
  // The notes are recorded by the speaker and add nothing to the clock's slept time, so their
  // length is taken off what is expected here.
  EXPECT_EQ(h.clock.slept() - slept, saved_shown - timing::length(timing::kSaveNotes));
  ASSERT_TRUE(offers(h, "NORTH   .992"));
  slept = h.clock.slept();
  h.type("x");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_TRUE(h.was_shown(23, 5, "Press <return> to save or NORTH   .992NOT SAVED TO DISC"));
  EXPECT_EQ(h.speaker.tones.size(), 1u);
  // With no tone played, the whole of the time is slept, so nothing is taken off: three times the
  // notes, their pause and the idle of 100 together.
  EXPECT_EQ(h.clock.slept() - slept, 3 * saved_shown);
  EXPECT_TRUE(h.dir.exists("SCHOOL1.992"));
  EXPECT_FALSE(h.dir.exists("NORTH.992"));
}

// The old file is replaced, and kept beside it under a numbered name first.
TEST(UpdateOldFiles, ASameNameUpdateReplacesTheOldFileAndKeepsItAsABackup) {
  // The schedule starts in September 1991, which gives .991 again, so the new file's name is that
  // of the old file itself.
  Harness h;
  const Bytes autumn = testing::partial_schedule_file(2, 1, 9, 91);
  const Bytes old = testing::control_data_file(10);
  h.dir.write("AUTUMN.SCH", autumn);
  h.dir.write("TERM1.991", old);
  h.type("autumn.sch\rterm1.991\r\r");
  update(h);
  EXPECT_TRUE(offers(h, "TERM1   .991"));
  h.type("\r");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(testing::bytes(h.dir.read("TERM1.991"), 1, 390), testing::bytes(autumn, 1, 390));
  EXPECT_EQ(h.dir.read("TERM1.991.~1~"), old);
  EXPECT_TRUE(h.was_shown(21, 5, "TERM1.991 replaced; the old one kept as TERM1.991.~1~"));
}

// The schedule is loaded before any old name is asked for, so an empty list still leaves it in
// memory while the disc is untouched.
TEST(UpdateOldFiles, ReturnAtTheFirstOldNameEndsWithTheScheduleInMemory) {
  Harness h;
  h.dir.write("AUTUMN.SCH", testing::partial_schedule_file(2, 15, 11, 92));
  h.type("autumn.sch\r\r");
  EXPECT_EQ(update(h), Ended::kReturned);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"AUTUMN.SCH"});
  EXPECT_EQ(h.session.data.start_date_text, "15:11:92");
  EXPECT_EQ(h.session.data.block(64), 11);
  // The block keeps 32 bytes for each month, so a day is at 32 * (month - 1) + day: 15 November is
  // 32 * 10 + 15 = 335. day_grid is indexed by month and day directly.
  EXPECT_EQ(h.session.data.day_grid[11][15], h.session.data.block(32 * 10 + 15));
}

TEST(UpdateOldFiles, ReturnAtTheScheduleNameLeaves) {
  Harness h;
  h.type("\r");
  EXPECT_EQ(update(h), Ended::kReturned);
  EXPECT_EQ(h.session.recovery, Recovery::kScheduleName);
}

// The schedule file rows of the failure table: message, then the name again;
// nothing on disc changes.
TEST(UpdateOldFiles, ABadScheduleFileIsAskedForAgain) {
  // One name typed at the schedule prompt, where its message must appear, and the recovery value
  // the session must hold while that message is up.
  struct Case {
    const char* typed;
    int row;
    int col;
    const char* message;
    Recovery recovery;
  };
  // AUTUMN.TBL is on the disc, so it is turned down for its extension and not for being absent. A
  // missing file and a short one share a message and a recovery value.
  const Case cases[] = {
      {"autumn.tbl", 20, 1, "You have tried to load a SCHEDULE file without the extension  '.SCH'",
       Recovery::kScheduleName},
      {"missing.sch", 22, 12, " There is a disc load fault or you have", Recovery::kScheduleRead},
      {"short.sch", 22, 12, " There is a disc load fault or you have", Recovery::kScheduleRead},
  };
  for (const auto& c : cases) {
    Harness h;
    // 389 bytes, one less than the schedule block needs.
    const Bytes shortfile = testing::bytes(testing::partial_schedule_file(2, 1, 9, 92), 1, 389);
    h.dir.write("SHORT.SCH", shortfile);
    h.dir.write("AUTUMN.TBL", testing::partial_switch_table_file(1));
    // A marker in memory: it must still be 3 after the refusal, which shows that a failed load
    // copies nothing into the session.
    h.session.data.block(5) = 3;
    h.type(std::string(c.typed) + "\r");
    update(h);
    EXPECT_TRUE(h.has_text(c.row, c.col, c.message)) << c.typed;
    EXPECT_EQ(h.colour(c.row, c.col), kBlackOnGreen) << c.typed;
    EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE")) << c.typed;
    EXPECT_EQ(h.session.recovery, c.recovery) << c.typed;
    h.type(" ");
    h.wait();
    EXPECT_TRUE(at_blend_schedule_prompt(h)) << c.typed;
    EXPECT_EQ(h.session.data.block(5), 3) << c.typed;
    EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"AUTUMN.TBL", "SHORT.SCH"})) << c.typed;
    EXPECT_EQ(h.dir.read("SHORT.SCH"), shortfile);
  }
}

// Old files that cannot be used and saves that fail go on with the next name.
TEST(UpdateOldFiles, UnusableOldFilesAreSkippedWithoutAQuestion) {
  // Three unusable names come before a good one, and the first question must already be about the
  // good one.
  Harness h;
  h.dir.write("AUTUMN.SCH", testing::partial_schedule_file(2, 1, 9, 92));
  // 581 bytes: the 390 of the schedule and 191 of the 192 table bytes, so the last record lacks
  // its final byte.
  const Bytes shortfile = testing::bytes(testing::control_data_file(5), 1, 581);
  h.dir.write("SHORT.991", shortfile);
  // The contents are those of a complete file; what sets this one apart is a name without an
  // extension.
  h.dir.write("ABC", testing::control_data_file(6));
  h.dir.write("NORTH.991", testing::control_data_file(20));
  h.type("autumn.sch\rmissing.991\rshort.991\rabc\rnorth.991\r\r");
  update(h);
  EXPECT_TRUE(offers(h, "NORTH   .992"));
  EXPECT_EQ(h.session.recovery, Recovery::kNextFile);
  h.type("\r");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.dir.names(),
            (std::vector<std::string>{"ABC", "AUTUMN.SCH", "NORTH.991", "NORTH.992", "SHORT.991"}));
  EXPECT_EQ(h.dir.read("SHORT.991"), shortfile);
}

TEST(UpdateOldFiles, AFailedSaveSaysNotSavedAndGoesOnLeavingEveryFileAsItWas) {
  // SCHOOL1.992 is there already, so the failed save must leave its earlier contents alone. The
  // listing at the end also shows that neither a part-written file nor a numbered backup stays
  // behind.
  Harness h;
  h.dir.write("AUTUMN.SCH", testing::partial_schedule_file(2, 1, 9, 92));
  const Bytes school = testing::control_data_file(10);
  const Bytes earlier = testing::control_data_file(30);
  h.dir.write("SCHOOL1.991", school);
  h.dir.write("SCHOOL1.992", earlier);
  h.dir.write("NORTH.991", testing::control_data_file(20));
  h.disc.fail_writes_after(200);
  h.type("autumn.sch\rschool1.991\rnorth.991\r\r");
  ASSERT_EQ(update(h), Ended::kWaiting);
  h.type("\r");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.was_shown(23, 5, "Press <return> to save or SCHOOL1 .992NOT SAVED TO DISC"));
  EXPECT_TRUE(offers(h, "NORTH   .992"));
  EXPECT_EQ(h.dir.read("SCHOOL1.992"), earlier);
  EXPECT_EQ(h.dir.read("SCHOOL1.991"), school);
  EXPECT_EQ(h.dir.names(),
            (std::vector<std::string>{"AUTUMN.SCH", "NORTH.991", "SCHOOL1.991", "SCHOOL1.992"}));
}

TEST(UpdateOldFiles, TheListHoldsThirtyNamesAndSaysSoWhenItIsFull) {
  Harness h;
  h.dir.write("AUTUMN.SCH", testing::partial_schedule_file(2, 1, 9, 92));
  h.type("autumn.sch\r");
  // No empty RETURN follows the thirtieth name: a full list closes by itself.
  for (int i = 1; i <= 30; ++i) h.type("OLD" + std::to_string(i) + ".991\r");
  ASSERT_EQ(update(h), Ended::kWaiting);
  EXPECT_EQ(blend_state(h.session).old_file_count, 30);
  EXPECT_TRUE(
      h.has_text(20, 1, "The list is full: 30 OLD CONTROL DATAFILES is the most for one update"));
  EXPECT_EQ(h.colour(20, 1), kBlackOnGreen);
  // Row 24 never scrolls: it shows the latest names, which give way to the
  // key prompt instead of running into it.
  EXPECT_EQ(h.text(24, 42), "OLD30.991   PRESS ANY KEY TO CONTINUE  ");
  // None of the thirty exists: the update is over without a further prompt.
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_TRUE(h.has_text(1, 1, "      These are the CONTROL DATA FILES"));
}

// A 31st name typed ahead into the full list answers nothing: "ABCDEFG"
// and its RETURN skipped seven files and saved one before.
TEST(UpdateOldFiles, KeysTypedAheadOfAQuestionDoNotAnswerIt) {
  // Unlike the test before, all thirty old files exist, so each of them leads to a question that
  // stray keys could answer.
  Harness h;
  h.dir.write("AUTUMN.SCH", testing::partial_schedule_file(2, 1, 9, 92));
  for (int i = 1; i <= 30; ++i)
    h.dir.write("OLD" + std::to_string(i) + ".991", testing::control_data_file(i));
  h.type("autumn.sch\r");
  for (int i = 1; i <= 30; ++i) h.type("OLD" + std::to_string(i) + ".991\r");
  h.type("ABCDEFG.991\r");
  ASSERT_EQ(update(h), Ended::kWaiting);
  ASSERT_TRUE(h.screen.contains("The list is full")) << testing::dump_screen(h.screen);
  h.type(" ");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(offers(h, "OLD1    .992")) << testing::dump_screen(h.screen);
  // The thirty old files and AUTUMN.SCH.
  EXPECT_EQ(h.dir.names().size(), 31u);  // nothing saved or skipped unseen
  // "x" answers the question on the screen; the RETURN after it comes before
  // the next question is up, and answers nothing.
  h.type("x\r");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.was_shown(23, 31, "OLD1    .992NOT SAVED TO DISC"));
  EXPECT_TRUE(offers(h, "OLD2    .992"));
  EXPECT_FALSE(h.dir.exists("OLD2.992"));
  h.type("\r");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.dir.exists("OLD2.992"));
  EXPECT_TRUE(offers(h, "OLD3    .992"));
}

TEST(NewFileFromParts, TheTypedNameTakesTheStartDateExtension) {
  // An extension typed with the name is dropped: "south" and "south.b93" must both become
  // SOUTH.B92, from the start date of 15 November 1992.
  for (const char* typed : {"south", "south.b93"}) {
    Harness h;
    november_schedule_and_tables(h);
    h.type("winter.sch\r");
    make_new(h);
    EXPECT_TRUE(at_blend_table_prompt(h));
    EXPECT_TRUE(
        h.has_text(22, 4, "you wish to add to WINTER.SCH to make a new  CONTROL DATA FILE"));
    EXPECT_FALSE(blend_state(h.session).schedule_only_mode);
    h.type("south.tbl\r");
    h.wait();
    EXPECT_TRUE(at_blend_new_name_prompt(h));
    EXPECT_EQ(h.session.recovery, Recovery::kNewFileName);
    h.type(std::string(typed) + "\r");
    h.wait();
    EXPECT_TRUE(
        h.has_text(23, 4, " New control data file name ....SOUTH.B92  OK   Y/ N / Any key"));
    EXPECT_EQ(h.colour(23, 4), kBlackOnGreen);
    h.type("y");
    EXPECT_EQ(h.wait(), Ended::kReturned) << typed;
    const Bytes made = h.dir.read("SOUTH.B92");
    ASSERT_EQ(made.size(), 583u);
    EXPECT_EQ(testing::bytes(made, 1, 390),
              testing::bytes(testing::partial_schedule_file(1, 15, 11, 92), 1, 390));
    EXPECT_EQ(testing::bytes(made, 391, 582), testing::records_of(7));
    EXPECT_EQ(made[582], 0x1A);
    // Once the option is over, the recovery value no longer points at one of its prompts.
    EXPECT_EQ(h.session.recovery, Recovery::kUnexpectedError);
    EXPECT_EQ(h.session.state.entered_file_name, "SOUTH.B92");
  }
}

// 0x1A is DOS's end-of-file mark, but inside the data it is a byte like any
// other: a schedule starting 26:10:26 and tables holding 0x1A blend whole.
TEST(NewFileFromParts, EndOfFileMarksInsideThePartsAreCarriedWhole) {
  Harness h;
  // 0x1A is 26, so it can stand as both the day and the year of a valid date.
  Bytes schedule = testing::partial_schedule_file(1, 0x1A, 10, 0x1A);
  schedule[0] = schedule[200] = 0x1A;
  Bytes tables = testing::partial_switch_table_file(7);
  // Marks go at the first byte, in the middle and at the last of the 192 table bytes. The last
  // stands right before the file's own closing 0x1A, where trimming trailing marks would lose a
  // byte of data.
  tables[0] = tables[100] = tables[191] = 0x1A;
  h.dir.write("MARKS26.SCH", schedule);
  h.dir.write("MARKS26.TBL", tables);
  h.type("marks26.sch\rmarks26.tbl\rmarks\ry");
  EXPECT_EQ(make_new(h), Ended::kReturned);
  // Month 10 gives "A" and the year "26", hence .A26.
  const Bytes made = h.dir.read("MARKS.A26");
  ASSERT_EQ(made.size(), 583u);
  EXPECT_EQ(testing::bytes(made, 1, 390), testing::bytes(schedule, 1, 390));
  EXPECT_EQ(testing::bytes(made, 391, 582), testing::bytes(tables, 1, 192));
  EXPECT_EQ(h.session.data.start_date_text, "26:10:26");
}

TEST(NewFileFromParts, NAsksAgainUnderTheLastOfferedNameAndOtherKeysSaveNothing) {
  Harness h;
  november_schedule_and_tables(h);
  h.type("winter.sch\rsouth.tbl\rsouth\rn");
  make_new(h);
  EXPECT_TRUE(h.has_text(1, 10, "SOUTH.B92"));
  EXPECT_TRUE(at_blend_new_name_prompt(h));
  EXPECT_SCREEN(h.screen, "blend_new_file_name_again");
  // "x" is neither Y nor N: it ends the option without saving and does not ask for another name.
  h.type("north\rx");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"SOUTH.TBL", "WINTER.SCH"}));
  EXPECT_EQ(h.session.recovery, Recovery::kUnexpectedError);
  // The blend stays in memory.
  EXPECT_EQ(Bytes(h.session.data.records[0].begin(), h.session.data.records[0].end()),
            testing::bytes(testing::records_of(7), 1, 48));
  EXPECT_EQ(h.session.data.start_date_text, "15:11:92");
}

TEST(NewFileFromParts, ALongNameKeepsTheQuestionOnItsRow) {
  Harness h;
  november_schedule_and_tables(h);
  // A name of 41 characters, too long for the question to fit on row 23 in full.
  h.type("winter.sch\rsouth.tbl\rabcdefghijklmnopqrstuvwxyzabcdefghijklmno\r");
  make_new(h);
  EXPECT_TRUE(h.has_text(23, 4, " New control data file name ....ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
  // The last column must stay blank, and the heading still on row 1 shows that the long name did
  // not scroll the screen.
  EXPECT_EQ(h.text(23, 80, 1), " ");
  EXPECT_TRUE(h.has_text(1, 1, "      These are the CONTROL DATA FILES"));
  EXPECT_TRUE(at_blend_new_name_prompt(h));
}

TEST(NewFileFromParts, ABadSwitchTableFileIsAskedForAgain) {
  struct Case {
    const char* typed;
    const char* message;
  };
  const Case cases[] = {
      {"south.sch", "The filename you have given does not have the required .TBL extension "},
      {"missing.tbl", "You have tried to load a SWITCH TABLE file without the extension '.TBL'"},
      {"short.tbl", "You have tried to load a SWITCH TABLE file without the extension '.TBL'"},
  };
  for (const auto& c : cases) {
    Harness h;
    november_schedule_and_tables(h);
    // 191 bytes, one less than the four records of 48 need.
    const Bytes shortfile = testing::bytes(testing::partial_switch_table_file(3), 1, 191);
    h.dir.write("SHORT.TBL", shortfile);
    h.type("winter.sch\r" + std::string(c.typed) + "\r");
    make_new(h);
    EXPECT_TRUE(h.has_text(20, 4, c.message)) << c.typed;
    EXPECT_EQ(h.colour(20, 4), kBlackOnGreen) << c.typed;
    EXPECT_EQ(h.session.recovery, Recovery::kSwitchTableFile);
    h.type(" ");
    h.wait();
    EXPECT_TRUE(at_blend_table_prompt(h)) << c.typed;
    EXPECT_FALSE(h.has_text(20, 4, c.message)) << c.typed;
    // Still zero, so nothing of a refused table file has reached the records.
    EXPECT_EQ(h.session.data.records[0][0], 0) << c.typed;
    EXPECT_EQ(h.dir.read("SHORT.TBL"), shortfile);
    EXPECT_EQ(h.dir.names().size(), 3u);
  }
}

TEST(NewFileFromParts, AFailedSaveShowsTheFileNameMessageAndAsksAgain) {
  Harness h;
  november_schedule_and_tables(h);
  // Made from seed 40, while SOUTH.TBL holds the records of seed 7, so the file's contents tell
  // whether a save took place.
  const Bytes earlier = testing::control_data_file(40);
  h.dir.write("SOUTH.B92", earlier);
  h.disc.fail_writes_after(300);
  h.type("winter.sch\rsouth.tbl\rsouth\ry");
  make_new(h);
  EXPECT_TRUE(h.has_text(18, 1, "There is a filename error."));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(at_blend_new_name_prompt(h));
  EXPECT_TRUE(h.has_text(1, 10, "SOUTH.B92"));
  EXPECT_EQ(h.dir.read("SOUTH.B92"), earlier);
  EXPECT_EQ(h.dir.names().size(), 3u);

  // A name with nothing before its full stop is refused the same way.
  h.disc.fail_writes_after(std::nullopt);
  // With the typed extension dropped nothing is left before the full stop, and the name would come
  // out as .B92.
  h.type(".x\ry");
  h.wait();
  EXPECT_TRUE(h.has_text(18, 1, "There is a filename error."));
  EXPECT_FALSE(h.dir.exists(".B92"));
  // The leading space answers the message's key prompt and is not part of the name.
  h.type(" south\ry");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(testing::bytes(h.dir.read("SOUTH.B92"), 391, 582), testing::records_of(7));
}

TEST(NewFileFromParts, ReturnAtEitherFilePromptLeaves) {
  Harness h;
  november_schedule_and_tables(h);
  h.type("\r");
  EXPECT_EQ(make_new(h), Ended::kReturned);
  EXPECT_FALSE(blend_state(h.session).schedule_only_mode);

  // A second run on the same harness, this time leaving one prompt later: the schedule is accepted
  // and the empty name is given for the switch tables.
  h.type("winter.sch\r\r");
  EXPECT_EQ(make_new(h), Ended::kReturned);
  EXPECT_EQ(h.session.recovery, Recovery::kSwitchTableFile);
  EXPECT_EQ(h.dir.names().size(), 2u);
}

}  // namespace
}  // namespace lampcom
