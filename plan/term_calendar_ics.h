#pragma once
// Term dates from an iCalendar file (RFC 5545), read with libical.

#include <string_view>

#include "plan/term_dates.h"

namespace lampcom {

// All-day events whose summary names a term are open spans; those that name
// a holiday, a half term, an INSET or training day or a closure are closed
// spans (the words: kSummaryWords in the source). DTEND of an all-day event
// is the day after it. Other events are listed as ignored; a term or closure
// given at a time of day, not as whole days, is an error.
TermDates read_term_calendar(std::string_view text);

}  // namespace lampcom
