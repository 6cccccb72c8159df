// The load, save and delete menu.
#include "data/load_save_delete.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "data/data_files.h"
#include "platform/timing.h"
#include "shell/shell.h"
#include "tests/fakes/harness.h"
#include "tests/fakes/screen_dump.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;
using Bytes = std::vector<unsigned char>;

// Builds a complete file whose day bytes and first off time depend on the seed. The day pattern
// repeats every five seeds, but records[0][4] holds the seed itself, so files with different seeds
// still differ there.
Bytes file_image(std::uint8_t seed) {
  ControlData d;
  for (int n = 1; n <= 384; ++n) d.block(n) = static_cast<std::uint8_t>((n + seed) % 5);
  // The start date must follow the loop, which would otherwise overwrite bytes 32, 64 and 96.
  d.block(32) = 1;
  d.block(64) = 9;
  d.block(96) = 26;  // 0x1A inside the data
  d.block(385) = 0x03;
  d.block(386) = 0x29;
  d.block(387) = 0x10;
  d.block(388) = 0x25;
  d.records[0][0] = 0x08;
  d.records[0][1] = 0x15;
  d.records[0][3] = 0x09;
  d.records[0][4] = seed;
  d.records[3][40] = 0x77;  // beyond the cycles the editor shows
  return control_data_file_bytes(d);
}

// True when both the name prompt in row 23 and the listing's heading in row 1 are there, meaning
// that the menu has drawn itself afresh and is asking for a name.
bool at_name_prompt(const Harness& h) {
  return h.has_text(23, 12, " that you are going to Load,Save or Delete :--->") &&
         h.has_text(1, 1, "      These are the CONTROL DATA FILES");
}

// Gives kReturned when the menu was left and kWaiting when it ran out of typed keys. In the second
// case the same menu goes on with h.type and h.wait.
Ended open_menu(Harness& h) {
  return h.run([](Session& s) { load_save_delete_menu(s); });
}

TEST(NameCheck, TheFormsItAccepts) {
  struct Case {
    const char* name;
    bool passes;
  };
  // The check looks only at the form: a dot and three characters, a digit or "?" in the second and
  // third place, or one of the two partial extensions. It passes .189 and ABC.1?9, although the
  // disc operations refuse some of these later on.
  const Case cases[] = {{"ABC.189", true},  {"ABCDEFGH.189", true}, {"XYZ.C95", true},
                        {"ABC.1?9", true},  {"ABC.1D9", false},     {"XYZ.LOG", false},
                        {"XYZ", false},     {"NEW.SCH", true},      {".TBL", true},
                        {".189", true},     {"189", false},         {"ABC.18", false},
                        {"ABC.1890", false}};
  for (const auto& c : cases) EXPECT_EQ(name_check(c.name), c.passes) << c.name;
}

TEST(LoadSaveDelete, ANameOfTheWrongFormShowsTheMessageAndAsksAgain) {
  for (const char* typed : {"xyz.log", "XYZ", "abc.1d9"}) {
    Harness h;
    // A name set beforehand shows that a wrongly formed one does not replace the name of the data
    // in memory.
    h.session.state.data_file_name = "KEPT.189";
    h.type(typed);
    h.type("\r");
    open_menu(h);
    EXPECT_TRUE(h.has_text(18, 1, "There is a filename error.")) << typed;
    EXPECT_EQ(h.session.state.data_file_name, "KEPT.189");
    h.type(" ");
    h.wait();
    EXPECT_TRUE(at_name_prompt(h)) << typed;
  }
}

