/*
 * Turns the raw bytes of a plan file into a Plan and answers questions about its dates and switch
 * times. The file name picks the kind, the kind fixes the exact length, and only bytes of that
 * length are decoded into the packed form and then the working form. The date functions map day
 * grid slots onto the real year that begins at the start date, so callers need a valid start_date
 * first. The rest read BCD changeover pairs and switch records, giving damaged values as nothing
 * or as hex text.
 */
#include "plan/plan_file.h"

#include <array>
#include <cstdio>

#include "model/bcd.h"
#include "model/calendar.h"
#include "model/file_layouts.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

using namespace std::chrono;

constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {"Mon", "Tue", "Wed", "Thu",
                                                           "Fri", "Sat", "Sun"};

// Only the name is put in upper case, so the tail must be passed in upper case already: "year.sch"
// matches ".SCH", but no name could match ".sch".
bool ends_with_no_case(std::string_view name, std::string_view tail) {
  if (name.size() < tail.size()) return false;
  const std::string_view end = name.substr(name.size() - tail.size());
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (upper(end[i]) != tail[i]) return false;
  }
  return true;
}

// The last component of a path: the kind goes by the file's own name.
std::string_view base_name(std::string_view name) {
  const auto slash = name.rfind('/');
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

std::string hex_bytes(std::span<const std::uint8_t> bytes) {
  std::string out;
  for (std::uint8_t b : bytes) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%s0x%02X", out.empty() ? "" : " ", b);
    out += buf;
  }
  return out;
}

std::string two(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

// "08:15", or "08:15:30" when the seconds byte is not 0; nothing for damage.
std::optional<std::string> time_text(const std::uint8_t* b, int& minutes) {
  // Each byte must be BCD and within the range of a clock, so 24:00 counts as damage. On failure
  // the caller's minutes keep their old value.
  const auto h = bcd_value(b[0]), m = bcd_value(b[1]), s = bcd_value(b[2]);
  if (!h || !m || !s || *h > 23 || *m > 59 || *s > 59) return std::nullopt;
  // Minutes from midnight leave out the seconds: 08:15:30 gives 8 * 60 + 15 = 495.
  minutes = *h * 60 + *m;
  std::string text = two(*h) + ":" + two(*m);
  if (*s != 0) text += ":" + two(*s);
  return text;
}

}  // namespace

PlanKind plan_kind(std::string_view file_name) {
  const std::string_view base = base_name(file_name);
  if (ends_with_no_case(base, ".SCH")) return PlanKind::kSchedule;
  if (ends_with_no_case(base, ".TBL")) return PlanKind::kSwitchTables;
  return PlanKind::kControlData;
}

// The control data size is the fall-through result, so a kind added to the enum without a case
// here would get that size.
std::size_t plan_file_size(PlanKind kind) {
  switch (kind) {
    case PlanKind::kSchedule:
      return kPartialScheduleFileSize;
    case PlanKind::kSwitchTables:
      return kPartialSwitchTableFileSize;
    case PlanKind::kControlData:
      break;
  }
  return kControlDataFileSize;
}

std::string_view plan_kind_name(PlanKind kind) {
  switch (kind) {
    case PlanKind::kSchedule:
      return "a partial schedule file";
    case PlanKind::kSwitchTables:
      return "a partial switch table file";
    case PlanKind::kControlData:
      break;
  }
  return "a control data file";
}

std::optional<std::string> plan_bytes_problem(std::string_view file_name,
                                              std::span<const std::uint8_t> bytes) {
  const PlanKind kind = plan_kind(file_name);
  const std::size_t size = plan_file_size(kind);
  if (bytes.size() == size) return std::nullopt;
  return std::to_string(bytes.size()) + " bytes, but " + std::string(plan_kind_name(kind)) +
         " has " + std::to_string(size);
}

std::optional<Plan> plan_from_bytes(std::string_view file_name,
                                    std::span<const std::uint8_t> bytes) {
  if (plan_bytes_problem(file_name, bytes)) return std::nullopt;
  Plan plan;
  plan.kind = plan_kind(file_name);
  ControlData& d = plan.data;
  // A partial file fills only the schedule block or only the records; clearing first gives the
  // other half a defined state before the decoding below reads both.
  clear_control_data(d);
  switch (plan.kind) {
    case PlanKind::kControlData: {
      const auto image = control_data_image(bytes);
      if (!image) return std::nullopt;
      d.schedule_block = image->schedule_block;
      d.records = image->records;
      break;
    }
    case PlanKind::kSchedule: {
      const auto block = partial_schedule_block(bytes);
      if (!block) return std::nullopt;
      d.schedule_block = *block;
      break;
    }
    case PlanKind::kSwitchTables: {
      const auto records = partial_switch_table_records(bytes);
      if (!records) return std::nullopt;
      d.records = *records;
      break;
    }
  }
  // As a load does: the switch times and date texts, then the day grid.
  decode_switch_table_records(d);
  unpack_day_grid(d);
  return plan;
}

std::optional<Date> start_date(const ControlData& d) {
  // These three bytes are taken as plain binary numbers, unlike the BCD changeover and switch time
  // bytes. An impossible day or month is caught by ok() below.
  const int day = d.block(32), month = d.block(64), yy = d.block(96);
  if (yy > 99) return std::nullopt;
  const Date date{year{weekday_year(yy)}, std::chrono::month{static_cast<unsigned>(month)},
                  std::chrono::day{static_cast<unsigned>(day)}};
  if (!date.ok()) return std::nullopt;
  return date;
}

