#pragma once
// The error recovery: at most one recovery is current; a fault ends the work
// in progress and the current recovery shows its message and decides where
// the program goes on.

#include "platform/errors.h"
#include "shell/recovery.h"
#include "shell/session.h"

namespace lampcom {

// Runs the current recovery for a fault that reached the main menu loop: its
// message, then the place where it continues. With no recovery current the
// fault is reported and the main menu comes back with the data unchanged.
void handle_fault(Session& s, const Fault& fault);

// The message of a fault that no recovery handles; the data stays as it is.
void report_unhandled_fault(Session& s, const Fault& fault);

// The message steps of recoveries that the screens they belong to also run.
void serial_link_recovery_message(Session& s, const Fault& fault);
void unexpected_error_recovery(Session& s);  // message, then restart
void psion_file_recovery_message(Session& s, const Fault& fault);

}  // namespace lampcom
