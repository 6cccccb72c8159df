#pragma once
// Runs a program of the test (the real lampcom, poppler's tools) without a
// shell and without a terminal (standard input from /dev/null) and collects
// its standard output and standard error. Both are read as they come, so a
// program that fills one pipe while the other is still open cannot stall.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace lampcom::testing {

struct ProgramResult {
  int status = -1;         // exit status; -1 when it could not be started
  bool timed_out = false;  // killed after the time given
  std::string out;
  std::string err;
};

// `program` is looked for on the PATH unless it names a path; it runs in
// `directory` when one is given, else in the current directory. A program
// that has not ended after `timeout` (one that waits for ever) is killed and
// reported as timed out.
ProgramResult run_program(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& directory = {},
                          std::chrono::milliseconds timeout = std::chrono::seconds(60));
// Whether a program is on the PATH.
bool have_program(const std::string& program);

}  // namespace lampcom::testing
