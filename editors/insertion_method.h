#pragma once
#include "shell/session.h"

namespace lampcom {

// Asks how switch table numbers go into the days of a period: one number for
// Monday to Friday, or a number for each day of the week. Sets the week
// profile and the insertion method.
void insertion_method_choice(Session& s);

}  // namespace lampcom
