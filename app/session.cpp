/*
 * Holds the platform's devices for the program and supplies its date and time, which is the
 * platform clock moved by clock_offset_days.
 */
#include "app/session.h"

#include <chrono>

namespace lampcom {

Session::Session(Platform p) : platform(p), printer(p.printer) {}

DateTime Session::now() {
  DateTime t = platform.clock.now();
  if (clock_offset_days != 0) {
    using namespace std::chrono;
    // Counting in days carries the shift across month ends and leap years; the time of day is
    // untouched.
    const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                        std::chrono::day{static_cast<unsigned>(t.day)}};
    const year_month_day shifted{day + days{clock_offset_days}};
    t.year = static_cast<int>(shifted.year());
    t.month = static_cast<int>(static_cast<unsigned>(shifted.month()));
    t.day = static_cast<int>(static_cast<unsigned>(shifted.day()));
  }
  return t;
}

}  // namespace lampcom