Date end_date(const Date& start) {
  // Adding a year keeps month and day unchanged, so 29 Feb 2028 becomes the invalid 29 Feb 2029,
  // which is replaced by 1 Mar 2029.
  const Date next = start + years{1};
  return next.ok() ? next : Date{sys_days{next.year() / March / 1}};
}

std::optional<Date> slot_date(const Date& start, Slot slot) {
  // Day 32 is refused here, so the slots that hold the start date never turn into dates.
  if (slot.month < 1 || slot.month > 12 || slot.day < 1 || slot.day > 31) return std::nullopt;
  const auto m = std::chrono::month{static_cast<unsigned>(slot.month)};
  const auto dd = std::chrono::day{static_cast<unsigned>(slot.day)};
  // With a start of 1 Sep 2026, 10 Oct falls in 2026 and 31 Aug in 2027. A 29 Feb slot would also
  // fall in 2027, fail ok() and give nothing.
  const bool from_start = m > start.month() || (m == start.month() && dd >= start.day());
  const Date date{from_start ? start.year() : start.year() + years{1}, m, dd};
  if (!date.ok()) return std::nullopt;
  return date;
}

int slot_value(const ControlData& d, Slot slot) {
  // 10 October is byte 32 * 9 + 10 = 298. The slot is not range-checked here, so the caller must
  // pass month 1-12 and day 1-32.
  return d.block(32 * (slot.month - 1) + slot.day);
}

bool is_start_date_slot(Slot slot) {
  // By the formula in slot_value these are bytes 32, 64 and 96, the ones start_date reads.
  return slot.day == 32 && slot.month <= 3;
}

std::string weekday_date_text(const Date& date) {
  return std::string(kWeekdayNames[weekday_number(date) - 1]) + " " + date_text(date);
}

std::string date_text(const Date& date) {
  return std::to_string(static_cast<unsigned>(date.day())) + " " +
         month_abbreviation(static_cast<int>(static_cast<unsigned>(date.month()))) + " " +
         std::to_string(static_cast<int>(date.year()));
}

std::string month_abbreviation(int month) {
  // A month outside 1-12 makes at() throw std::out_of_range; month 0 wraps to a huge index.
  return std::string(kMonthNames.at(month - 1).substr(0, 3));
}

std::string month_name(int month) {
  return std::string(kMonthNames.at(month - 1));
}

int weekday_number(const Date& date) {
  return static_cast<int>(std::chrono::weekday{sys_days{date}}.iso_encoding());
}

bool changeover_is_empty(std::uint8_t bcd_month, std::uint8_t bcd_day) {
  return bcd_month == 0 && bcd_day == 0;
}

std::optional<MonthDay> changeover_month_day(std::uint8_t bcd_month, std::uint8_t bcd_day) {
  const auto m = bcd_value(bcd_month), dd = bcd_value(bcd_day);
  if (!m || !dd || *m < 1 || *m > 12 || *dd < 1) return std::nullopt;
  // Any year will do for the test of the day: a leap year lets 29 February by.
  if (!Date{year{2000}, std::chrono::month{static_cast<unsigned>(*m)},
            std::chrono::day{static_cast<unsigned>(*dd)}}
           .ok())
    return std::nullopt;
  return MonthDay{*m, *dd};
}

std::optional<Date> changeover_date(const Date& start, MonthDay md) {
  // 29 February passes changeover_month_day but gives nothing here when the schedule's February is
  // not in a leap year.
  return slot_date(start, Slot{md.month, md.day});
}

Cycle switch_cycle(const SwitchRecord& record, int cycle) {
  Cycle c;
  // A cycle takes six bytes, hour, minute and second of on and then of off, so cycle 2 starts at
  // byte 6. Cycles count from 1.
  const std::uint8_t* b = record.data() + 6 * (cycle - 1);
  c.empty = b[0] == 0 && b[1] == 0 && b[3] == 0 && b[4] == 0;
  if (c.empty && b[2] == 0 && b[5] == 0) {
    c.text = "none";
    return c;
  }
  const auto on = time_text(b, c.on_minutes);
  const auto off = time_text(b + 3, c.off_minutes);
  c.valid = on && off;
  // Reached with hours and minutes all zero only when a seconds byte is set; such a cycle counts
  // as used, so that it is shown rather than skipped.
  c.empty = false;
  // One unreadable time puts all six bytes in hex, while the minutes of the other may still be
  // set, so check valid before using them. Valid does not mean that on comes before off.
  c.text = c.valid ? *on + "-" + *off : hex_bytes(std::span(b, 6));
  return c;
}

std::string switch_times_text(const SwitchRecord& record) {
  std::string out;
  for (int c = 1; c <= kCycles; ++c) {
    const Cycle cycle = switch_cycle(record, c);
    if (cycle.empty) continue;
    if (!out.empty()) out += ", ";
    out += cycle.text;
  }
  return out.empty() ? "no switch times" : out;
}

// Damaged cycles count as switch times too, since only wholly zero ones are empty.
bool has_switch_times(const SwitchRecord& record) {
  for (int c = 1; c <= kCycles; ++c)
    if (!switch_cycle(record, c).empty) return true;
  return false;
}

}  // namespace lampcom
