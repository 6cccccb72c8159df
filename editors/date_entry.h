#pragma once
// The cursor-key entries of dates and times, with their box. The working
// date numbers live in the editor state and persist between uses; the
// working date and time texts are shared state.

#include <string>

#include "shell/session.h"

namespace lampcom {

enum class DateOutcome { kAccepted, kChange, kFinish };

// working day, month and year := characters 1-2, 4-5 and 7-8 of the working
// date text.
void parse_working_date(Session& s);
// working date text := the working date numbers as dd:mm:yy.
void format_working_date(Session& s);
// Looks up (and keeps) the length of the working month in the working year.
int month_length_lookup(Session& s);
int weekday_computation(Session& s);

// From the working date text; interactive or parse-only (which only parses
// and rewrites the text, and waits for no key).
DateOutcome date_entry(Session& s, bool interactive);
// Returns the key that ended it (RETURN, SPACE, E, e, F or f); the working
// time text holds the time shown.
std::string time_entry(Session& s);

// What one cursor key does to the working date; false for any other key.
bool move_working_date(Session& s, const std::string& key);

}  // namespace lampcom
