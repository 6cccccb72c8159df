/*
 * Compares two plans and returns a text line for each difference or run of differing days.
 * diff_plans looks at the schedule parts only when both plans have a schedule, and at the switch
 * tables only when both have tables, so a part that one plan lacks gives no line. Helpers append
 * to one shared vector, so the order of the calls is the order of the report. Differences are
 * found in stored values; dates are worked out only for the wording, with the raw bytes shown
 * where they don't decode.
 */
#include "app/plan_diff.h"

#include <chrono>
#include <cstdio>

namespace lampcom {
namespace {

using namespace std::chrono;

std::string hex(std::uint8_t b) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "0x%02X", b);
  return buf;
}

std::string start_text(const ControlData& d) {
  if (const auto s = start_date(d)) return date_text(*s);
  return "none (bytes " + std::to_string(d.block(32)) + ", " + std::to_string(d.block(64)) + ", " +
         std::to_string(d.block(96)) + ")";
}

// `byte` holds the month and the byte after it the day. The full date needs the year that a start
// date gives; without one the text is only the day and month.
std::string changeover_text(const ControlData& d, int byte) {
  const std::uint8_t m = d.block(byte), dd = d.block(byte + 1);
  if (changeover_is_empty(m, dd)) return "none";
  const auto md = changeover_month_day(m, dd);
  if (!md) return "bytes " + hex(dd) + " " + hex(m);
  if (const auto s = start_date(d))
    if (const auto date = changeover_date(*s, *md)) return date_text(*date);
  return std::to_string(md->day) + " " + month_abbreviation(md->month);
}

// The days in schedule order when a start date is known (from A, else B);
// else the calendar months from January.
std::vector<Slot> slots_in_order(const ControlData& a, const ControlData& b) {
  // A's start date serves both plans, so each slot stands for the same day on both sides even when
  // their start dates differ.
  std::optional<Date> start = start_date(a);
  if (!start) start = start_date(b);
  const int first_month = start ? static_cast<int>(static_cast<unsigned>(start->month())) : 1;
  const int first_day = start ? static_cast<int>(static_cast<unsigned>(start->day())) : 1;
  std::vector<Slot> out;
  // Thirteen rounds cover the start month twice. With a start of 6 April, round 0 gives April from
  // day 6, rounds 1 to 11 give May to March, and round 12 gives April 1 to 5. With no start date
  // first_day is 1, so round 12 adds nothing.
  for (int i = 0; i <= 12; ++i) {
    const int m = (first_month - 1 + i) % 12 + 1;
    for (int d = 1; d <= 32; ++d) {
      // The start month comes twice: its later days first, its earlier days
      // at the end of the year.
      if (i == 0 && d < first_day) continue;
      if (i == 12 && d >= first_day) continue;
      // The start date has its own line in diff_plans, so its slots must not show up here as days
      // with a table.
      if (is_start_date_slot(Slot{m, d})) continue;
      out.push_back(Slot{m, d});
    }
  }
  return out;
}

// A slot with no date in this year, or any slot when no start date is known, is named by its day
// and month numbers instead.
std::string slot_text(const std::optional<Date>& start, Slot s) {
  if (start)
    if (const auto date = slot_date(*start, s)) return date_text(*date);
  return "day " + std::to_string(s.day) + " of " + month_name(s.month);
}

void diff_days(const ControlData& a, const ControlData& b, const std::string& name_a,
               const std::string& name_b, std::vector<std::string>& out) {
  std::optional<Date> start = start_date(a);
  if (!start) start = start_date(b);
  const std::vector<Slot> slots = slots_in_order(a, b);
  std::size_t i = 0;
  while (i < slots.size()) {
    const int va = slot_value(a, slots[i]), vb = slot_value(b, slots[i]);
    if (va == vb) {
      ++i;
      continue;
    }
    // A run: the following slots that are real days in a row with the same
    // pair of values.
    std::size_t j = i;
    // Both values must stay the same and the dates must follow each other by one day. Table 1
    // against 2 on 6, 7 and 8 April makes one line from the 6th to the 8th. Without a start date
    // no run can grow, and each differing slot gets its own line.
    while (j + 1 < slots.size() && slot_value(a, slots[j + 1]) == va &&
           slot_value(b, slots[j + 1]) == vb && start && slot_date(*start, slots[j]) &&
           slot_date(*start, slots[j + 1]) &&
           sys_days{*slot_date(*start, slots[j + 1])} ==
               sys_days{*slot_date(*start, slots[j])} + days{1})
      ++j;
    std::string when = slot_text(start, slots[i]);
    if (j != i) when += " - " + slot_text(start, slots[j]);
    out.push_back(when + ": table " + std::to_string(va) + " in " + name_a + ", " +
                  std::to_string(vb) + " in " + name_b);
    i = j + 1;
  }
}

void diff_tables(const SwitchRecords& a, const SwitchRecords& b, const std::string& name_a,
                 const std::string& name_b, std::vector<std::string>& out) {
  for (int t = 1; t <= kTables; ++t)
    for (int c = 1; c <= kCycles; ++c) {
      // A cycle takes six bytes, and tables and cycles count from 1: cycle 3 starts at offset 12.
      const auto* pa = a[t - 1].data() + 6 * (c - 1);
      const auto* pb = b[t - 1].data() + 6 * (c - 1);
      if (std::equal(pa, pa + 6, pb)) continue;
      out.push_back("table " + std::to_string(t) + " cycle " + std::to_string(c) + ": " +
                    switch_cycle(a[t - 1], c).text + " in " + name_a + ", " +
                    switch_cycle(b[t - 1], c).text + " in " + name_b);
    }
}

}  // namespace

std::vector<std::string> diff_plans(const Plan& a, const std::string& name_a, const Plan& b,
                                    const std::string& name_b) {
  std::vector<std::string> out;
  if (a.has_schedule() && b.has_schedule()) {
    const ControlData& da = a.data;
    const ControlData& db = b.data;
    // Comparing bytes, not decoded dates, also reports two start dates that differ but can't be
    // read as dates.
    if (da.block(32) != db.block(32) || da.block(64) != db.block(64) ||
        da.block(96) != db.block(96))
      out.push_back("start date " + start_text(da) + " in " + name_a + ", " + start_text(db) +
                    " in " + name_b);
    diff_days(da, db, name_a, name_b, out);
    // Each changeover is a pair of bytes: 385 and 386 for BST, 387 and 388 for GMT.
    for (const auto& [label, byte] : {std::pair{"BST", 385}, std::pair{"GMT", 387}})
      if (da.block(byte) != db.block(byte) || da.block(byte + 1) != db.block(byte + 1))
        out.push_back(std::string(label) + " date " + changeover_text(da, byte) + " in " + name_a +
                      ", " + changeover_text(db, byte) + " in " + name_b);
    if (da.block(389) != db.block(389) || da.block(390) != db.block(390))
      out.push_back("bytes 389-390: " + hex(da.block(389)) + " " + hex(da.block(390)) + " in " +
                    name_a + ", " + hex(db.block(389)) + " " + hex(db.block(390)) + " in " +
                    name_b);
  }
  if (a.has_tables() && b.has_tables())
    diff_tables(a.data.records, b.data.records, name_a, name_b, out);
  return out;
}

}  // namespace lampcom
