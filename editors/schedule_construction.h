#pragma once
// The 12 month schedule: the start date, the insertion method, and the
// FROM/TO periods filled into the day grid day by day.

#include <string>

#include "shell/session.h"

namespace lampcom {

void schedule_construction(Session& s);
// Asks for the start date until one is confirmed. Returns true when the date
// setting was ended with F. The title line only for the schedule construction.
bool start_date_entry(Session& s, bool with_title);

// A start date exists when the number its text begins with (the day) is not 0.
bool has_start_date(const std::string& start_date_text);
// The first day after the schedule: the start day and month of the next year.
std::string end_date_text(const std::string& start_date_text);
// A period is valid when FROM <= TO and both lie from the start date up to the
// day before the end date.
bool date_range_check(const std::string& from_text, const std::string& to_text,
                      const std::string& start_text, const std::string& end_text);
// Every day from FROM to TO inclusive := the week profile value of its weekday.
void period_fill(Session& s, const std::string& from_text, const std::string& to_text);

}  // namespace lampcom
