// The control data model: its two forms, the conversions and the
// data-present check.
#include "model/control_data.h"

#include <gtest/gtest.h>

#include "data/data_present_check.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

// Block positions are counted from 1, so the loop runs 1 to 390, while the records are indexed
// from 0. The two bytes set beforehand make sure that clearing does the work, not the initial
// state. The second copy, unit_schedule_block, has to be reset together with schedule_block.
TEST(ControlData, AfterClearingEverythingPackedIsZeroAndEveryTimeIs0000) {
  ControlData d;
  d.block(7) = 4;
  d.records[2][5] = 0x12;
  clear_control_data(d);
  for (int n = 1; n <= 390; ++n) ASSERT_EQ(d.block(n), 0) << n;
  for (const auto& r : d.records)
    for (auto b : r) ASSERT_EQ(b, 0);
  EXPECT_EQ(d.unit_schedule_block, d.schedule_block);
  for (int t = 1; t <= 4; ++t)
    for (int c = 1; c <= 8; ++c) {
      EXPECT_EQ(d.switch_time(t, c, kOn), "0000");
      EXPECT_EQ(d.switch_time(t, c, kOff), "0000");
    }
}

// Packs the texts and the day grid into the 390-byte block, then decodes a second object that
// holds only that block. Whatever the second object shows must therefore come from the packed
// bytes.
TEST(ControlData, PackingTheStartDateAndTheChangeoverDates) {
  ControlData d;
  d.start_date_text = "01:09:91";
  d.bst_date_text = "31:03:91";
  d.gmt_date_text = "27:10:91";
  // The grid is packed 32 bytes to a month, so month 9, day 2 lands at 32 * 8 + 2 = 258, which is
  // checked further down.
  d.day_grid[9][2] = 1;
  std::string working;
  pack_schedule_block(d, working);
  EXPECT_EQ(working, "01:09:91");
  // The start date is stored in plain binary in the 32nd byte of the first three months: day 1,
  // month 9, year 91 (0x5B).
  EXPECT_EQ(d.block(32), 0x01);
  EXPECT_EQ(d.block(64), 0x09);
  EXPECT_EQ(d.block(96), 0x5B);
  // The changeover dates are packed differently from the start date: month before day, with each
  // decimal digit in its own half byte, so 31 March becomes 0x03, 0x31. The year is not stored,
  // and bytes 389 and 390 stay zero.
  const std::uint8_t tail[] = {0x03, 0x31, 0x10, 0x27, 0x00, 0x00};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.block(385 + i), tail[i]) << 385 + i;
  EXPECT_EQ(d.block(32 * 8 + 2), 1);

  // And back.
  ControlData back;
  // Only the block is copied. The changeover texts come back as "31:03" and "27:10", without the
  // year that was typed, because the block has no place for it.
  back.schedule_block = d.schedule_block;
  decode_switch_table_records(back);
  EXPECT_EQ(back.start_date_text, "01:09:91");
  EXPECT_EQ(back.bst_date_text, "31:03");
  EXPECT_EQ(back.gmt_date_text, "27:10");
  EXPECT_EQ(back.bst_month_text, "March");
  EXPECT_EQ(back.gmt_month_text, "October");
  EXPECT_EQ(back.bst_day_text, "31");
}

TEST(ControlData, DatesThatAreNotSetPackAsZero) {
  for (const char* text : {"", "00:00:00"}) {
    ControlData d;
    d.bst_date_text = text;
    d.gmt_date_text = text;
    // A leftover byte in the changeover area shows that an unset date is written as zeros and not
    // just skipped; otherwise the sum would still be 0x77.
    d.block(385) = 0x77;
    std::string working;
    pack_schedule_block(d, working);
    EXPECT_EQ(changeover_sum(d), 0u) << text;
  }
  // "No date " gives no start date bytes.
  ControlData d;
  d.start_date_text = "No date ";
  std::string working;
  pack_schedule_block(d, working);
  EXPECT_EQ(d.block(32) + d.block(64) + d.block(96), 0);
}

TEST(ControlData, SwitchTableRecordsEncodeAndDecode) {
  ControlData d;
  // Each cycle takes 12 digits, six for on and six for off, and each pair of digits becomes one
  // byte. "0815" and "0905" of cycle 1 thus fill bytes 0, 1 and 3, 4, and cycle 2 starts at byte
  // 6.
  d.hex_texts[0] =
      "081500090500"
      "150000154500";
  encode_switch_table_records(d);
  const std::uint8_t expected[12] = {0x08, 0x15, 0x00, 0x09, 0x05, 0x00,
                                     0x15, 0x00, 0x00, 0x15, 0x45, 0x00};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(d.records[0][i], expected[i]) << i;
  // A record has 48 bytes, six for each of eight cycles. What the text does not reach is zero, so
  // cycle 3 reads as "0000".
  for (int i = 12; i < 48; ++i) EXPECT_EQ(d.records[0][i], 0) << i;
  EXPECT_EQ(d.switch_time(1, 1, kOn), "0815");
  EXPECT_EQ(d.switch_time(1, 1, kOff), "0905");
  EXPECT_EQ(d.switch_time(1, 2, kOn), "1500");
  EXPECT_EQ(d.switch_time(1, 2, kOff), "1545");
  EXPECT_EQ(d.switch_time(1, 3, kOn), "0000");
}

