/*
 * Reads the local time, waits through sleep_or_stop so that a stop signal ends any delay, and
 * parses the scales that shorten fixed pauses. test_pause_scales fills a PauseScales from
 * looked-up text; pause multiplies by its kind's entry, while sleep ignores the scales.
 */
#include "platform/system_clock.h"

#include <time.h>

#include <charconv>
#include <cstring>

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
  // Built from the same reading as the local fields, so both agree: 5 s and 250999999 ns give
  // 5250.
  t.utc_ms = static_cast<std::int64_t>(ts.tv_sec) * 1000 + t.millisecond;
  return t;
}

void SystemClock::sleep(std::chrono::milliseconds duration) {
  sleep_or_stop(duration);
}

void SystemClock::pause(std::chrono::milliseconds duration, timing::PauseKind kind) {
  const double scale = scales_[kind];
  if (scale >= 1.0) return sleep(duration);
  // The product is cut to whole milliseconds: 55 ms at 0.5 waits 27 ms.
  sleep_or_stop(std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::duration<double, std::milli>(duration) * scale));
}

bool PauseScales::all_real() const {
  for (double scale : of)
    if (scale < 1.0) return false;
  return true;
}

std::optional<double> test_pause_scale(const char* value) {
  if (value == nullptr) return 1.0;
  const char* end = value + std::strlen(value);
  double scale = -1;
  // An empty value is an error here, so a variable set to nothing is refused, while an unset one
  // means 1.
  const auto [last, error] = std::from_chars(value, end, scale, std::chars_format::fixed);
  // Only a plain decimal number: no sign, exponent, blank, "nan" or "inf".
  if (error != std::errc() || last != end || *value == '-' || !(scale >= 0 && scale <= 1))
    return std::nullopt;
  return scale;
}

TestPauseScales test_pause_scales(const std::function<const char*(const char*)>& value_of) {
  TestPauseScales out;
  const std::optional<double> shared = test_pause_scale(value_of(timing::kTestPauseScaleVariable));
  if (!shared) {
    out.refused = timing::kTestPauseScaleVariable;
    return out;
  }
  for (std::size_t kind = 0; kind < timing::kPauseKinds; ++kind) {
    const char* variable = timing::kTestPauseScaleKindVariables[kind];
    const char* value = value_of(variable);
    const std::optional<double> own = test_pause_scale(value);
    if (!own) {
      out.refused = variable;
      return out;
    }
    // An unset variable also parses as 1, so the pointer decides: with 0.5 shared, taking *own
    // would bring back the full pause.
    out.scales.of[kind] = value != nullptr ? *own : *shared;
  }
  return out;
}

}  // namespace lampcom
