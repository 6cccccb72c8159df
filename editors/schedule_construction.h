#pragma once
#include "app/session.h"

namespace lampcom {

void schedule_construction(Session& s);
// Asks for the start date until one is confirmed. Returns true when the date
// setting was ended with F. The title line only for the schedule construction.
bool start_date_entry(Session& s, bool with_title);

}  // namespace lampcom
