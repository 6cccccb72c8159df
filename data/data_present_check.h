#pragma once
#include "shell/session.h"

namespace lampcom {

// The guard before an edit, view, print or send of the data in memory. Warns
// (and sets the no data flag) when the schedule or the changeover dates are
// empty; returns true when the data is present.
bool data_present_check(Session& s);

}  // namespace lampcom
