#pragma once
// Runs a program of the test (the real lampcom, poppler's tools) without a
// shell and without a terminal (standard input from /dev/null) and collects
// its standard output and standard error. Both are read as they come, so a
// program that fills one pipe while the other is still open cannot stall.

#include <filesystem>
#include <string>
#include <vector>

namespace lampcom::testing {

struct ProgramResult {
  int status = -1;  // exit status; -1 when it could not be started
  std::string out;
  std::string err;
};

// `program` is looked for on the PATH unless it names a path; it runs in
// `directory` when one is given, else in the current directory.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& directory = {});
// Whether a program is on the PATH.
bool have_program(const std::string& program);

}  // namespace lampcom::testing
