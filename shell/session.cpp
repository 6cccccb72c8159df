/*
 * Puts the session's devices behind their presenting wrappers and gives the program its date and
 * time. Calls through platform reach the wrappers, while screen, display and disc are passed on as
 * given.
 */
#include "shell/session.h"

#include <chrono>

namespace lampcom {

Session::Presenting::Presenting(const Platform& p)
    : keyboard(p.display, p.keyboard),
      clock(p.display, p.clock),
      speaker(p.display, p.speaker),
      printer(p.display, p.printer),
      serial(p.display, p.serial),
      commands(p.display, p.commands) {}

// presenting_ is declared before platform, and platform before printer, so each exists when the
// next one refers to it.
Session::Session(Platform p)
    : presenting_(p),
      platform{p.screen,
               p.display,
               presenting_.keyboard,
               presenting_.clock,
               presenting_.speaker,
               presenting_.printer,
               presenting_.serial,
               presenting_.commands,
               p.disc},
      printer(platform.printer) {}

DateTime Session::now() {
  DateTime t = platform.clock.now();
  if (clock_offset_days != 0) {
    using namespace std::chrono;
    // Counting in whole days carries over month and year ends: 31 December plus 1 gives 1 January.
    // The time of day stays.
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
