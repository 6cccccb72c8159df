#pragma once
// Where the help texts, the viewer T and the print scripts are found: the
// working directory first, then the directories the session was given.

#include <string>

#include "shell/session.h"

namespace lampcom {

// Where a help file is: its name when the working directory has it, else the
// path in the first of the session's text directories that has it, else the
// name as it is (the viewer then says it is missing).
std::string find_help_text(Session& s, const std::string& name);
// The same for T and the print scripts: "./" + name from the working
// directory, a path from the program directories, else the bare name, which
// is looked for on the PATH.
std::string find_help_program(Session& s, const std::string& name);

}  // namespace lampcom