TEST(LoadSaveDelete, SaveRightAfterStartUpWrites583BytesAndLeaves) {
  Harness h;
  // An existing file with other contents, so the save has to replace it and not just create one.
  h.dir.write("EMPTY.189", std::string("old contents"));
  h.type("empty.189\r");
  open_menu(h);
  EXPECT_TRUE(h.has_text(22, 12, "   Press L or S or D to LOAD/SAVE/DELETE  EMPTY.189"));
  EXPECT_TRUE(h.has_text(23, 12, "        press the space bar to stay in this menu"));
  EXPECT_TRUE(h.has_text(24, 12, "         PRESS  ANY OTHER KEY TO EXIT THIS MENU"));
  Bytes expected(582, 0x00);
  expected.push_back(0x1A);
  // The save tone tells of a file that is on the disc.
  Bytes on_disc_at_tone;
  // Takes the file's contents at the moment the tone plays. Comparing them later proves that the
  // write was complete before the user was told of it.
  h.speaker.on_play = [&](const std::vector<timing::Note>&) {
    on_disc_at_tone = h.dir.read("EMPTY.189");
  };
  h.type("s");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.dir.read("EMPTY.189"), expected);
  EXPECT_EQ(on_disc_at_tone, expected);
  EXPECT_EQ(h.session.state.data_file_name, "EMPTY.189");
  // A save leaves the recovery at kDiscFault, unlike a load, which ends with kNone.
  EXPECT_EQ(h.session.recovery, Recovery::kDiscFault);
  ASSERT_EQ(h.speaker.tones.size(), 1u);
  EXPECT_EQ(h.speaker.tones[0][0].hz, 700);
}

TEST(LoadSaveDelete, LoadThenSaveGivesAnIdenticalFileWhateverTheCaseOnDisc) {
  Harness h;
  const Bytes image = file_image(3);
  // The name on the disc is in lower case and the typed one is raised to upper case, so both load
  // and save have to find the file without regard to case.
  h.dir.write("school.926", image);
  h.type("SCHOOL.926\rL");
  EXPECT_EQ(open_menu(h), Ended::kReturned);
  const ControlData& d = h.session.data;
  EXPECT_EQ(d.block(96), 26);  // read past the 0x1A at offset 95
  EXPECT_EQ(d.records[3][40], 0x77);
  EXPECT_EQ(d.switch_time(1, 1, kOn), "0815");
  EXPECT_EQ(d.start_date_text, "01:09:26");
  EXPECT_EQ(d.bst_date_text, "29:03");
  // Block byte 1 is file offset 0, which for seed 3 is (1 + 3) % 5 = 4. Day 32 of month 1 shows
  // the start day, 1, so loading also unpacks the grid and decodes the texts.
  EXPECT_EQ(d.day_grid[1][1], image[0]);
  EXPECT_EQ(d.day_grid[1][32], 1);
  EXPECT_EQ(h.session.recovery, Recovery::kNone);  // the load switches it off

  h.type("SCHOOL.926\rS");
  EXPECT_EQ(open_menu(h), Ended::kReturned);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"school.926"});  // replaced, not doubled
  // Equal bytes after load and save show that nothing is lost on the way, including record byte
  // 40, which no text of the first four cycles covers.
  EXPECT_EQ(h.dir.read("school.926"), image);
}

TEST(LoadSaveDelete, PartialFilesAreRefusedAndMissingFilesReported) {
  Harness h;
  // The contents are a valid full file, so the refusal must come from the .SCH extension and not
  // from the size.
  h.dir.write("NEW.SCH", file_image(1));
  h.session.data.block(5) = 3;
  const ControlData before = h.session.data;
  h.type("new.sch\rL");
  open_menu(h);
  EXPECT_TRUE(h.has_text(20, 12, "You can't load a partial file under this menu option"));
  EXPECT_EQ(h.colour(20, 12), kBlackOnWhite);
  // The answered operation prompt is gone; it ran into this one.
  EXPECT_EQ(h.text(24), std::string(53, ' ') + "PRESS ANY KEY TO CONTINUE" + std::string(2, ' '));
  for (int row : {22, 23}) EXPECT_EQ(h.text(row), std::string(80, ' ')) << row;
  h.type(" ");
  h.wait();
  EXPECT_TRUE(at_name_prompt(h));

  // The menu from above is still open and takes the next name. This one has a proper form but no
  // file, so it gets the disc message and not the partial file one.
  h.type("NONE.189\rl");
  h.wait();
  EXPECT_TRUE(h.has_text(22, 12, " There is a disc load fault or you have"));
  EXPECT_TRUE(h.has_text(23, 12, " called up a file  which does not exist"));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(at_name_prompt(h));
  // After both refusals the schedule still has the value set in byte 5; a failed load must not
  // leave half of a file in memory.
  EXPECT_EQ(h.session.data.schedule_block, before.schedule_block);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"NEW.SCH"});
}

