#pragma once
// An iCalendar DTEND is the day after an all-day event; some programs write
// the last day. Their signs, each a doubt of the year that advises
// --dtend-inclusive: a DTEND the same as the DTSTART, spans that end a day
// short of the week's end, a Thursday end before a Friday nothing closes.

#include <chrono>
#include <vector>

#include "plan/bank_holidays.h"
#include "terms/term_dates.h"
#include "terms/term_year.h"

namespace lampcom {

void doubt_dtend(const TermDates& dates, const std::vector<const TermEntry*>& inside, Nation nation,
                 std::chrono::sys_days first, std::chrono::sys_days end, TermYear& y);

}  // namespace lampcom
