#include "serial/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/errors.h"
#include "platform/stop_signals.h"
#include "serial/tty.h"

namespace lampcom {
namespace {

using Steady = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr speed_t kSpeed = B4800;
// How often a drain looks at the output queue.
constexpr milliseconds kDrainPoll{2};

constexpr const char* kInUse = "in use by another program";

int remaining_ms(Steady::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Steady::now()).count();
  // Rounded up so a wait never ends before its deadline.
  return left <= 0 ? 0 : static_cast<int>(std::min<long long>(left + 1, 1 << 30));
}

// A modem-control request that the device cannot do (a pseudo-terminal has no
// DTR or RTS) is not a fault.
bool no_modem_lines(int error) {
  return error == ENOTTY || error == EINVAL || error == ENOSYS;
}

// /dev/tty, which stands for whatever terminal the process has.
constexpr unsigned kTtyMajor = 5, kTtyMinor = 0;

// Whether the open device is the terminal the program runs on: /dev/tty, or
// the device of standard input, output or error (the menus' own terminal,
// by whichever of its names).
bool is_this_terminal(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  if (major(st.st_rdev) == kTtyMajor && minor(st.st_rdev) == kTtyMinor) return true;
  for (int own : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    struct stat o {};
    if (::fstat(own, &o) == 0 && S_ISCHR(o.st_mode) && o.st_rdev == st.st_rdev) return true;
  }
  return false;
}

}  // namespace

std::vector<std::string> PosixSerialPort::ports_on_this_machine() {
  // USB adapters and modems as the kernel names them, and the board's own
  // ports that have a UART behind them (the kernel lists 32 ttyS names
  // whether or not; an empty one's type is 0).
  std::vector<std::string> found;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev", ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with("ttyUSB") || name.starts_with("ttyACM")) {
      found.push_back(e.path().string());
    } else if (name.starts_with("ttyS")) {
      std::ifstream type("/sys/class/tty/" + name + "/type");
      int t = 0;
      if (type >> t && t != 0) found.push_back(e.path().string());
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

PosixSerialPort::~PosixSerialPort() {
  close();
}

void PosixSerialPort::fail(const std::string& reason) const {
  throw SerialError(device_ + ": " + reason);
}

void PosixSerialPort::fail_errno(int error) const {
  if (error == EBUSY) fail(kInUse);
  fail(std::strerror(error));
}

// A USB adapter pulled out mid-transfer answers EIO, ENXIO or ENODEV.
void PosixSerialPort::fail_transfer(int error) const {
  if (error == EIO || error == ENXIO || error == ENODEV)
    fail(std::string("the device has gone away (") + std::strerror(error) + ")");
  fail_errno(error);
}

void PosixSerialPort::open() {
  // A port left open by a broken operation is closed first.
  close();
  // Non-blocking: no modem line can hold up the open, and every later wait
  // has a deadline of its own.
  int fd;
  do {
    fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) fail_errno(errno);
  // The program's own terminal set to 4800 bit/s raw would take the command
  // bytes and the data over the menu, and leave the operator's screen
  // broken: refused before anything about it is changed.
  if (is_this_terminal(fd)) {
    ::close(fd);
    fail("not a serial device: it is this terminal");
  }
  // Until the settings found are known there is nothing to put back.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::tcgetattr(fd, &original_) != 0) {
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) fail(kInUse);
    if (error == ENOTTY) fail("not a serial device");
    fail_errno(error);
  }
  fd_ = fd;
  try {
    if (::ioctl(fd_, TIOCEXCL) != 0) fail_errno(errno);
    apply_settings();
    int lines = TIOCM_DTR | TIOCM_RTS;
    if (::ioctl(fd_, TIOCMBIS, &lines) != 0 && !no_modem_lines(errno)) fail_errno(errno);
    // Bytes that arrived before this operation belong to no reply of it.
    ::tcflush(fd_, TCIFLUSH);
  } catch (...) {
    restore_and_release();
    throw;
  }
}

