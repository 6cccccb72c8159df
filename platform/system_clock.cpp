#include "platform/system_clock.h"

#include <time.h>

#include "platform/stop_signals.h"

namespace lampcom {

DateTime SystemClock::now() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  DateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec;
  t.millisecond = static_cast<int>(ts.tv_nsec / 1000000);
  return t;
}

void SystemClock::sleep(std::chrono::milliseconds duration) {
  sleep_or_stop(duration);
}

}  // namespace lampcom
