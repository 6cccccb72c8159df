#pragma once
// The one control data set in memory, in its packed form (what goes to disc
// and to the unit) and its working form (what the editors and views use), with
// the conversions between them. The packed form is the authority.

#include <array>
#include <cstdint>
#include <string>

namespace lampcom {

inline constexpr std::size_t kScheduleBlockSize = 390;
inline constexpr std::size_t kRecordSize = 48;
inline constexpr int kTables = 4;
inline constexpr int kCycles = 8;        // room in a record
inline constexpr int kEditedCycles = 4;  // what the editor and the views use

using ScheduleBlock = std::array<std::uint8_t, kScheduleBlockSize>;
using SwitchRecord = std::array<std::uint8_t, kRecordSize>;
using SwitchRecords = std::array<SwitchRecord, kTables>;

enum Edge { kOn = 0, kOff = 1 };

struct ControlData {
  // Packed form. Byte n of the block (counted from 1) is schedule_block[n-1].
  ScheduleBlock schedule_block{};
  SwitchRecords records{};
  // What was last read back from a unit, for the compare.
  ScheduleBlock unit_schedule_block{};
  SwitchRecords unit_records{};

  // Working form.
  // switch_times[t-1][c-1][edge]: "HHMM".
  std::array<std::array<std::array<std::string, 2>, kCycles>, kTables> switch_times;
  // The editor's text image of each record while it is being built.
  std::array<std::string, kTables> hex_texts;
  // day_grid[m][d], months 1-12 and days 1-32 (index 0 unused).
  std::array<std::array<int, 33>, 13> day_grid{};
  std::string start_date_text;
  std::string bst_date_text;
  std::string gmt_date_text;
  // Display texts made by a load or a view.
  std::string bst_month_text, bst_day_text, gmt_month_text, gmt_day_text;

  ControlData();

  // Byte n of the schedule block, n counted from 1.
  std::uint8_t& block(int n) { return schedule_block.at(n - 1); }
  std::uint8_t block(int n) const { return schedule_block.at(n - 1); }
  std::string& switch_time(int table, int cycle, Edge edge) {
    return switch_times.at(table - 1).at(cycle - 1)[edge];
  }
  const std::string& switch_time(int table, int cycle, Edge edge) const {
    return switch_times.at(table - 1).at(cycle - 1)[edge];
  }
};

// Empties the packed form (and the unit copies) and sets every switch time
// to "0000"; the day grid, the dates and the hex texts are left alone.
void clear_control_data(ControlData& d);
// day grid := the schedule block, month by month.
void unpack_day_grid(ControlData& d);
// Builds a new schedule block from the working form. `working_date_text`
// receives the start date text, as the original did while packing.
void pack_schedule_block(ControlData& d, std::string& working_date_text);
// switch times := the records; then the start date and changeover texts.
void decode_switch_table_records(ControlData& d);
void decode_start_date_and_changeover_dates(ControlData& d);
// Only the changeover half: the four display texts and the day:month texts.
void decode_changeover_dates(ControlData& d);
// records := the hex texts padded with "0"; then decodes them back.
void encode_switch_table_records(ControlData& d);

// Sums the data-present check uses: bytes 1-384 and bytes 385-390.
unsigned schedule_sum(const ControlData& d);
unsigned changeover_sum(const ControlData& d);

}  // namespace lampcom
