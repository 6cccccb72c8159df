/*
 * Converts control data between packed bytes and the working form, all inside the ControlData
 * passed in. The day grid and dates go through pack_schedule_block into the schedule block; the
 * hex texts go through encode_switch_table_records into the records, which are decoded again at
 * once. Decoding the records also rereads the dates from the block, so edited dates must be packed
 * first or they are overwritten.
 */
#include "model/control_data.h"

#include <cstdio>

#include "model/text_values.h"

namespace lampcom {
namespace {

std::string hex2(std::uint8_t b) {
  char buf[3];
  std::snprintf(buf, sizeof buf, "%02X", b);
  return buf;
}

// BCD from two characters read as hex digits; an empty text gives 0.
std::uint8_t bcd_from(std::string_view two_chars) {
  return static_cast<std::uint8_t>(hex_value(two_chars) & 0xFF);
}

}  // namespace

ControlData::ControlData() {
  for (auto& table : switch_times)
    for (auto& cycle : table) cycle = {"0000", "0000"};
}

void clear_control_data(ControlData& d) {
  d.schedule_block.fill(0);
  d.unit_schedule_block = d.schedule_block;
  for (auto& table : d.switch_times)
    for (auto& cycle : table) cycle = {"0000", "0000"};
  for (auto& r : d.records) r.fill(0);
  d.unit_records = d.records;
}

void unpack_day_grid(ControlData& d) {
  for (int m = 1; m <= 12; ++m)
    for (int day = 1; day <= 32; ++day) d.day_grid[m][day] = d.block(32 * (m - 1) + day);
}

void pack_schedule_block(ControlData& d, std::string& working_date_text) {
  working_date_text = d.start_date_text;
  const long start_day = decimal_value(mid(working_date_text, 1, 2));
  const long start_month = decimal_value(mid(working_date_text, 4, 2));
  const long start_year = decimal_value(mid(working_date_text, 7, 2));

  for (int m = 1; m <= 12; ++m)
    for (int day = 1; day <= 32; ++day)
      d.block(32 * (m - 1) + day) = static_cast<std::uint8_t>(d.day_grid[m][day] & 0xFF);

  // No month has a day 32, so those slots of months 1, 2 and 3 (bytes 32, 64, 96) carry the start
  // date in plain binary. This has to follow the grid copy, which writes the same bytes.
  d.block(32) = static_cast<std::uint8_t>(start_day % 100);
  d.block(64) = static_cast<std::uint8_t>(start_month % 100);
  d.block(96) = static_cast<std::uint8_t>(start_year % 100);

  auto changeover = [](const std::string& text, std::uint8_t& month, std::uint8_t& day) {
    if (text.empty() || text == "00:00:00") {
      month = day = 0;
      return;
    }
    // Unlike the start date these are BCD: 29:03:92 gives 0x03 and 0x29. The year is not stored.
    month = bcd_from(mid(text, 4, 2));
    day = bcd_from(mid(text, 1, 2));
  };
  changeover(d.bst_date_text, d.block(385), d.block(386));
  changeover(d.gmt_date_text, d.block(387), d.block(388));
  d.block(389) = 0;
  d.block(390) = 0;
}

void decode_changeover_dates(ControlData& d) {
  d.bst_month_text = hex2(d.block(385));
  d.bst_day_text = hex2(d.block(386));
  d.gmt_month_text = hex2(d.block(387));
  d.gmt_day_text = hex2(d.block(388));
  d.bst_date_text = d.bst_day_text + ":" + d.bst_month_text;
  d.gmt_date_text = d.gmt_day_text + ":" + d.gmt_month_text;
  // Names replace the digits only after the date texts have been built from them.
  if (d.bst_month_text == "03") d.bst_month_text = "March";
  if (d.gmt_month_text == "10") d.gmt_month_text = "October";
}

void decode_start_date_and_changeover_dates(ControlData& d) {
  std::string text =
      two_digits(d.block(32)) + ":" + two_digits(d.block(64)) + ":" + two_digits(d.block(96));
  d.start_date_text = text.substr(0, 8);
  decode_changeover_dates(d);
}

void decode_switch_table_records(ControlData& d) {
  for (int t = 1; t <= kTables; ++t) {
    std::string digits;
    for (std::uint8_t b : d.records[t - 1]) digits += hex2(b);
    for (int c = 1; c <= kEditedCycles; ++c) {
      // A cycle takes 12 hex digits (6 bytes), with ON in digits 0-3 and OFF in 6-9. Cycle 2
      // therefore reads ON at 12 and OFF at 18.
      d.switch_time(t, c, kOn) = digits.substr(12 * (c - 1), 4);
      d.switch_time(t, c, kOff) = digits.substr(12 * (c - 1) + 6, 4);
    }
  }
  decode_start_date_and_changeover_dates(d);
}

void encode_switch_table_records(ControlData& d) {
  for (int t = 1; t <= kTables; ++t) {
    std::string digits = d.hex_texts[t - 1];
    // Pads a copy, so the editor's text stays as it was. 96 digits fill the 48 bytes, and a longer
    // text is cut.
    digits.resize(2 * kRecordSize, '0');
    for (std::size_t i = 0; i < kRecordSize; ++i)
      d.records[t - 1][i] = static_cast<std::uint8_t>(hex_value(digits.substr(2 * i, 2)));
  }
  decode_switch_table_records(d);
}

unsigned schedule_sum(const ControlData& d) {
  unsigned sum = 0;
  // The start date bytes count too, so a block holding nothing but a start date still gives a sum
  // above 0.
  for (int n = 1; n <= 384; ++n) sum += d.block(n);
  return sum;
}

unsigned changeover_sum(const ControlData& d) {
  unsigned sum = 0;
  for (int n = 385; n <= 390; ++n) sum += d.block(n);
  return sum;
}

}  // namespace lampcom
