#pragma once
// The dates that bound a schedule: its start, the day after its twelve
// months, and the test that a FROM/TO period lies inside them.

#include <string>

namespace lampcom {

// A start date exists when the number its text begins with (the day) is not 0.
bool has_start_date(const std::string& start_date_text);
// The first day after the schedule: the start day and month of the next year.
std::string end_date_text(const std::string& start_date_text);
// A period is valid when FROM <= TO and both lie from the start date up to the
// day before the end date.
bool date_range_check(const std::string& from_text, const std::string& to_text,
                      const std::string& start_text, const std::string& end_text);

}  // namespace lampcom
