/*
 * Runs a program as a child and keeps the first line it prints to a pipe as the device name; stop,
 * which the destructor also calls, signals the child and reaps it.
 */
#include "tests/e2e/simulator_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace lampcom::testing {

SimulatorProcess::SimulatorProcess(const std::string& binary,
                                   const std::vector<std::string>& options, bool quiet,
                                   std::chrono::milliseconds start_limit) {
  int out[2];
  if (::pipe(out) != 0) throw std::runtime_error("no pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("no fork");
  if (pid_ == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    if (quiet) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, STDERR_FILENO);
    }
    ::close(out[0]);
    ::close(out[1]);
    std::vector<std::string> args{binary};
    args.insert(args.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  // The first line is the device.
  std::string line;
  // The parent's write end is closed by now, so a failed execv gives end of file here rather than
  // a wait until the limit.
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(start_limit.count())) <= 0) break;
    char c;
    if (::read(out[0], &c, 1) != 1 || c == '\n') break;
    line += c;
  }
  ::close(out[0]);
  if (line.empty()) {
    // No destructor runs after a throw from here, so the child is reaped first.
    stop(SIGKILL);
    throw std::runtime_error(binary + " did not start");
  }
  device_ = line;
}

SimulatorProcess::~SimulatorProcess() {
  stop();
}

int SimulatorProcess::stop(int signal) {
  if (pid_ <= 0) return -1;
  ::kill(pid_, signal);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  // Makes a later stop, such as the destructor's, return -1 at once.
  pid_ = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace lampcom::testing