// The raw line is applied in one step, then read back: a device that does
// not take it is refused.
void PosixSerialPort::apply_settings() {
  if (!make_raw(fd_, kSpeed) || ::tcgetattr(fd_, &current_) != 0) fail_errno(errno);
  const bool took = ::cfgetospeed(&current_) == kSpeed &&
                    (current_.c_cflag & (CSIZE | PARENB | CSTOPB | CRTSCTS)) == CS8 &&
                    (current_.c_cflag & CLOCAL) && !(current_.c_iflag & (IXON | IXOFF)) &&
                    !(current_.c_lflag & (ICANON | ECHO | ISIG)) && !(current_.c_oflag & OPOST);
  if (!took) fail("cannot be set to 4800 bit/s, 8 data bits, no parity, 1 stop bit, raw");
}

// Puts the settings found back, gives up the exclusive mode and the lock, and
// closes. The exclusive mode is given up before the close: where the peer
// keeps its end open (a pseudo-terminal) the tty lives on, and the next open
// would otherwise be refused.
void PosixSerialPort::restore_and_release() noexcept {
  if (fd_ < 0) return;
  ::tcsetattr(fd_, TCSANOW, &original_);
  ::ioctl(fd_, TIOCNXCL);
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

void PosixSerialPort::close() {
  if (fd_ < 0) return;
  // Bytes still queued go out at 4800 bit/s before the settings change back;
  // a port that cannot send them any more is closed all the same. When the
  // program is being stopped they are dropped: it must not wait.
  if (stop_signal() != 0) {
    ::tcflush(fd_, TCOFLUSH);
  } else {
    try {
      drain();
    } catch (const SerialError&) {
    } catch (const StopRequested&) {
      ::tcflush(fd_, TCOFLUSH);
    }
  }
  restore_and_release();
}

bool PosixSerialPort::wait_ready(short events, Steady::time_point deadline) {
  for (;;) {
    pollfd p{fd_, events, 0};
    const int rc = poll_or_stop(&p, 1, remaining_ms(deadline));
    if (rc < 0) {
      if (errno == EINTR) continue;
      fail_errno(errno);
    }
    if (rc == 0) return false;
    if (p.revents & events) return true;
    if (p.revents & POLLNVAL) fail("the port is not open");
    if (p.revents & (POLLHUP | POLLERR)) fail("the device has gone away");
  }
}

void PosixSerialPort::write(std::span<const std::uint8_t> bytes) {
  if (fd_ < 0) fail("the port is not open");
  auto deadline = Steady::now() + output_stall_;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      deadline = Steady::now() + output_stall_;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) fail_transfer(errno);
    if (!wait_ready(POLLOUT, deadline))
      fail("cannot send: " + std::to_string(bytes.size() - done) + " of " +
           std::to_string(bytes.size()) + " bytes did not go out");
  }
}

std::vector<std::uint8_t> PosixSerialPort::read_exact(std::size_t count, milliseconds timeout) {
  if (fd_ < 0) fail("the port is not open");
  const auto deadline = Steady::now() + timeout;
  std::vector<std::uint8_t> out(count);
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(fd_, out.data() + got, count - got);
    if (n > 0) {
      got += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // With VMIN 1 a read returns 0 only when the device has hung up.
    if (n == 0) fail("the device has gone away");
    if (errno != EAGAIN && errno != EWOULDBLOCK) fail_transfer(errno);
    if (!wait_ready(POLLIN, deadline)) {
      if (got == 0) throw NoReplyError(device_, timeout);
      fail("reply cut short: " + std::to_string(got) + " of " + std::to_string(count) +
           " bytes within " + std::to_string(timeout.count()) + " ms");
    }
  }
  return out;
}

std::size_t PosixSerialPort::bytes_waiting() {
  if (fd_ < 0) return 0;
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) != 0) fail_errno(errno);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// tcdrain itself has no deadline, so the output queue is watched until it is
// empty first; tcdrain then waits only for the last byte to leave.
void PosixSerialPort::drain() {
  if (fd_ < 0) fail("the port is not open");
  int queued = 0;
  if (::ioctl(fd_, TIOCOUTQ, &queued) == 0) {
    auto deadline = Steady::now() + output_stall_;
    while (queued > 0) {
      if (Steady::now() >= deadline)
        fail("cannot send: " + std::to_string(queued) + " bytes did not go out");
      sleep_or_stop(kDrainPoll);
      const int before = queued;
      if (::ioctl(fd_, TIOCOUTQ, &queued) != 0) fail_transfer(errno);
      if (queued < before) deadline = Steady::now() + output_stall_;
    }
  }
  int rc;
  do {
    rc = ::tcdrain(fd_);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) fail_transfer(errno);
}

}  // namespace lampcom
