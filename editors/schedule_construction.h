#pragma once
// The 12 month schedule: the start date, the insertion method, and the
// FROM/TO periods filled into the day grid day by day.

#include <string>

#include "model/schedule_dates.h"
#include "shell/session.h"

namespace lampcom {

void schedule_construction(Session& s);
// Asks for the start date until one is confirmed. Returns true when the date
// setting was ended with F. The title line only for the schedule construction.
bool start_date_entry(Session& s, bool with_title);

// Every day from FROM to TO inclusive := the week profile value of its weekday.
void period_fill(Session& s, const std::string& from_text, const std::string& to_text);

}  // namespace lampcom
