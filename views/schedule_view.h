/*
 * Shows the schedule month by month, with an optional printed copy.
 */
#pragma once
#include "shell/session.h"

namespace lampcom {

void schedule_view(Session& s);

}  // namespace lampcom
