/*
 * Shows the switch tables' times, with an optional printed copy.
 */
#pragma once
#include "shell/session.h"

namespace lampcom {

void switch_table_view(Session& s);

}  // namespace lampcom
