// The three file layouts, byte for byte, and the two file messages.
#include "data/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "shell/shell.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

using testing::Harness;
using Bytes = std::vector<unsigned char>;

// A data set with something in every part of the packed form, and a 0x1A in
// the block (start year 26) where a text-mode read would stop.
void fill(ControlData& d) {
  // Fills the day bytes with 0 to 4. The start date must be written after this loop, since bytes
  // 32, 64 and 96 lie inside its range.
  for (int n = 1; n <= 384; ++n) d.block(n) = static_cast<std::uint8_t>(n % 5);
  d.block(32) = 26;
  d.block(64) = 9;
  d.block(96) = 26;
  d.block(385) = 0x03;
  d.block(386) = 0x29;
  d.block(387) = 0x10;
  d.block(388) = 0x25;
  // Values run on from one table to the next and stay below 0x60, starting again after 96 bytes.
  // Neighbouring tables therefore differ, and a swap of tables 1 and 2 would show.
  for (int t = 0; t < kTables; ++t)
    for (std::size_t i = 0; i < kRecordSize; ++i)
      d.records[t][i] = static_cast<std::uint8_t>((t * 48 + i) % 0x60);
}

// The full file is the 390-byte block, four records of 48 bytes and one closing 0x1A: 390 + 192 +
// 1 = 583 bytes. The partial files each carry one of the two parts with their own ending.
TEST(DataFiles, LayoutsOfTheThreeKinds) {
  ControlData d;
  fill(d);
  const auto full = control_data_file_bytes(d);
  ASSERT_EQ(full.size(), kControlDataFileSize);
  EXPECT_TRUE(std::equal(d.schedule_block.begin(), d.schedule_block.end(), full.begin()));
  for (int t = 0; t < kTables; ++t)
    EXPECT_TRUE(std::equal(d.records[t].begin(), d.records[t].end(), full.begin() + 390 + 48 * t))
        << t;
  EXPECT_EQ(full[582], 0x1A);

  const auto schedule = partial_schedule_file_bytes(d);
  ASSERT_EQ(schedule.size(), kPartialScheduleFileSize);
  EXPECT_TRUE(std::equal(d.schedule_block.begin(), d.schedule_block.end(), schedule.begin()));
  // The schedule file ends in three bytes, the mark and then a line end, which makes 390 + 3 =
  // 393.
  EXPECT_EQ(Bytes(schedule.end() - 3, schedule.end()), (Bytes{0x1A, 0x0D, 0x0A}));

  const auto tables = partial_switch_table_file_bytes(d);
  ASSERT_EQ(tables.size(), kPartialSwitchTableFileSize);
  // The comparison runs to the end of the full file, so it covers the 192 record bytes and the
  // single mark after them, 193 in all.
  EXPECT_TRUE(std::equal(full.begin() + 390, full.end(), tables.begin()));
}

TEST(DataFiles, SavingRightAfterStartUpGives582ZerosAndTheMark) {
  Harness h;
  h.run([](Session& s) { write_control_data_file(s, "EMPTY.189"); });
  Bytes expected(582, 0x00);
  expected.push_back(0x1A);
  EXPECT_EQ(h.dir.read("EMPTY.189"), expected);
}

TEST(DataFiles, EveryKindReadsBackWhatWasWrittenThroughA1AInTheData) {
  Harness h;
  fill(h.session.data);
  // A copy taken before anything is written, so the comparison does not depend on the session's
  // data staying as it was.
  const ControlData written = h.session.data;
  std::optional<ControlDataImage> full;
  std::optional<ScheduleBlock> block;
  std::optional<SwitchRecords> records;
  h.run([&](Session& s) {
    write_control_data_file(s, "YEAR26.926");
    write_partial_schedule_file(s, "NEW.SCH");
    write_partial_switch_table_file(s, "NEW.TBL");
    full = read_control_data_file(s, "YEAR26.926");
    block = read_partial_schedule_file(s, "NEW.SCH");
    records = read_partial_switch_table_file(s, "NEW.TBL");
  });
  // Block byte 96 is at file offset 95 and holds the year 26, which is 0x1A. The data beyond it
  // has to come back too, so the reader cannot take the first 0x1A as the end of the file.
  EXPECT_EQ(h.dir.read("YEAR26.926")[95], 0x1A);
  ASSERT_TRUE(full && block && records);
  EXPECT_EQ(full->schedule_block, written.schedule_block);
  EXPECT_EQ(full->records, written.records);
  EXPECT_EQ(*block, written.schedule_block);
  EXPECT_EQ(*records, written.records);
  EXPECT_EQ(h.dir.read("NEW.SCH").size(), 393u);
  EXPECT_EQ(h.dir.read("NEW.TBL").size(), 193u);
}

