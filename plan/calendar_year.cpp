/*
 * Lays a plan out as twelve calendar months for drawing. The texts at the head are filled first,
 * then each day gets its table, weekend, holiday and clock marks from the plan and from
 * closed_days. Nothing is built without a schedule and a readable start date.
 */
#include "plan/calendar_year.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// `byte` holds the month and the byte after it the day.
std::optional<Date> stored_changeover(const ControlData& d, const Date& start, int byte) {
  const auto md = changeover_month_day(d.block(byte), d.block(byte + 1));
  if (!md) return std::nullopt;
  return changeover_date(start, *md);
}

}  // namespace

std::optional<CalendarYear> calendar_year(const Plan& plan, const std::string& file_name,
                                          const CheckOptions& options,
                                          std::vector<std::string> findings, const Date& today) {
  if (!plan.has_schedule()) return std::nullopt;
  const ControlData& d = plan.data;
  const auto start = start_date(d);
  if (!start) return std::nullopt;

  CalendarYear cal;
  cal.file_name = file_name;
  cal.start = *start;
  cal.printed = weekday_date_text(today);
  cal.findings = std::move(findings);
  const auto bst = stored_changeover(d, *start, 385);
  const auto gmt = stored_changeover(d, *start, 387);
  cal.bst_text = bst ? weekday_date_text(*bst) : "none";
  cal.gmt_text = gmt ? weekday_date_text(*gmt) : "none";
  for (int t = 1; t <= kTables; ++t)
    cal.table_times[t - 1] = plan.has_tables() ? switch_times_text(d.records[t - 1]) : "";

  const auto closed = closed_days(static_cast<int>(start->year()), options);
  const sys_days first{*start}, end{end_date(*start)};
  year_month ym{start->year(), start->month()};
  for (auto& month : cal.months) {
    month.month = static_cast<int>(static_cast<unsigned>(ym.month()));
    month.year = static_cast<int>(ym.year());
    // Spelled out in full because the variable's own name hides the constant from here on.
    const auto last = static_cast<unsigned>((ym / std::chrono::last).day());
    for (unsigned dd = 1; dd <= last; ++dd) {
      CalendarDay day;
      day.date = ym / dd;
      const sys_days s{day.date};
      day.in_schedule = s >= first && s < end;
      // Slots have a month and day but no year, so a day before the start would show the value of
      // the same day a year later; it gets 0 instead.
      day.table = day.in_schedule ? slot_value(d, Slot{month.month, static_cast<int>(dd)}) : 0;
      const weekday w{s};
      day.weekend = w == Saturday || w == Sunday;
      if (const auto h = closed.find(s); h != closed.end()) {
        day.holiday = true;
        day.holiday_name = h->second.name;
      }
      if (bst && s == sys_days{*bst}) day.clock = ClockMark::kBst;
      if (gmt && s == sys_days{*gmt}) day.clock = ClockMark::kGmt;
      month.days.push_back(day);
    }
    // December is followed by January of the next year.
    ym += months{1};
  }
  return cal;
}

}  // namespace lampcom
