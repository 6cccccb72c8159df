/*
 * Converts between DateTime's calendar fields and the one millisecond count that sleeps and pauses
 * advance, so carries over midnight, month or year fall out of the chrono calendar.
 */
#include "tests/fakes/fake_clock.h"

namespace lampcom::testing {

using namespace std::chrono;

void FakeClock::set(DateTime t) {
  const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                      std::chrono::day{static_cast<unsigned>(t.day)}};
  // The month must be 1 to 12 for a defined day; the time parts are plain durations, so hour 24
  // lands on 00:00 of the next day.
  now_ = time_point_cast<milliseconds>(day) + hours{t.hour} + minutes{t.minute} +
         seconds{t.second} + milliseconds{t.millisecond};
}

DateTime FakeClock::now() {
  // Rounds down, not toward zero, which keeps the time of day non-negative before 1970: -1 ms
  // gives 31 December 1969, 23:59:59.999.
  const sys_days day = floor<days>(now_);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> tod{now_ - day};
  DateTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(tod.hours().count());
  t.minute = static_cast<int>(tod.minutes().count());
  t.second = static_cast<int>(tod.seconds().count());
  t.millisecond = static_cast<int>(tod.subseconds().count());
  // The fields count as UTC with no zone offset; set() ignores the utc_ms it is given.
  t.utc_ms = now_.time_since_epoch().count();
  return t;
}

}  // namespace lampcom::testing
