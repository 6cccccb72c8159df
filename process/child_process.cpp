#include "process/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "platform/descriptor.h"
#include "platform/stop_signals.h"

namespace lampcom {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How long a child asked to end (SIGTERM) is given before it is killed: lp
// and the viewer's pager end at once, so this only bounds one that does
// not, well inside the second the program has to stop in.
constexpr milliseconds kEndGrace{300};
// Without a pidfd (an old kernel) the child is looked at this often.
constexpr milliseconds kReapPoll{20};

// A descriptor that poll sees readable once the child has ended, or -1 on a
// kernel without pidfds. Through syscall: glibc 2.36's header does not
// declare pidfd_open for C++.
int pidfd_of(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
#else
  return -1;
#endif
}

bool reaped(pid_t pid, int& status) {
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno == EINTR) continue;
    // Gone already (collected elsewhere): nothing to wait for.
    if (r < 0) {
      status = 0;
      return true;
    }
    return false;
  }
}

// Asks the child to end, then makes sure it does, and collects it. Only
// plain waits here: the stop signal that brought the program here would end
// every wait that watches for it.
void end_child(pid_t pid) {
  int status = 0;
  if (reaped(pid, status)) return;
  // A child that leads a process group of its own (the viewer and the
  // programs it runs) is ended with all of it.
  const pid_t target = ::getpgid(pid) == pid ? -pid : pid;
  ::kill(target, SIGTERM);
  const auto deadline = Steady::now() + kEndGrace;
  while (Steady::now() < deadline) {
    if (reaped(pid, status)) return;
    ::usleep(static_cast<useconds_t>(std::chrono::microseconds(kReapPoll).count()));
  }
  ::kill(target, SIGKILL);
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

int wait_for_child(pid_t pid, const ChildWait& how) {
  const Descriptor child(pidfd_of(pid));
  const auto slow_at = Steady::now() + how.slow_after;
  bool slow_told = !how.on_slow;
  int output_fd = how.output_fd;
  // Read without blocking: a program the child started may hold the pipe
  // open after the child has gone.
  if (output_fd >= 0) ::fcntl(output_fd, F_SETFL, ::fcntl(output_fd, F_GETFL) | O_NONBLOCK);
  int status = 0;
  try {
    for (;;) {
      if (child.get() < 0 && reaped(pid, status)) break;
      pollfd fds[2] = {{child.get(), POLLIN, 0}, {output_fd, POLLIN, 0}};
      int wait_ms = child.get() < 0 ? static_cast<int>(kReapPoll.count()) : -1;
      if (!slow_told) {
        const auto left = std::chrono::ceil<milliseconds>(slow_at - Steady::now()).count();
        if (left <= 0) {
          slow_told = true;
          how.on_slow();
          continue;
        }
        if (wait_ms < 0 || left < wait_ms) wait_ms = static_cast<int>(left);
      }
      const int rc = poll_or_stop(fds, 2, wait_ms);
      if (rc < 0 && errno != EINTR) {
        // poll itself failed: wait the plain way.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        break;
      }
      if (output_fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
        char buf[256];
        const ssize_t n = ::read(output_fd, buf, sizeof buf);
        if (n > 0 && how.output && how.output->size() < how.keep)
          how.output->append(buf, static_cast<std::size_t>(n));
        // The child closed its end (or it broke): nothing more to read.
        if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) output_fd = -1;
      }
      if (child.get() >= 0 && (fds[0].revents & POLLIN) && reaped(pid, status)) {
        // What the child wrote just before it ended is still in the pipe.
        while (output_fd >= 0) {
          char buf[256];
          const ssize_t n = ::read(output_fd, buf, sizeof buf);
          if (n < 0 && errno == EINTR) continue;
          if (n <= 0) break;
          if (how.output && how.output->size() < how.keep)
            how.output->append(buf, static_cast<std::size_t>(n));
        }
        break;
      }
    }
  } catch (const StopRequested&) {
    end_child(pid);
    throw;
  }
  return status;
}

}  // namespace lampcom
