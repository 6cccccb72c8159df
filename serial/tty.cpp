/*
 * Creates pseudo-terminal pairs and puts terminal lines into raw mode. A PseudoTerminal owns the
 * master descriptor and remembers the slave's path, which is opened afresh by each call that needs
 * it. make_raw reads a line's settings, passes them through raw_line_settings and applies the
 * result.
 */
#include "serial/tty.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace lampcom {
namespace {

[[noreturn]] void throw_errno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

PseudoTerminal::PseudoTerminal(bool nonblocking_master) {
  const int flags = O_RDWR | O_NOCTTY | O_CLOEXEC | (nonblocking_master ? O_NONBLOCK : 0);
  master_ = ::posix_openpt(flags);
  if (master_ < 0) throw_errno("no pseudo-terminal");
  char name[128];
  // The slave cannot be opened until it has been granted and unlocked.
  if (::grantpt(master_) != 0 || ::unlockpt(master_) != 0 ||
      ::ptsname_r(master_, name, sizeof name) != 0) {
    // Closing the master may change errno, which throw_errno reads for its message.
    const int error = errno;
    close_master();
    errno = error;
    throw_errno("no pseudo-terminal");
  }
  slave_path_ = name;
}

PseudoTerminal::~PseudoTerminal() {
  close_master();
}

int PseudoTerminal::open_slave() const {
  int fd;
  do {
    fd = ::open(slave_path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) throw_errno(slave_path_);
  return fd;
}

void PseudoTerminal::set_window_size(int rows, int cols) const {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ::ioctl(master_, TIOCSWINSZ, &ws);
}

bool PseudoTerminal::attach_slave_to_child() const noexcept {
  // A new session has no controlling terminal yet, which lets the slave become it. setsid fails
  // for a process group leader, which a child just forked is not.
  if (::setsid() < 0) return false;
  // Opened without O_NOCTTY by a session leader: its controlling terminal.
  const int slave = ::open(slave_path_.c_str(), O_RDWR);
  if (slave < 0) return false;
  if (::ioctl(slave, TIOCSCTTY, 0) != 0) return false;
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
    if (::dup2(slave, fd) < 0) return false;
  // If the slave itself landed on 0, 1 or 2, closing it would take away a standard stream.
  if (slave > STDERR_FILENO) ::close(slave);
  return true;
}

void PseudoTerminal::close_master() {
  if (master_ >= 0) ::close(master_);
  master_ = -1;
}

termios raw_line_settings(const termios& from, speed_t speed) {
  termios next = from;
  ::cfmakeraw(&next);
  next.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK | ISTRIP | IGNCR | ICRNL | INLCR);
  // Set after cfmakeraw, which clears this flag.
  next.c_iflag |= IGNBRK;
  next.c_oflag &= ~OPOST;
  // The size bits are cleared before CS8 is put in, or the old size would mix with it. Without
  // HUPCL the last close does not drop the modem lines.
  next.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | HUPCL);
  next.c_cflag |= CS8 | CREAD | CLOCAL;
  next.c_lflag &= ~(ICANON | ECHO | ECHOE | ECHONL | ISIG | IEXTEN);
  next.c_cc[VMIN] = 1;
  next.c_cc[VTIME] = 0;
  ::cfsetospeed(&next, speed);
  ::cfsetispeed(&next, speed);
  return next;
}

bool make_raw(int fd, speed_t speed) {
  termios now{};
  if (::tcgetattr(fd, &now) != 0) return false;
  const termios next = raw_line_settings(now, speed);
  int rc;
  do {
    // tcsetattr may report success when only some of the settings took, so a caller that needs
    // them all reads them back, as the serial port does.
    rc = ::tcsetattr(fd, TCSANOW, &next);
  } while (rc != 0 && errno == EINTR);
  return rc == 0;
}

}  // namespace lampcom
