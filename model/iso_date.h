#pragma once
// The one reader of dates written yyyy-mm-dd: the commands' options, the
// holiday lists, the register's days.

#include <chrono>
#include <optional>
#include <string_view>

namespace lampcom {

// Exactly ten characters, a day the calendar has (2026-02-31 is none);
// nothing otherwise. A text that goes on after the date ("2026-09-03 08:15")
// is read by giving its first ten characters.
std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text);

}  // namespace lampcom
