// Names on both sides of the link, the configuration reply and the LOG file
// names.
#include "psion/orgcom_link.h"

#include <gtest/gtest.h>

#include "tests/psion/psion_fixture.h"

namespace lampcom::orgcom {
namespace {

// Checks the pure conversions of the link, which are file names in both directions, the
// twelve-character configuration reply and the log name, and then the pacing of sent bytes. The
// name tests run tables of cases through one function each, with the case text shown on failure.
// Only the last test needs a port and a clock, both fakes, so it measures time without waiting.
struct NameCase {
  const char* what;
  const char* pc_name;
  const char* psion_name;
};

// The result is a base filled or cut to eight, a dot and an extension of three, twelve in all.
// Without a dot the extension is taken from the end of the name, so AB yields AB and one blank.
TEST(OrgcomNames, APcNameBecomesATwelveCharacterPsionName) {
  const NameCase cases[] = {
      {"short base padded with blanks", "TEST.191", "TEST    .191"},
      {"base cut after eight", "ABCDEFGHIJ.191", "ABCDEFGH.191"},
      {"no extension: the last three characters", "ABC", "ABC     .ABC"},
      {"a name of two characters still fills twelve", "AB", "AB      .AB "},
  };
  for (const auto& c : cases) EXPECT_EQ(psion_name_for(c.pc_name), c.psion_name) << c.what;
}

struct ReceivedNameCase {
  const char* what;
  const char* psion_name;
  const char* pc_name;
};

// The extension 191 is kept although the block says November. Only an extension that is not
// accepted, such as XYZ or 1:1, gives way to one built from the date: month 11 is the hex digit B,
// then the year 91. A base with nothing usable becomes $$$.
TEST(OrgcomNames, AReceivedNameAlwaysNamesAFileInTheWorkingDirectory) {
  ScheduleBlock block{};
  block[31] = 15;  // start date 15:11:91
  block[63] = 11;
  block[95] = 91;
  const ReceivedNameCase cases[] = {
      {"plain", "TEST    .191", "TEST.191"},
      {"extension from the start date", "TEST    .XYZ", "TEST.B91"},
      {"a parent step is left out", "../EVIL    .191", "$$$.191"},
      {"drive and backslash are left out", "C:\\X    .191", "CX.191"},
      {"slashes in base and extension", "/ETC/X  ./..", "ETCX.B91"},
      {"nothing but dots", "..", "$$$.B91"},
      {"a colon is no extension character", "A       .1:1", "A.B91"},
      {"lower case stays", "test    .191", "test.191"},
  };
  for (const auto& c : cases) {
    const std::string name = pc_name_for(c.psion_name, block);
    EXPECT_EQ(name, c.pc_name) << c.what;
    EXPECT_EQ(name.find('/'), std::string::npos) << c.what;
  }
}

// Month 238 has no single hex digit, so no extension can be built from the date and $$$ stands in
// for it.
TEST(OrgcomNames, ADamagedStartDateGivesTheDollarExtension) {
  ScheduleBlock block{};
  block[31] = 15;
  block[63] = 0xEE;  // month "238"
  block[95] = 0xFF;
  EXPECT_EQ(pc_name_for("TEST    .XYZ", block), "TEST.$$$");
}

TEST(OrgcomConfiguration, TheRepliesAsTheBoxShowsThem) {
  // Field by field: model 13, PAK B 2 x 8 K, 0 and 5 files, room for 3
  // and 12.
  const Configuration lz64 = parse_configuration("130200050312");
  EXPECT_EQ(model_text(lz64), "LZ64");
  EXPECT_EQ(pak_b_text(lz64), " 16K PAK in slot B:");
  EXPECT_EQ(lz64.files_a, 0);
  EXPECT_EQ(lz64.files_b, 5);
  EXPECT_EQ(lz64.room_a, 3);
  EXPECT_EQ(lz64.room_b, 12);
  // Five files on A and three on B: a grand total of 8.
  const Configuration eight = parse_configuration("130205030312");
  EXPECT_EQ(eight.files_a + eight.files_b, 8);
  EXPECT_EQ(eight.files_a, 5);
  EXPECT_EQ(eight.room_a, 3);
  EXPECT_EQ(eight.files_b, 3);
  EXPECT_EQ(eight.room_b, 12);
  const Configuration lz = parse_configuration("050000040000");
  // Filled to four characters, the width of LZ64, so the text that follows keeps its column.
  EXPECT_EQ(model_text(lz), "LZ  ");
  EXPECT_EQ(pak_b_text(lz), "  NO PAK in slot B:");
  // Blanks before the digits are allowed; a field without digits is 0.
  const Configuration odd = parse_configuration(" 3xx 7??1 2 ");
  EXPECT_EQ(odd.model_code, 3);
  EXPECT_EQ(odd.pak_b_size, 0);
  EXPECT_EQ(odd.files_a, 7);
  EXPECT_EQ(odd.files_b, 0);
  EXPECT_EQ(odd.room_a, 1);
  EXPECT_EQ(odd.room_b, 2);
}

// The year is not part of the name, and midnight is written as 0000.
TEST(OrgcomLogNames, MonthAsOneHexDigitThenDayHourMinute) {
  EXPECT_EQ(log_file_name({1991, 6, 15, 15, 23, 0, 0}), "P6151523.LOG");
  EXPECT_EQ(log_file_name({1991, 10, 3, 9, 5, 0, 0}), "PA030905.LOG");
  EXPECT_EQ(log_file_name({1992, 1, 1, 10, 30, 0, 0}), "P1011030.LOG");
  EXPECT_EQ(log_file_name({1992, 12, 31, 0, 0, 0, 0}), "PC310000.LOG");
}

TEST(OrgcomLink, FileBytesGoOutAtTheTimeOfOneCharacterEach) {
  testing::FakeClock clock;
  testing::FakeSerialPort port;
  std::size_t writes = 0;
  // Counts the writes and answers nothing, so the test can tell 120 single bytes from one block of
  // 120.
  port.peer = [&](std::span<const std::uint8_t>) {
    ++writes;
    return std::vector<std::uint8_t>{};
  };
  Link link(port, clock);
  link.open();
  const std::vector<std::uint8_t> bytes(120, 0x55);
  link.send_paced(bytes);
  EXPECT_EQ(port.written, bytes);
  // Rounding each pause down to 2 ms would sum to 240 ms; the 249 shows that the fractions are
  // carried from byte to byte.
  EXPECT_EQ(writes, 120u);
  // 120 characters of 2083 us: 249.96 ms, slept in whole milliseconds.
  EXPECT_EQ(clock.slept(), std::chrono::milliseconds(249));
}

}  // namespace
}  // namespace lampcom::orgcom
