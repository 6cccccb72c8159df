#pragma once
// Pseudo-terminals and raw lines: what the serial port, the simulators and
// the tests that stand in for a cable share.

#include <termios.h>

#include <string>

namespace lampcom {

// A new pseudo-terminal: the master end, held here, and the path of the
// slave, which a serial port or a program opens as it would a device.
// Descriptors are close-on-exec. A pair that cannot be made throws
// std::system_error ("no pseudo-terminal: <reason>").
class PseudoTerminal {
 public:
  // A non-blocking master suits a poll loop; a blocking one, plain reads.
  explicit PseudoTerminal(bool nonblocking_master = false);
  ~PseudoTerminal();
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  int master() const { return master_; }
  const std::string& slave_path() const { return slave_path_; }
  // Opens the slave (read and write, never as the controlling terminal);
  // throws std::system_error naming the path.
  int open_slave() const;
  // The terminal's size as a program on the slave sees it.
  void set_window_size(int rows, int cols) const;
  // For a child just forked to run a program on the slave: starts a session
  // with the slave as its controlling terminal and its standard input,
  // output and error. Only calls that are safe after a fork; false when the
  // slave cannot be had.
  bool attach_slave_to_child() const noexcept;
  void close_master();

 private:
  int master_ = -1;
  std::string slave_path_;
};

// The settings of a raw serial line at `speed`: 8 data bits, no parity, one
// stop bit, no translation either way, no flow control, modem lines ignored,
// breaks ignored, each read returning as soon as one byte is there. The rest
// (other control characters, the line discipline) comes from `from`.
termios raw_line_settings(const termios& from, speed_t speed);

// Sets the tty on `fd` to raw_line_settings of its own at `speed`, at once.
// False, with errno set, when the device is no tty or refuses them.
bool make_raw(int fd, speed_t speed);

}  // namespace lampcom
