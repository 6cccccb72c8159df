#pragma once
#include "shell/session.h"

namespace lampcom {

void from_to_extraction(Session& s);
// The start date recovery: a new start date with new periods and changeover
// dates, then the extraction again; or a restart.
void start_date_recovery(Session& s);

}  // namespace lampcom
