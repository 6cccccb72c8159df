#pragma once
// Control data for the view tests, built in memory as a load leaves it: the
// packed form is set and then decoded and unpacked. Dates are reckoned with
// the standard library so the data does not lean on the calendar under test.

#include <chrono>
#include <functional>
#include <string>

#include "shell/session.h"

namespace lampcom::testing {

using Day = std::chrono::year_month_day;

// 1 = Monday .. 7 = Sunday.
inline int iso_weekday(const Day& d) {
  return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{d}}.iso_encoding());
}
inline Day ymd(int y, int m, int d) {
  return Day{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
             std::chrono::day{static_cast<unsigned>(d)}};
}
inline bool between(const Day& d, const Day& from, const Day& to) {
  return from <= d && d <= to;
}

struct Changeover {
  std::uint8_t bst_month = 0x03, bst_day = 0x31, gmt_month = 0x10, gmt_day = 0x27;
};

// Twelve months from `start`, each day's switch table number given by
// `value`; the start date goes into bytes 32, 64 and 96.
inline void load_schedule(Session& s, const Day& start, const std::function<int(const Day&)>& value,
                          Changeover c = {}) {
  using namespace std::chrono;
  auto& d = s.data;
  d.schedule_block.fill(0);
  const sys_days first{start};
  const sys_days end{start + years{1}};
  for (sys_days day = first; day < end; day += days{1}) {
    const Day x{day};
    d.block(32 * (static_cast<int>(unsigned(x.month())) - 1) +
            static_cast<int>(unsigned(x.day()))) = static_cast<std::uint8_t>(value(x));
  }
  d.block(32) = static_cast<std::uint8_t>(unsigned(start.day()));
  d.block(64) = static_cast<std::uint8_t>(unsigned(start.month()));
  d.block(96) = static_cast<std::uint8_t>(static_cast<int>(start.year()) % 100);
  d.block(385) = c.bst_month;
  d.block(386) = c.bst_day;
  d.block(387) = c.gmt_month;
  d.block(388) = c.gmt_day;
  decode_switch_table_records(d);
  unpack_day_grid(d);
  s.state.entered_file_name = "SCHOOL.991";
  s.state.data_file_name = "SCHOOL.991  ";
}

// Table 1 on school days: Monday to Friday outside the holidays.
inline std::function<int(const Day&)> school_days(std::function<bool(const Day&)> holiday) {
  return [holiday](const Day& d) { return iso_weekday(d) <= 5 && !holiday(d) ? 1 : 0; };
}

// The school year of the examples: from Sunday 1 September 1991, closed from
// 20 December 1991 to 3 January 1992 and all of August 1992.
inline void load_school_year_91(Session& s) {
  load_schedule(s, ymd(1991, 9, 1), school_days([](const Day& d) {
                  return between(d, ymd(1991, 12, 20), ymd(1992, 1, 3)) ||
                         between(d, ymd(1992, 8, 1), ymd(1992, 8, 31));
                }));
}

// Switch tables with times that tell their place: table t, cycle c.
inline void set_switch_times(Session& s) {
  for (int t = 1; t <= 4; ++t)
    for (int c = 1; c <= 4; ++c) {
      s.data.switch_time(t, c, kOn) = "0" + std::to_string(t) + std::to_string(c) + "0";
      s.data.switch_time(t, c, kOff) = "1" + std::to_string(t) + std::to_string(c) + "5";
    }
}

}  // namespace lampcom::testing
