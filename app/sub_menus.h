#pragma once
// Sub-menus 1 to 5, which route to the operations of the other subsystems,
// and the chain that builds a completely new control data file.

#include "shell/session.h"

namespace lampcom {

// Opens sub-menu 1 to 6 and returns when the user leaves it.
void open_sub_menu(Session& s, int number);
void construct_new_file(Session& s);
// Option 5 of sub-menu 5.
void suggestions_notice(Session& s);
// Option 4 of sub-menu 4.
void list_pc_files(Session& s);

}  // namespace lampcom