TEST(LoadSaveDelete, DeleteAsksAndRemovesExactlyThatFile) {
  Harness h;
  // As a pattern, ABC.1?9 would also match the other two files. Here it is the literal name of a
  // third file, and only that one may go.
  for (const char* n : {"ABC.189", "ABC.199", "ABC.1?9"}) h.dir.write(n, file_image(1));
  h.type("abc.1?9\rD");
  open_menu(h);
  EXPECT_TRUE(h.has_text(23, 12, "ARE YOU SURE THAT YOU WISH TO DELETE ABC.1?9  Y /N "));
  h.type("n");
  h.wait();
  EXPECT_TRUE(at_name_prompt(h));
  EXPECT_EQ(h.dir.names().size(), 3u);

  // Name, Return, D and the answer Y are queued together, and the menu takes them one after
  // another before it asks for a name again.
  h.type("abc.1?9\rdy");
  h.wait();
  EXPECT_TRUE(at_name_prompt(h));
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"ABC.189", "ABC.199"}));
  // Deleting sets the file name too, although the file no longer exists.
  EXPECT_EQ(h.session.state.data_file_name, "ABC.1?9");
  EXPECT_TRUE(h.commands.calls.empty());  // no command line is built from a name
  // The listing is the one built when the menu opened.
  EXPECT_EQ(h.text(3, 1, 40), "ABC     .189    ABC     .199            ");
}

// The message is on the terminal for its pause; the name prompt that comes
// back clears it.
TEST(LoadSaveDelete, TheErasedMessageStandsForAPause) {
  Harness h;
  h.dir.write("ABC.189", file_image(1));
  h.type("ABC.189\rD");
  ASSERT_EQ(open_menu(h), Ended::kWaiting);
  // The clock is read while the menu waits for the confirmation, so the difference measured below
  // covers just the pause after the erasing.
  const auto slept = h.clock.slept();
  h.type("Y");
  EXPECT_EQ(h.wait(), Ended::kWaiting);
  // The message has to be looked for among the frames shown, since by now the redrawn prompt has
  // replaced it on the screen.
  EXPECT_TRUE(h.was_shown(24, 12, "ABC.189has been erased" + std::string(40, ' ')));
  EXPECT_FALSE(h.screen.contains("has been erased"));
  EXPECT_TRUE(at_name_prompt(h));
  EXPECT_EQ(h.clock.slept() - slept, timing::idle(timing::kPause));
  EXPECT_TRUE(h.dir.names().empty());
}

TEST(LoadSaveDelete, DeletingAFileThatIsNotThereIsADiscFault) {
  Harness h;
  // The confirmation is asked before the disc is tried, so Y is needed even though there is no
  // such file.
  h.type("GONE.189\rDY");
  open_menu(h);
  EXPECT_TRUE(h.has_text(22, 12, " There is a disc load fault or you have"));
  EXPECT_FALSE(h.screen.contains("has been erased"));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(at_name_prompt(h));
}

