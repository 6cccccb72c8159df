#include "platform/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/cp437.h"
#include "platform/errors.h"

namespace lampcom {
namespace {

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

void FilePrinter::write_line(std::string_view line) {
  const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) throw PrinterError("the printer file " + path_ + " cannot be opened: " + std::strerror(errno));
  const bool ok = write_all(fd, cp437_to_utf8(line) + "\n");
  const int err = errno;
  ::close(fd);
  if (!ok) throw PrinterError("the printer file " + path_ + " cannot be written: " + std::strerror(err));
}

void CupsPrinter::write_line(std::string_view line) {
  job_ += cp437_to_utf8(line);
  job_ += '\n';
}

void CupsPrinter::end_report() {
  if (job_.empty()) return;
  std::string job;
  job.swap(job_);

  int input[2];
  int report[2];
  if (::pipe2(input, O_CLOEXEC) != 0) throw PrinterError("the printer cannot be reached");
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::close(input[0]);
    ::close(input[1]);
    throw PrinterError("the printer cannot be reached");
  }
  const pid_t pid = ::fork();
  if (pid < 0) {
    for (int fd : {input[0], input[1], report[0], report[1]}) ::close(fd);
    throw PrinterError("the printer cannot be reached");
  }
  if (pid == 0) {
    ::dup2(input[0], STDIN_FILENO);
    // lp's own chatter ("request id is ...") must not reach the screen.
    const int null = ::open("/dev/null", O_WRONLY);
    if (null >= 0) {
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    const char* argv[] = {lp_.c_str(), "-s", nullptr};
    ::execvp(lp_.c_str(), const_cast<char* const*>(argv));
    const int err = errno;
    (void)!::write(report[1], &err, sizeof err);
    ::_exit(127);
  }
  ::close(input[0]);
  ::close(report[1]);
  const bool sent = write_all(input[1], job);
  ::close(input[1]);
  int exec_error = 0;
  ssize_t n;
  do {
    n = ::read(report[0], &exec_error, sizeof exec_error);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (n == static_cast<ssize_t>(sizeof exec_error))
    throw PrinterError("the printer cannot be reached: " + lp_ + " is not installed");
  if (!sent || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw PrinterError("the printer did not take the report (is there a default printer?)");
}

}  // namespace lampcom
