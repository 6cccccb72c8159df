#pragma once
// The six operations of the BEACONEER link menu (sub-menu 3). A break in the
// link ends any of them as a SerialError, for the serial link recovery.

#include "shell/session.h"

namespace lampcom {

// Option 1: the unit number and clock, against the PC's.
void unit_clock_read(Session& s);
// Option 2: the unit's clock set from the PC's.
void unit_clock_reset(Session& s);
// Option 3: the unit's data read back, both checksums shown.
void unit_check(Session& s);
// Option 4: the data in memory sent, then checked.
void unit_send_and_check(Session& s);
// Option 5: the unit's data into memory; all of it or, on a break, nothing.
void unit_get(Session& s);
// Option 6: clock reset, clock read, send, check, with the print option.
void unit_send_and_check_everything(Session& s);

}  // namespace lampcom
