#pragma once
// A control data file, a partial schedule file or a partial switch table file
// as the commands beside the menus see it: the bytes decoded as a load does,
// and the schedule's days as real dates.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/control_data.h"

namespace lampcom {

// The kind of a file is told by its name, as in the menus: .SCH and .TBL are
// the partial files, any other name a control data file.
enum class PlanKind { kControlData, kSchedule, kSwitchTables };

PlanKind plan_kind(std::string_view file_name);
std::size_t plan_file_size(PlanKind kind);
std::string_view plan_kind_name(PlanKind kind);

struct Plan {
  PlanKind kind = PlanKind::kControlData;
  ControlData data;  // the packed form and the working form made from it

  bool has_schedule() const { return kind != PlanKind::kSwitchTables; }
  bool has_tables() const { return kind != PlanKind::kSchedule; }
};

// Why the bytes are not a file of the kind the name says (its length), or
// nothing.
std::optional<std::string> plan_bytes_problem(std::string_view file_name,
                                              std::span<const std::uint8_t> bytes);
// The bytes decoded as a load decodes them; a file of the wrong length gives
// nothing.
std::optional<Plan> plan_from_bytes(std::string_view file_name,
                                    std::span<const std::uint8_t> bytes);

using Date = std::chrono::year_month_day;

// The start date from bytes 32, 64 and 96, when it is a real date. Two-digit
// years are read as the weekday count reads them: 84-99 are the 1900s.
std::optional<Date> start_date(const ControlData& d);
// The first day after the schedule: the start date a year later (1 March
// after a start on 29 February).
Date end_date(const Date& start);

// One slot of the day grid: calendar month 1-12 and day 1-32.
struct Slot {
  int month;
  int day;
};
// The slot's date within the schedule that starts at `start` (on or after the
// start date's month and day: the start year; before it: the next year), or
// nothing for a day the month does not have that year.
std::optional<Date> slot_date(const Date& start, Slot slot);
// The day grid value of a slot (block byte 32(m-1)+d).
int slot_value(const ControlData& d, Slot slot);
// Day 32 of January, February and March holds the start date, not a day.
bool is_start_date_slot(Slot slot);

// "Sat 10 Oct 2026", "10 Oct 2026", "Oct", "October".
std::string weekday_date_text(const Date& date);
std::string date_text(const Date& date);
std::string month_abbreviation(int month);
std::string month_name(int month);
// 1 = Monday .. 7 = Sunday (the program's weekday numbers).
int weekday_number(const Date& date);

// The month and day of a BCD changeover pair (bytes 385/386 or 387/388), when
// they read as a day of some year; nothing for 0x00 0x00 or for damage.
struct MonthDay {
  int month;
  int day;
};
std::optional<MonthDay> changeover_month_day(std::uint8_t bcd_month, std::uint8_t bcd_day);
bool changeover_is_empty(std::uint8_t bcd_month, std::uint8_t bcd_day);
// The changeover's date within the schedule from `start`.
std::optional<Date> changeover_date(const Date& start, MonthDay md);

// A switch cycle of a record (1-8): its times as the unit reads them.
struct Cycle {
  bool empty = true;   // all four time bytes 0x00
  bool valid = true;   // every byte is BCD of a real time
  int on_minutes = 0;  // from midnight
  int off_minutes = 0;
  std::string text;  // "08:15-09:05", seconds shown when not 0, damage in hex
};
Cycle switch_cycle(const SwitchRecord& record, int cycle);
// "08:15-09:05, 15:00-15:45", or "no switch times".
std::string switch_times_text(const SwitchRecord& record);
bool has_switch_times(const SwitchRecord& record);

}  // namespace lampcom
