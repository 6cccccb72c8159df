// Pseudo-terminals and raw lines, as the serial port, the simulators and the
// tests make them.
#include "serial/tty.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace lampcom {
namespace {

std::string read_some(int fd, std::size_t count) {
  std::string out;
  while (out.size() < count) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) break;
    char buf[64];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

// Every byte value the line may carry: carriage return, ^C, ^Q, ^S, ^Z,
// DEL, ESC, a break-like NUL and the top half, none translated or eaten.
TEST(RawLine, CarriesEveryByteBothWaysUnchangedAt4800) {
  PseudoTerminal pty;
  const int slave = pty.open_slave();
  ASSERT_TRUE(make_raw(slave, B4800));
  termios t{};
  ASSERT_EQ(::tcgetattr(slave, &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), B4800);
  EXPECT_EQ(::cfgetispeed(&t), B4800);
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  ASSERT_EQ(::write(pty.master(), all.data(), all.size()), static_cast<ssize_t>(all.size()));
  EXPECT_EQ(read_some(slave, all.size()), all);
  ASSERT_EQ(::write(slave, all.data(), all.size()), static_cast<ssize_t>(all.size()));
  EXPECT_EQ(read_some(pty.master(), all.size()), all);
  ::close(slave);
}

TEST(RawLine, ADescriptorThatIsNoTtyIsRefused) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  errno = 0;
  EXPECT_FALSE(make_raw(fds[0], B4800));
  EXPECT_EQ(errno, ENOTTY);
  ::close(fds[0]);
  ::close(fds[1]);
}

}  // namespace
}  // namespace lampcom
