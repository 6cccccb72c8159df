#pragma once
#include "shell/session.h"

namespace lampcom {

// The schedule construction and then the BST/GMT routine as parts of a larger
// build (a new file, a new partial schedule, a new start date): neither checks
// for data in memory. The schedule construction lowers the complete build
// flag once it has its start date, so it is raised again before the BST/GMT
// routine; it is 0 afterwards.
void build_schedule_and_changeover_dates(Session& s);

}  // namespace lampcom
