#include "process/command_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "process/child_process.h"
#include "platform/errors.h"
#include "platform/stop_signals.h"

namespace lampcom {
namespace {

// While the program waits, a Ctrl-C or Ctrl-\ at the keyboard is meant for
// the program that has the terminal (the viewer), not for this one: ignore
// them here as system(3) does, and put the old handling back afterwards.
class KeyboardSignalsIgnored {
 public:
  KeyboardSignalsIgnored() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &old_int_);
    ::sigaction(SIGQUIT, &ignore, &old_quit_);
  }
  ~KeyboardSignalsIgnored() {
    ::sigaction(SIGINT, &old_int_, nullptr);
    ::sigaction(SIGQUIT, &old_quit_, nullptr);
  }
  KeyboardSignalsIgnored(const KeyboardSignalsIgnored&) = delete;
  KeyboardSignalsIgnored& operator=(const KeyboardSignalsIgnored&) = delete;

 private:
  struct sigaction old_int_ {};
  struct sigaction old_quit_ {};
};

// The program runs as a process group of its own that has the terminal, as
// a shell runs a job: Ctrl-C and Ctrl-\ are its own, and when this program
// has to stop, the program and whatever it started can be ended together.
// Both sides set it, whichever runs first. The terminal comes back to this
// program's group afterwards; SIGTTOU is held off meanwhile, since a process
// group in the background may not take the terminal otherwise.
void give_terminal_to(pid_t group) {
  if (!::isatty(STDIN_FILENO)) return;
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &old);
  ::tcsetpgrp(STDIN_FILENO, group);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

// In the child, before exec: the signals this program ignores or blocks
// (SIGPIPE for the printer, SIGINT and SIGQUIT while it waits) must reach the
// new program as they would from a shell. Only async-signal-safe calls here.
void default_signals_for_child() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP}) ::sigaction(sig, &dfl, nullptr);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace

int PosixCommandRunner::run(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // The child reports a failed exec through this pipe; it closes on success.
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0)
    throw CommandError("cannot start " + program + ": " + std::strerror(errno));

  if (before_) before_();
  int exec_error = 0;
  ssize_t n = 0;
  int status = 0;
  {
    KeyboardSignalsIgnored keyboard_signals;
    const pid_t pid = ::fork();
    if (pid < 0) {
      const int err = errno;
      ::close(report[0]);
      ::close(report[1]);
      if (after_) after_();
      throw CommandError("cannot start " + program + ": " + std::strerror(err));
    }
    if (pid == 0) {
      ::close(report[0]);
      ::setpgid(0, 0);
      give_terminal_to(::getpid());
      default_signals_for_child();
      ::execvp(program.c_str(), argv.data());
      const int err = errno;
      (void)!::write(report[1], &err, sizeof err);
      ::_exit(127);
    }
    ::close(report[1]);
    ::setpgid(pid, pid);
    give_terminal_to(pid);
    do {
      n = ::read(report[0], &exec_error, sizeof exec_error);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);

    try {
      status = wait_for_child(pid);
    } catch (const StopRequested&) {
      // The program is being stopped: the child has been ended, and the
      // terminal is taken back so that it can be put back as it was found.
      give_terminal_to(::getpgrp());
      if (after_) after_();
      throw;
    }
    give_terminal_to(::getpgrp());
  }
  if (after_) after_();
  if (n == static_cast<ssize_t>(sizeof exec_error))
    throw CommandError("cannot start " + program + ": " + std::strerror(exec_error));
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace lampcom
