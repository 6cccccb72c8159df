#pragma once
// Help: the help menu before the main menu and the help text before each of
// sub-menus 1 to 5, while the help switch is on. The texts are files shown by
// the viewer T; HELP.MEN is shown by the program itself.

#include <string>

#include "app/session.h"

namespace lampcom {

void help_menu(Session& s);
// Help number n is 4 to 8 for sub-menus 1 to 5.
void sub_menu_help(Session& s, int n);

// Where a help file is: its name when the working directory has it, else the
// path in the first of the session's text directories that has it, else the
// name as it is (the viewer then says it is missing).
std::string find_help_text(Session& s, const std::string& name);
// The same for T and the print scripts: "./" + name from the working
// directory, a path from the program directories, else the bare name, which
// is looked for on the PATH.
std::string find_help_program(Session& s, const std::string& name);

}  // namespace lampcom