TEST(LoadSaveDelete, ASaveTheDiscRefusesHalfWayKeepsTheOldFileAndTheData) {
  Harness h;
  const Bytes old_file = file_image(7);
  h.dir.write("KEEP.189", old_file);
  h.session.data.block(10) = 4;
  h.session.data.records[1][0] = 0x12;
  const ControlData before = h.session.data;
  // The limit of 300 is below the 583 bytes of a full file, so the write starts and then fails.
  // The old file must survive this, so it may be replaced only once the new one is complete.
  h.disc.fail_writes_after(300);
  h.type("KEEP.189\rS");
  open_menu(h);
  EXPECT_TRUE(h.has_text(22, 12, " There is a disc load fault or you have"));
  EXPECT_TRUE(h.has_text(23, 12, " called up a file  which does not exist"));
  EXPECT_TRUE(h.speaker.tones.empty()) << "the save tone for a file that was not saved";
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(at_name_prompt(h));
  EXPECT_EQ(h.dir.read("KEEP.189"), old_file);
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"KEEP.189"});  // no temporary file
  EXPECT_EQ(h.session.data.schedule_block, before.schedule_block);
  EXPECT_EQ(h.session.data.records, before.records);

  // The disc works again: the same menu saves.
  h.disc.fail_writes_after(std::nullopt);
  h.type("KEEP.189\rS");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_EQ(h.dir.read("KEEP.189"), control_data_file_bytes(before));
}

TEST(LoadSaveDelete, NamesTheFileSystemCannotOpenAreDiscFaults) {
  Harness h;
  // A folder whose name has the form of a data file: it passes the name check but cannot be read,
  // written or erased as a file.
  std::filesystem::create_directory(h.dir.file("SUB.189"));
  struct Case {
    std::string name;
    const char* key;
  };
  // Nothing before the dot DOS refused, and a "?" it could not put in a new
  // file's name; the listing would never show either.
  const Case cases[] = {{".189", "S"},        {".189", "L"},        {".189", "D"},
                        {"ABC.1?9", "S"},     {"SUB.189", "S"},     {"SUB.189", "L"},
                        {"SUB.189", "D"},     {"NODIR/X.189", "S"}, {".SCH", "S"},
                        {"SUB.189/.189", "S"}};
  // The menu is opened once and runs through the whole list, so each fault also has to bring it
  // back to a working name prompt.
  open_menu(h);
  for (const auto& c : cases) {
    h.type(c.name + "\r" + c.key);
    // Deleting takes one more key than the other operations; without the Y the run would stop at
    // the question and not reach the fault.
    if (std::string(c.key) == "D") h.type("y");
    h.wait();
    EXPECT_TRUE(h.has_text(22, 12, " There is a disc load fault or you have"))
        << c.name.substr(0, 12) << " " << c.key;
    h.type(" ");
    h.wait();
    ASSERT_TRUE(at_name_prompt(h)) << c.name.substr(0, 12) << " " << c.key;
  }
  // The failed saves created nothing, and the attempt to delete the folder left it in place.
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"SUB.189"});
  EXPECT_TRUE(std::filesystem::is_directory(h.dir.file("SUB.189")));
}

// LONGERNAME.926 was saved under its whole name and never listed, so the
// save looked as if it had failed. DOS kept 8 + 3 of a name.
TEST(LoadSaveDelete, ALongNameIsWrittenReadAndErasedAsDosCutIt) {
  Harness h;
  std::filesystem::create_directory(h.dir.file("SUB"));
  h.session.data.block(7) = 2;
  // LONGERNAME is cut to its first eight characters, LONGERNA, and the extension is kept. The same
  // cut applies to save, load and delete, so the three agree on one file.
  h.type("longername.926\rS");
  EXPECT_EQ(open_menu(h), Ended::kReturned);
  EXPECT_EQ(h.dir.names(), (std::vector<std::string>{"LONGERNA.926", "SUB"}));
  EXPECT_EQ(h.dir.read("LONGERNA.926"), control_data_file_bytes(h.session.data));
  // The status line keeps what was typed, as the PC's did.
  EXPECT_EQ(h.session.state.data_file_name, "LONGERNAME.926");

  // Listed, loaded and erased under the cut name, whatever was typed after
  // the eighth character; a folder is kept as typed.
  h.session.data.block(7) = 0;
  h.type("LONGERNAMES.926\rL");
  EXPECT_EQ(open_menu(h), Ended::kReturned);
  EXPECT_EQ(h.session.data.block(7), 2);
  h.type("SUB/VERYLONGNAME.189\rS");
  EXPECT_EQ(open_menu(h), Ended::kReturned);
  EXPECT_TRUE(std::filesystem::exists(h.dir.file("SUB/VERYLONG.189")));
  h.type("LONGERNAMEX.926\rDY");
  open_menu(h);
  // The names cover the top level only, so SUB/VERYLONG.189 does not appear here.
  EXPECT_EQ(h.dir.names(), std::vector<std::string>{"SUB"});
  h.type("\r");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  // The listing is built when the menu opens, so it takes a second opening to see that the erased
  // file is gone from it.
  h.type("\r");
  EXPECT_EQ(open_menu(h), Ended::kReturned);
  EXPECT_FALSE(h.screen.contains("LONGERNA"));
}

