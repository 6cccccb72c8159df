#pragma once
// The cursor-key entries of dates and times, with their box.

#include <string>

#include "app/session.h"

namespace lampcom {

enum class DateOutcome { kAccepted, kChange, kFinish };

void parse_working_date(Session& s);
void format_working_date(Session& s);
int month_length_lookup(Session& s);
int weekday_computation(Session& s);

// From the working date text; interactive or parse-only.
DateOutcome date_entry(Session& s, bool interactive);
// Returns the key that ended it (RETURN, SPACE, E, e, F or f); the working
// time text holds the time shown.
std::string time_entry(Session& s);

}  // namespace lampcom
