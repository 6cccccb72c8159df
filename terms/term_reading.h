#pragma once
// A term-dates file of either kind: the table or the iCalendar file, told
// apart by the text itself (an iCalendar file begins with BEGIN:VCALENDAR).
// In the library that links libical.

#include <string_view>

#include "terms/term_dates.h"

namespace lampcom {

TermDates read_term_dates(std::string_view text, const TermReadOptions& options = {});

}  // namespace lampcom
