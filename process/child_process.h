#pragma once
// Waiting for a program this one started (the viewer, lp), so that a stop
// signal is not held up by it.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>

namespace lampcom {

struct ChildWait {
  // A pipe from the child read to its end meanwhile (its complaints), so it
  // can never fill up; at most `keep` bytes of it go into `output`.
  int output_fd = -1;
  std::string* output = nullptr;
  std::size_t keep = 0;
  // Runs once when the child is still running after `slow_after`.
  std::chrono::milliseconds slow_after{0};
  std::function<void()> on_slow;
};

// Waits for the child to end and returns its status as waitpid gives it. A
// stop signal ends the child first (SIGTERM, and SIGKILL when it does not
// go), collects it and throws StopRequested.
int wait_for_child(pid_t pid, const ChildWait& how = {});

}  // namespace lampcom
