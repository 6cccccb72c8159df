#pragma once
// Ways out of the program's normal flow that are not faults. They do not
// derive from std::exception, so no fault handler can swallow them.

namespace lampcom {

// Q or q at a key prompt: the program ends at once, nothing saved.
struct QuitProgram {};
// The re-initialisation in its restart form: back to the welcome screen with
// empty data.
struct RestartProgram {};
// SIGTERM or SIGHUP: the terminal is restored and the program ends.
struct TerminateProgram {
  int signal;
};

}  // namespace lampcom
