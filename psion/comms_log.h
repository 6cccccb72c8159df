#pragma once
// Option 5 of sub-menu 4: the Psion's comms log (its record of site visits)
// fetched into a LOG file named after the PC's date and time; and the log
// viewer of main menu option 6, which lists the LOG files and views or
// prints one.

#include "shell/session.h"

namespace lampcom {

void fetch_comms_log(Session& s);
void log_viewer(Session& s);

}  // namespace lampcom
