#pragma once
// The spine: start-up, re-initialisation, the welcome screen and the main
// menu loop.

#include "shell/recovery.h"
#include "shell/session.h"

namespace lampcom {

// Runs the program until Q ends it. Returns normally then, with the screen
// cleared in white on black. TerminateProgram passes through.
void run_program(Session& s);

// The re-initialisation's common steps and its two forms.
void reinitialise(Session& s);
// Empties the data in memory and returns to the caller (sub-menu 1 option 1).
void clear_all_data(Session& s);

// The welcome screen and the main menu, as `restart` continues them.
void welcome_screen(Session& s);
void main_menu_loop(Session& s);

}  // namespace lampcom