// The required lengths are those of the data alone: 582, 390 and 192 bytes. One byte less makes
// the read fail, while a file without the closing mark is accepted.
TEST(DataFiles, AMissingOrShortFileIsAFailedReadThatCreatesNothing) {
  Harness h;
  h.dir.write("SHORT.189", Bytes(581, 0x01));  // one byte short of the data
  h.dir.write("SHORT.SCH", Bytes(389, 0x01));
  h.dir.write("SHORT.TBL", Bytes(191, 0x01));
  h.dir.write("EXACT.189", Bytes(582, 0x01));  // the mark is not needed
  h.run([](Session& s) {
    EXPECT_FALSE(read_control_data_file(s, "SHORT.189"));
    EXPECT_FALSE(read_partial_schedule_file(s, "SHORT.SCH"));
    EXPECT_FALSE(read_partial_switch_table_file(s, "SHORT.TBL"));
    EXPECT_FALSE(read_control_data_file(s, "NONE.189"));
    EXPECT_TRUE(read_control_data_file(s, "EXACT.189"));
  });
  // A typed name may lead into a folder below, never out of the directory.
  std::filesystem::create_directory(h.dir.file("SUB"));
  h.dir.write("SUB/BELOW.189", Bytes(583, 0x01));
  // The absolute path of a file that does exist and is long enough. A refusal is therefore due to
  // the form of the name and not to a missing or short file.
  const std::string outside = h.dir.file("EXACT.189").string();
  h.run([&outside](Session& s) {
    EXPECT_TRUE(read_control_data_file(s, "SUB/BELOW.189"));
    // This path leads back to a good file in the working directory, yet it is refused: a ".." in
    // the name is enough, wherever the path ends up.
    EXPECT_FALSE(read_control_data_file(s, "SUB/../EXACT.189"));
    EXPECT_FALSE(read_control_data_file(s, outside));
    EXPECT_FALSE(read_partial_schedule_file(s, outside));
    EXPECT_FALSE(read_partial_switch_table_file(s, "../" + outside));
  });
  // The folder goes first, so that the listing below holds just the files written by the test.
  // NONE.189 must not be among them, which shows that a failed read does not create its file.
  std::filesystem::remove_all(h.dir.file("SUB"));
  EXPECT_EQ(h.dir.names(),
            (std::vector<std::string>{"EXACT.189", "SHORT.189", "SHORT.SCH", "SHORT.TBL"}));
}

TEST(DataFiles, TheTwoMessagesOnClearedRowsThenThePrompt) {
  Harness h;
  // No key is queued, so the run stops at the prompt with the message still on the screen. The key
  // typed later lets the same run go on to its end.
  h.run([](Session& s) {
    write_at(s, 17, 1, "left over");
    file_name_message(s);
  });
  EXPECT_FALSE(h.screen.contains("left over"));
  EXPECT_TRUE(h.has_text(
      18, 1, "There is a filename error. The CONTROL DATA FILE name should be 'abcdefgh.MYY'"));
  EXPECT_TRUE(h.has_text(21, 1, "or the start month and start year of the SCHEDULE file used"));
  EXPECT_EQ(h.colour(18, 1), kBlackOnGreen);
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  EXPECT_EQ(h.colour(24, 54), kBlackOnWhite);
  h.type(" ");
  EXPECT_EQ(h.wait(), testing::Ended::kReturned);
  EXPECT_EQ(h.text(18), std::string(80, ' '));  // cleared again after the key

  // A fresh harness, so that neither the colours nor the rows of the first message carry over into
  // the second.
  Harness d;
  d.run([](Session& s) { disc_fault_message(s); });
  EXPECT_TRUE(d.has_text(22, 12, " There is a disc load fault or you have"));
  EXPECT_TRUE(d.has_text(23, 12, " called up a file  which does not exist"));
  EXPECT_EQ(d.colour(23, 12), kBlackOnGreen);
  EXPECT_TRUE(d.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  // No turn back to black on white before this prompt: it stands in green.
  EXPECT_EQ(d.colour(24, 54), kBlackOnGreen);
  d.type(" ");
  d.wait();
  EXPECT_EQ(d.text(22), std::string(80, ' '));
  // Clearing the rows after the key also brings back black on white, although the prompt itself
  // stood in green.
  EXPECT_EQ(d.colour(22, 12), kBlackOnWhite);
}

}  // namespace
}  // namespace lampcom
