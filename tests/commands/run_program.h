#pragma once
// Runs a program of the test (the real lampcom, poppler's tools) without a
// shell and collects its standard output.

#include <string>
#include <vector>

namespace lampcom::testing {

struct ProgramResult {
  int status = -1;  // exit status; -1 when it could not be started
  std::string out;
  std::string err;
};

ProgramResult run_program(const std::string& program, const std::vector<std::string>& args);
// Whether a program is on the PATH.
bool have_program(const std::string& program);

}  // namespace lampcom::testing
