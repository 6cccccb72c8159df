#include "printer/printer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/descriptor.h"
#include "platform/errors.h"
#include "platform/stop_signals.h"
#include "process/child_process.h"
#include "text/cp437.h"

extern char** environ;

namespace lampcom {
namespace {

// lp's complaint is kept for the message; more than a line or two is noise.
constexpr std::size_t kMaxComplaint = 512;
// lp normally hands a job to the spooler at once; one that takes longer than
// this (a busy or remote CUPS server) is shown as printing.
constexpr std::chrono::milliseconds kSlowJob{1000};

std::string first_line(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

void FilePrinter::write_line(std::string_view line) {
  const Descriptor fd(::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (fd.get() < 0)
    throw PrinterError("the printer file " + path_ + " cannot be opened: " + std::strerror(errno));
  if (const int error = write_all(fd.get(), cp437_to_utf8(line) + "\n"))
    throw PrinterError("the printer file " + path_ + " cannot be written: " + std::strerror(error));
}

void CupsPrinter::write_line(std::string_view line) {
  job_ += cp437_to_utf8(line);
  job_ += '\n';
}

void CupsPrinter::end_slow_note() {
  if (!slow_told_) return;
  slow_told_ = false;
  slow_job_note_(false);
}

void CupsPrinter::end_report() {
  if (job_.empty()) return;
  std::string job;
  job.swap(job_);
  // A program being stopped starts no job.
  throw_if_stopped();

  // The job waits in memory as lp's standard input: lp may refuse it without
  // reading a byte, and nothing then blocks or breaks a pipe.
  const Descriptor input(::memfd_create("lampcom-report", MFD_CLOEXEC));
  const int error = input.valid() ? write_all(input.get(), job) : errno;
  if (error != 0 || ::lseek(input.get(), 0, SEEK_SET) != 0)
    throw PrinterError(std::string("the report cannot be prepared: ") +
                       std::strerror(error != 0 ? error : errno));
  int pipe_fds[2];
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0)
    throw PrinterError(std::string("lp cannot be started: ") + std::strerror(errno));
  Descriptor complaint(pipe_fds[0]);
  Descriptor complaint_end(pipe_fds[1]);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.get(), STDIN_FILENO);
  // lp's own chatter ("request id is ...") must not reach the screen.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, complaint_end.get(), STDERR_FILENO);
  // 12 characters to the inch keep the 80 columns on one line of A4 or
  // Letter, inside half-inch margins (in points) that every printer manages.
  const char* argv[] = {lp_.c_str(), "-s",
                        "-t",        "LAMPCOM",
                        "-o",        "cpi=12",
                        "-o",        "page-left=36",
                        "-o",        "page-right=36",
                        "-o",        "page-top=36",
                        "-o",        "page-bottom=36",
                        nullptr};
  pid_t pid = 0;
  const int spawn_error =
      ::posix_spawnp(&pid, lp_.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  complaint_end.reset();
  if (spawn_error == ENOENT) throw PrinterError(lp_ + " is not installed, so nothing was printed");
  if (spawn_error != 0)
    throw PrinterError(lp_ + " cannot be started: " + std::strerror(spawn_error));

  std::string complaint_text;
  ChildWait how;
  how.output_fd = complaint.get();
  how.output = &complaint_text;
  how.keep = kMaxComplaint;
  if (slow_job_note_) {
    how.slow_after = kSlowJob;
    how.on_slow = [this] {
      slow_told_ = true;
      slow_job_note_(true);
    };
  }
  slow_told_ = false;
  int status = 0;
  try {
    status = wait_for_child(pid, how);
  } catch (const StopRequested&) {
    end_slow_note();
    throw;
  }
  end_slow_note();
  const std::string said = first_line(complaint_text);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw PrinterError(said.empty() ? "the printer did not take the report" : said);
}

}  // namespace lampcom
