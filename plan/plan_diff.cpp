/*
 * Compares two decoded plans part by part and turns each difference into a line of text. The
 * schedule half is compared only when both plans have one, and so are the switch tables. Equality
 * is judged on the stored bytes; dates are decoded just to order and word the lines, so two
 * damaged values that differ are still reported. All lines go to one vector in a fixed order:
 * start date, days, changeover dates, bytes 389-390, table cycles.
 */
#include "plan/plan_diff.h"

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

// `byte` is the month byte of the pair and the day byte follows it, but damage is shown day first,
// like the dates.
std::string changeover_text(const ControlData& d, int byte) {
  const std::uint8_t m = d.block(byte), dd = d.block(byte + 1);
  if (changeover_is_empty(m, dd)) return "none";
  const auto md = changeover_month_day(m, dd);
  if (!md) return "bytes " + hex(dd) + " " + hex(m);
  if (const auto s = start_date(d))
    if (const auto date = changeover_date(*s, *md)) return date_text(*date);
  // Reached when there is no start date to give the year, or when the schedule's year lacks the
  // day, as with 29 February; the text then has no year.
  return std::to_string(md->day) + " " + month_abbreviation(md->month);
}

std::string value_pair(int va, const std::string& name_a, int vb, const std::string& name_b) {
  return "table " + std::to_string(va) + " in " + name_a + ", " + std::to_string(vb) + " in " +
         name_b;
}

// The days of the schedule in date order (from A's start date, else B's),
// days in a row with the same two values on one line; then the slots of days
// that the months do not have. Without any start date, the slots in calendar
// order, one line each.
void diff_days(const ControlData& a, const ControlData& b, const std::string& name_a,
               const std::string& name_b, std::vector<std::string>& out) {
  // One start date orders the days of both plans. If A starts in 2026 and B in 2027, a differing
  // 10 October is shown once, with A's year.
  std::optional<Date> start = start_date(a);
  if (!start) start = start_date(b);
  auto differs = [&](Slot s) { return slot_value(a, s) != slot_value(b, s); };
  auto line = [&](const std::string& when, Slot s) {
    out.push_back(when + ": " + value_pair(slot_value(a, s), name_a, slot_value(b, s), name_b));
  };
  if (start) {
    auto slot_of = [](sys_days d) {
      const Date date{d};
      return Slot{static_cast<int>(static_cast<unsigned>(date.month())),
                  static_cast<int>(static_cast<unsigned>(date.day()))};
    };
    const sys_days end{end_date(*start)};
    for (sys_days d{*start}; d < end; d += days{1}) {
      const Slot s = slot_of(d);
      if (!differs(s)) continue;
      sys_days last = d;
      // A run goes on only while both values stay those of its first day. With A at 1, 1, 1 and B
      // at 2, 2, 3 the third day gets a line of its own.
      while (last + days{1} < end) {
        const Slot next = slot_of(last + days{1});
        if (slot_value(a, next) != slot_value(a, s) || slot_value(b, next) != slot_value(b, s))
          break;
        last += days{1};
      }
      std::string when = date_text(Date{d});
      if (last != d) when += " - " + date_text(Date{last});
      line(when, s);
      d = last;
    }
  }
  // With a start date, slots that have a date were handled above, which leaves such as 31 April
  // and day 32; without one, all slots pass through here. Month 12 day 32 is byte 384, just short
  // of the changeover bytes.
  for (int m = 1; m <= 12; ++m)
    for (int dd = 1; dd <= 32; ++dd) {
      const Slot s{m, dd};
      if (is_start_date_slot(s) || (start && slot_date(*start, s)) || !differs(s)) continue;
      line("day " + std::to_string(dd) + " of " + month_name(m), s);
    }
}

void diff_tables(const SwitchRecords& a, const SwitchRecords& b, const std::string& name_a,
                 const std::string& name_b, std::vector<std::string>& out) {
  for (int t = 1; t <= kTables; ++t)
    for (int c = 1; c <= kCycles; ++c) {
      // A cycle is six bytes, so cycle 3 begins at offset 12. Comparing all six also finds a
      // difference in the seconds alone.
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
    if (da.block(32) != db.block(32) || da.block(64) != db.block(64) ||
        da.block(96) != db.block(96))
      out.push_back("start date " + start_text(da) + " in " + name_a + ", " + start_text(db) +
                    " in " + name_b);
    diff_days(da, db, name_a, name_b, out);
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
