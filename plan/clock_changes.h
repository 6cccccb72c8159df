#pragma once
// The days the clocks change in a time zone, from the system's time zone
// database (/usr/share/zoneinfo). GCC 12's library has no std::chrono zones,
// so the zone file is read by the C library: a child process sets TZ to the
// file and asks localtime_r, and the parent's own TZ is never touched.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace lampcom {

struct ClockChange {
  std::chrono::year_month_day day;  // the local day of the change
  bool forward;                     // the clocks go forward (summer time begins)
};

// Why `zone` is not a zone of the database ("Europe/London" is one), or
// nothing. Names that lead out of the database or are not zone files are
// refused.
std::optional<std::string> zone_problem(const std::string& zone);

// The changes of the years first_year..last_year, in order. Throws
// std::runtime_error (with the reason) for a zone that zone_problem refuses or
// when the child cannot be run.
std::vector<ClockChange> clock_changes(const std::string& zone, int first_year, int last_year);

}  // namespace lampcom
