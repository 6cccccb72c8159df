#pragma once
// Small helpers for the help tests on a pseudo-terminal: a script that runs
// a command line (the pty starts programs without arguments) and a PATH of
// chosen tools only.

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {

// Writes an executable script `name` in `dir` that execs the command line.
std::string command_script(const TempDir& dir, const std::string& name,
                           const std::string& command_line);

// Fills `dir` with links to the named tools of the system, for a PATH that
// holds only them. Returns false when a tool is not installed.
bool link_tools(const std::filesystem::path& dir, std::initializer_list<const char*> tools);

// The body of a file with `count` numbered lines "line 01" ...
std::string numbered_lines(int count);

}  // namespace lampcom::testing
