#pragma once
// Help: the help menu before the main menu and the help text before each of
// sub-menus 1 to 5, while the help switch is on. The texts are files shown by
// the viewer T; HELP.MEN is shown by the program itself.

#include <string>

#include "shell/help_files.h"
#include "shell/session.h"

namespace lampcom {

void help_menu(Session& s);
// Help number n is 4 to 8 for sub-menus 1 to 5.
void sub_menu_help(Session& s, int n);

}  // namespace lampcom
