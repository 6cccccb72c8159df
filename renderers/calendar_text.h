#pragma once
// The calendar as 80-column text for the line printer: a line of weekdays
// and a line of switch tables per month, under a ruler of day numbers.

#include <string>
#include <vector>

#include "plan/calendar_year.h"

namespace lampcom {

inline constexpr std::size_t kCalendarTextWidth = 80;

// The lines, none longer than 80 characters.
std::vector<std::string> calendar_text(const CalendarYear& cal);

}  // namespace lampcom
