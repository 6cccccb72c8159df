// The control data model: its two forms and the conversions.
#include "model/control_data.h"

#include <gtest/gtest.h>

namespace lampcom {
namespace {

// Moves control data between its packed form, a 390-byte schedule block and four records of 48
// bytes, and its readable form of date texts, hex texts, switch times and a day grid. Packing and
// encoding go from readable to packed, unpacking and decoding the other way, and the tests compare
// single bytes on one side with texts on the other. Block bytes, tables, cycles, months and days
// count from 1, while the records and hex texts are indexed from 0.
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

TEST(ControlData, PackingTheStartDateAndTheChangeoverDates) {
  ControlData d;
  d.start_date_text = "01:09:91";
  d.bst_date_text = "31:03:91";
  d.gmt_date_text = "27:10:91";
  d.day_grid[9][2] = 1;
  std::string working;
  pack_schedule_block(d, working);
  EXPECT_EQ(working, "01:09:91");
  EXPECT_EQ(d.block(32), 0x01);
  EXPECT_EQ(d.block(64), 0x09);
  // The start date is stored in plain binary, 0x5B being 91, while the changeover dates below keep
  // their decimal digits, 31 as 0x31.
  EXPECT_EQ(d.block(96), 0x5B);
  // Month comes before day, and the year is not stored, which is why the dates read back as 31:03
  // and 27:10.
  const std::uint8_t tail[] = {0x03, 0x31, 0x10, 0x27, 0x00, 0x00};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.block(385 + i), tail[i]) << 385 + i;
  // Each month takes 32 bytes, so 2 September is byte 32 * 8 + 2 = 258. Bytes 32, 64 and 96 fall
  // on a day 32 that no month has, which leaves them free for the start date.
  EXPECT_EQ(d.block(32 * 8 + 2), 1);

  // And back.
  ControlData back;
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
    // A leftover byte shows that packing an unset date writes zeros and does not just skip the
    // field.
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
  // A cycle is twelve digits, six for on and six for off. 081500 becomes 08 15 00, of which the
  // switch time shows 0815.
  d.hex_texts[0] =
      "081500090500"
      "150000154500";
  encode_switch_table_records(d);
  const std::uint8_t expected[12] = {0x08, 0x15, 0x00, 0x09, 0x05, 0x00,
                                     0x15, 0x00, 0x00, 0x15, 0x45, 0x00};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(d.records[0][i], expected[i]) << i;
  for (int i = 12; i < 48; ++i) EXPECT_EQ(d.records[0][i], 0) << i;
  EXPECT_EQ(d.switch_time(1, 1, kOn), "0815");
  EXPECT_EQ(d.switch_time(1, 1, kOff), "0905");
  EXPECT_EQ(d.switch_time(1, 2, kOn), "1500");
  EXPECT_EQ(d.switch_time(1, 2, kOff), "1545");
  EXPECT_EQ(d.switch_time(1, 3, kOn), "0000");
}

TEST(ControlData, BytesOfCyclesFiveToEightAreCarriedUntilARebuild) {
  ControlData d;
  // At six bytes a cycle, index 30 is the first byte of cycle 6. Decoding must leave it alone;
  // encoding from an empty text clears it.
  d.records[1][30] = 0x23;
  decode_switch_table_records(d);
  EXPECT_EQ(d.records[1][30], 0x23);
  d.hex_texts[1].clear();
  encode_switch_table_records(d);
  EXPECT_EQ(d.records[1][30], 0);
}

TEST(ControlData, UnpackingAlwaysShowsTheStartDateInDay32OfTheFirstMonths) {
  ControlData d;
  // The old 4 must give way to the 16 from block byte 32.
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
  d.block(32) = 150;
  d.block(64) = 9;
  d.block(96) = 91;
  decode_start_date_and_changeover_dates(d);
  // A three-digit day is cut by the 8-character limit.
  EXPECT_EQ(d.start_date_text, "150:09:9");
}

}  // namespace
}  // namespace lampcom