TEST(ControlData, BytesOfCyclesFiveToEightAreCarriedUntilARebuild) {
  ControlData d;
  // Byte 30 is the first byte of cycle 6, since 5 * 6 = 30. Decoding must leave it alone; encoding
  // rebuilds the whole record from the text and so drops it.
  d.records[1][30] = 0x23;
  decode_switch_table_records(d);
  EXPECT_EQ(d.records[1][30], 0x23);
  d.hex_texts[1].clear();
  encode_switch_table_records(d);
  EXPECT_EQ(d.records[1][30], 0);
}

// The start date bytes at 32, 64 and 96 are also day 32 of months 1, 2 and 3 in the grid.
// Unpacking copies them there and overwrites the 4 set beforehand, while an ordinary day such as
// byte 3 goes to month 1, day 3.
TEST(ControlData, UnpackingAlwaysShowsTheStartDateInDay32OfTheFirstMonths) {
  ControlData d;
  d.day_grid[1][32] = 4;
  d.block(32) = 16;
  d.block(64) = 9;
  d.block(96) = 91;
  d.block(3) = 2;
  unpack_day_grid(d);
  EXPECT_EQ(d.day_grid[1][32], 16);
  EXPECT_EQ(d.day_grid[2][32], 9);
  EXPECT_EQ(d.day_grid[3][32], 91);
  EXPECT_EQ(d.day_grid[1][3], 2);
}

TEST(ControlData, OutsideBytesAreTakenAsTheyAre) {
  ControlData d;
  // The day is out of range but is neither rejected nor clamped. The full text "150:09:91" has
  // nine characters, so the last digit of the year is lost.
  d.block(32) = 150;
  d.block(64) = 9;
  d.block(96) = 91;
  decode_start_date_and_changeover_dates(d);
  // A three-digit day is cut by the 8-character limit.
  EXPECT_EQ(d.start_date_text, "150:09:9");
}

// One warning case: day_byte goes to block byte 32 and changeover_byte to byte 385. A zero leaves
// the block as it starts, and word is the part of the warning that differs.
struct Warning {
  const char* name;
  int day_byte;
  int changeover_byte;
  const char* word;
};

TEST(DataPresentCheck, WarnsOfWhatIsMissingAndSetsTheNoDataFlag) {
  const Warning cases[] = {
      {"nothing", 0, 0, "NO DATA FILE"},
      {"no dates", 1, 0, "NO BST/GMT DATE"},
      {"dates only", 0, 0x03, "NO DATA FILE"},
  };
  for (const auto& c : cases) {
    testing::Harness h;
    if (c.day_byte) h.session.data.block(32) = static_cast<std::uint8_t>(c.day_byte);
    if (c.changeover_byte) h.session.data.block(385) = static_cast<std::uint8_t>(c.changeover_byte);
    // The key is queued before the run, because the check waits for one after its warning.
    h.type(" ");
    // Starts as true, so the false expected below must come from the check itself.
    bool present = true;
    h.run([&](Session& s) { present = data_present_check(s); });
    EXPECT_FALSE(present) << c.name;
    EXPECT_EQ(h.session.state.no_data_flag, 1) << c.name;
    EXPECT_TRUE(h.has_text(
        23, 2, std::string("WARNING!! ") + c.word + " EXISTS IN MEMORY....get one or make one"))
        << c.name;
    EXPECT_EQ(h.colour(23, 2), kBlackOnGreen);
    EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
    ASSERT_EQ(h.speaker.tones.size(), 1u);
    EXPECT_EQ(h.speaker.tones[0][0].hz, 900);
  }
}

TEST(DataPresentCheck, AStartDateAloneCountsAsDataPresent) {
  testing::Harness h;
  h.session.data.block(32) = 1;
  // Only the second changeover byte is set and byte 385 stays zero. That is enough to avoid the
  // date warning, so the check does not depend on the first byte alone.
  h.session.data.block(386) = 0x25;
  bool present = false;
  h.run([&](Session& s) { present = data_present_check(s); });
  EXPECT_TRUE(present);
  EXPECT_EQ(h.session.state.no_data_flag, 0);
  EXPECT_FALSE(h.screen.contains("WARNING!!"));
}

}  // namespace
}  // namespace lampcom
