#pragma once
// Term dates from an iCalendar file (RFC 5545), read with libical, as
// calendar programs export them: every event is an entry, classified by its
// summary's words. An all-day event's DTEND is the day after it (unless the
// options say the file gives the last day); an event from midnight to
// midnight (Outlook writes its all-day events so, with
// X-MICROSOFT-CDO-ALLDAYEVENT) is whole days; a term given at times of day
// is the days it touches, a closure at a time of day cannot be told (a part
// of a day, or a clumsy all-day event?), other timed events are notes.
// Properties written empty (Google Calendar's LOCATION:) are passed over.
// An event that repeats (RRULE, RDATE, less EXDATE, as libical's recurrence
// iterator gives them) is an entry for each day it repeats on; a repeating
// note stays one note.

#include <string_view>

#include "terms/term_dates.h"

namespace lampcom {

TermDates read_term_calendar(std::string_view text, const TermReadOptions& options = {});

}  // namespace lampcom