// The menu is left after the save and opened again, since the listing is not rebuilt while it
// stays open. The frames are searched because the menu has already returned by the time of the
// check.
TEST(LoadSaveDelete, TheSavedFileIsListed) {
  Harness h;
  h.type("longername.926\rS");
  EXPECT_EQ(open_menu(h), Ended::kReturned);
  h.type("\r");
  EXPECT_EQ(open_menu(h), Ended::kReturned);
  EXPECT_TRUE(h.was_shown(3, 1, "LONGERNA.926"));
}

// After a load that does not happen the data in memory is still the earlier
// file's, and the status line must say so.
TEST(LoadSaveDelete, AFailedLoadOrSaveKeepsTheEarlierNameOnTheStatusLine) {
  Harness h;
  h.dir.write("FIRST.189", file_image(3));
  h.dir.write("PART.SCH", file_image(4));
  h.dir.write("SHORT.189", Bytes(100, 0));
  h.type("FIRST.189\rL");
  ASSERT_EQ(open_menu(h), Ended::kReturned);
  ASSERT_EQ(h.session.state.data_file_name, "FIRST.189");
  const ScheduleBlock loaded = h.session.data.schedule_block;
  // In each entry the space answers the message and the last Return leaves the menu from the name
  // prompt. The five cases are a missing file, a short one, a partial one and two saves under
  // names that cannot be written.
  for (const char* refused :
       {"MISSING.189\rL \r", "SHORT.189\rL \r", "PART.SCH\rL \r", ".189\rS \r", "ABC.1?9\rS \r"}) {
    h.type(refused);
    ASSERT_EQ(open_menu(h), Ended::kReturned) << refused;
    EXPECT_EQ(h.session.state.data_file_name, "FIRST.189") << refused;
    EXPECT_EQ(h.session.data.schedule_block, loaded) << refused;
  }
  // Draws the status line from the session, which must name the file whose data is really in
  // memory.
  h.run([](Session& s) { status_line(s); });
  EXPECT_TRUE(h.has_text(22, 12, "The DATA FILE is called.....FIRST.189    "));
}

TEST(LoadSaveDelete, SpaceStaysInTheMenuAndOtherKeysLeave) {
  Harness h;
  // The space after the name is the answer to the operation prompt. It chooses nothing and leads
  // back to the name prompt with the first page of the listing set.
  h.type("ABC.189\r ");
  open_menu(h);
  EXPECT_TRUE(at_name_prompt(h));
  EXPECT_EQ(h.session.state.directory_page_flag, 0);
  // A key other than L, S, D or space leaves the menu, and the name typed before it creates no
  // file.
  h.type("ABC.189\rx");
  EXPECT_EQ(h.wait(), Ended::kReturned);
  EXPECT_FALSE(h.dir.exists("ABC.189"));

  Harness r;
  // Return on an empty name leaves the menu at once, without an operation prompt and without
  // touching the file name.
  r.type("\r");
  EXPECT_EQ(open_menu(r), Ended::kReturned);
  EXPECT_EQ(r.session.state.data_file_name, "");
}

}  // namespace
}  // namespace lampcom
