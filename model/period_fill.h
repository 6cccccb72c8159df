#pragma once
// The period fill of the schedule construction, free of the screen: every
// day of a FROM/TO period gets the week profile's table for its weekday. The
// menus and `lampcom terms` fill the day grid with this one routine.

#include <array>
#include <string>

#include "model/control_data.h"

namespace lampcom {

// Monday .. Sunday: the switch table number of each day of the week.
using WeekProfile = std::array<int, 7>;

// Every day from FROM to TO inclusive (dd:mm:yy texts) := the profile value of
// its weekday. Days outside the period keep what they had.
void period_fill(ControlData& d, const WeekProfile& profile, const std::string& from_text,
                 const std::string& to_text);

}  // namespace lampcom
