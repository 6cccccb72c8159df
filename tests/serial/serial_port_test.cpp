/*
 * Opens PosixSerialPort on the slave side of a pseudo-terminal while the test plays the device
 * from the master side, so line settings, locking, deadlines and transport are checked without
 * hardware. The fixture gives each test a fresh pair and a port not yet opened; a test opens it,
 * then looks at the tty through the master, a second descriptor on the slave path or a forked
 * child. Failures are judged by SerialError, often by its exact text, so rewording a message
 * breaks tests here. Some checks depend on whether the run is as root, which passes the exclusive
 * mode.
 */
#include "serial/serial_port.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/errors.h"
#include "tests/fakes/pty_pair.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using std::chrono::milliseconds;
using testing::PtyPair;

// An empty result means the open succeeded, and the port is then left open. Only SerialError is
// caught; another exception type would fail the calling test.
std::string error_of(SerialPort& port) {
  try {
    port.open();
  } catch (const SerialError& e) {
    return e.what();
  }
  return "";
}

// Another program's descriptor on the same device.
struct OtherOpen {
  // O_NOCTTY keeps the tty from becoming the test's controlling terminal. A refused open does not
  // throw: fd is negative and errno holds the reason for the caller to read.
  explicit OtherOpen(const std::string& path) : fd(::open(path.c_str(), O_RDWR | O_NOCTTY)) {}
  ~OtherOpen() {
    if (fd >= 0) ::close(fd);
  }
  int fd;
};

class SerialPortTest : public ::testing::Test {
 protected:
  // The order matters: port is built from pty's slave path, and it is destroyed first, so its
  // closing still finds the master open.
  PtyPair pty;
  PosixSerialPort port{pty.slave_path()};
};

// A pseudo-terminal's master reports the settings of its slave, as
// `stty -F <device> -a` would show them.
TEST_F(SerialPortTest, WhileOpenTheDeviceRuns4800Baud8N1RawWithoutFlowControl) {
  port.open();
  termios t{};
  ASSERT_EQ(::tcgetattr(pty.master(), &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), B4800);
  EXPECT_EQ(::cfgetispeed(&t), B4800);
  // CSIZE covers several bits, so the whole field is compared; a plain truth test would also pass
  // for CS7.
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t.c_cflag & PARENB) << "parity";
  EXPECT_FALSE(t.c_cflag & CSTOPB) << "two stop bits";
  EXPECT_FALSE(t.c_cflag & CRTSCTS) << "hardware flow control";
  EXPECT_TRUE(t.c_cflag & CLOCAL) << "modem lines obeyed";
  EXPECT_TRUE(t.c_cflag & CREAD);
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | IXANY)) << "XON/XOFF";
  EXPECT_FALSE(t.c_iflag & (ICRNL | INLCR | IGNCR | ISTRIP)) << "input translation";
  EXPECT_FALSE(t.c_oflag & OPOST) << "output translation";
  EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN)) << "cooked mode";

  // The same, through stty as an operator would look.
  const std::string cmd = "stty -F " + pty.slave_path() + " -a 2>&1";
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  if (::geteuid() == 0) {  // as a user the exclusive mode refuses stty
    EXPECT_NE(out.find("speed 4800 baud"), std::string::npos) << out;
    // Words are matched whole, because a search of the raw text for "clocal" would also succeed on
    // "-clocal", its opposite.
    std::set<std::string> words;
    std::istringstream in(out);
    for (std::string w; in >> w;) words.insert(w);
    for (const char* word :
         {"cs8", "-parenb", "-cstopb", "-ixon", "clocal", "-icanon", "-echo", "-opost", "-crtscts"})
      EXPECT_TRUE(words.count(word)) << word << " in\n" << out;
  }
}

TEST_F(SerialPortTest, CloseRestoresTheSettingsFoundAndAPortCanBeOpenedAgain) {
  // The settings are made unlike those an open port uses (9600 against 4800, ICANON and ECHO on
  // instead of off). Otherwise a close that restored nothing could still pass.
  termios before{};
  ASSERT_EQ(::tcgetattr(pty.master(), &before), 0);
  ::cfsetospeed(&before, B9600);
  ::cfsetispeed(&before, B9600);
  before.c_lflag |= ICANON | ECHO;
  before.c_iflag |= IXON | ICRNL;
  ASSERT_EQ(::tcsetattr(pty.master(), TCSANOW, &before), 0);
  // Later rounds show that reopening saves the settings afresh and that nothing drifts from one
  // cycle to the next.
  for (int round = 0; round < 3; ++round) {
    port.open();
    port.close();
    termios after{};
    ASSERT_EQ(::tcgetattr(pty.master(), &after), 0);
    EXPECT_EQ(::cfgetospeed(&after), B9600);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
  }
  // The destructor closes a port left open the same way.
  {
    PosixSerialPort other(pty.slave_path());
    other.open();
  }
  termios after{};
  ASSERT_EQ(::tcgetattr(pty.master(), &after), 0);
  EXPECT_EQ(::cfgetospeed(&after), B9600);
}

TEST_F(SerialPortTest, TheExclusiveModeIsHeldWhileOpenAndGivenUpBeforeClose) {
  port.open();
  {
    OtherOpen other(pty.slave_path());
    if (other.fd >= 0) {  // root passes the exclusive mode: it can be read
      // Starts at the opposite of the expected value, so a query that wrote nothing could not
      // pass; the check after the close starts at 1 for the same reason.
      int excl = 0;
      ASSERT_EQ(::ioctl(other.fd, TIOCGEXCL, &excl), 0);
      EXPECT_EQ(excl, 1);
    } else {
      EXPECT_EQ(errno, EBUSY);
    }
  }
  port.close();
  // The master stays open, so the tty lives on: it must not stay exclusive.
  OtherOpen later(pty.slave_path());
  ASSERT_GE(later.fd, 0) << std::strerror(errno);
  int excl = 1;
  ASSERT_EQ(::ioctl(later.fd, TIOCGEXCL, &excl), 0);
  EXPECT_EQ(excl, 0);
}

TEST_F(SerialPortTest, AProgramHoldingTheLockRefusesTheOpenWithAReason) {
  // A flock belongs to the open file description, not the process, so this second open conflicts
  // with the port just as another program's would.
  OtherOpen terminal_program(pty.slave_path());
  ASSERT_GE(terminal_program.fd, 0);
  ASSERT_EQ(::flock(terminal_program.fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(error_of(port), pty.slave_path() + ": in use by another program");
  EXPECT_FALSE(port.is_open());
  ::flock(terminal_program.fd, LOCK_UN);
  // The same object is used again: a refused open must leave it able to open once the lock is
  // gone.
  port.open();
  EXPECT_TRUE(port.is_open());
}

TEST_F(SerialPortTest, WhileOpenAnotherProgramCannotTakeTheLock) {
  port.open();
  OtherOpen second(pty.slave_path());
  if (second.fd < 0) GTEST_SKIP() << "refused by the exclusive mode already";
  EXPECT_NE(::flock(second.fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(errno, EWOULDBLOCK);
  // A second port of this program is refused with the reason too.
  PosixSerialPort again(pty.slave_path());
  EXPECT_EQ(error_of(again), pty.slave_path() + ": in use by another program");
}

// The exclusive mode binds users only; root passes it. Where the test runs as
// root, a child drops to an unprivileged user to try.
TEST_F(SerialPortTest, AUserCannotOpenTheDeviceWhileThePortHoldsIt) {
  port.open();
  if (::geteuid() == 0) {
    // Opens the file mode to everyone, so that the unprivileged child can be stopped only by the
    // exclusive mode. A permission error would give exit status 2 instead of 0.
    ASSERT_EQ(::chmod(pty.slave_path().c_str(), 0666), 0);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The group goes first, since after setuid the process would no longer have the right to
    // change it. The child leaves by _exit throughout, so it never runs the inherited port's
    // destructor or the test framework's own ending.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    const int fd = ::open(pty.slave_path().c_str(), O_RDWR | O_NOCTTY);
    ::_exit(fd < 0 && errno == EBUSY ? 0 : fd < 0 ? 2 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 3) GTEST_SKIP() << "cannot drop to an unprivileged user";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: opened; 2: refused for another reason";
}

TEST(SerialPortOpen, ADeviceThatCannotBeOpenedNamesItselfAndTheReason) {
  PosixSerialPort missing("/dev/lampcom-no-such-tty");
  EXPECT_EQ(error_of(missing), "/dev/lampcom-no-such-tty: No such file or directory");
  testing::TempDir dir;
  const std::string file = dir.file("not-a-tty").string();
  // The unnamed stream is destroyed at the end of this statement, so the file is written and
  // closed before the port tries it.
  std::ofstream(file) << "x";
  PosixSerialPort plain(file);
  EXPECT_EQ(error_of(plain), file + ": not a serial device");
  EXPECT_THROW(plain.write(std::vector<std::uint8_t>{1}), SerialError);
  EXPECT_THROW(plain.read_exact(1, milliseconds(10)), SerialError);
}

TEST_F(SerialPortTest, BytesTravelUntranslatedBothWays) {
  port.open();
  // Includes values a cooked line would change or act on: ICRNL turns 0x0D into 0x0A, IXON takes
  // 0x13 as a stop, ISIG takes 0x03 as an interrupt.
  const std::vector<std::uint8_t> all_kinds = {0x7F, 0x0D, 0x0A, 0x11, 0x13, 0x00, 0x03,
                                               0x04, 0x1A, 0xFF, 0x53, 0x0D, 0x0D, 0x0A};
  port.write(all_kinds);
  port.drain();
  // 14 bytes are sent and 15 asked for, so one added byte, such as a carriage return put in by
  // output translation, would show.
  EXPECT_EQ(pty.receive(all_kinds.size() + 1, milliseconds(300)), all_kinds);
  pty.send(all_kinds);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Bytes from the master may take a moment to reach the slave's queue, so the count is polled,
  // for at most 5 seconds. Counting must not consume them: the read below expects all 14.
  while (port.bytes_waiting() < all_kinds.size() && std::chrono::steady_clock::now() < deadline)
    ::usleep(1000);
  EXPECT_EQ(port.bytes_waiting(), all_kinds.size());
  EXPECT_EQ(port.read_exact(all_kinds.size(), milliseconds(1000)), all_kinds);
  EXPECT_EQ(port.bytes_waiting(), 0u);
}

TEST_F(SerialPortTest, BytesLeftFromBeforeTheOpenAreNotTakenForAReply) {
  port.open();
  pty.send({1, 2, 3});
  ::usleep(50000);
  port.close();
  // The pause before the close lets 1, 2, 3 arrive unread. If this open kept them, the read below
  // would return 1 instead of 9.
  port.open();
  pty.send({9});
  EXPECT_EQ(port.read_exact(1, milliseconds(1000)), std::vector<std::uint8_t>{9});
}

TEST_F(SerialPortTest, AReplyThatDoesNotArriveInFullIsAnErrorAtItsDeadline) {
  port.open();
  const auto start = std::chrono::steady_clock::now();
  try {
    port.read_exact(7, milliseconds(150));
    ADD_FAILURE() << "no error";
  } catch (const SerialError& e) {
    EXPECT_EQ(std::string(e.what()), pty.slave_path() + ": no reply within 150 ms");
  }
  // The lower bound shows that the read waited out its full time instead of giving up early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(150));
  pty.send({1, 2, 3});
  try {
    port.read_exact(7, milliseconds(150));
    ADD_FAILURE() << "no error";
  } catch (const SerialError& e) {
    EXPECT_EQ(std::string(e.what()),
              pty.slave_path() + ": reply cut short: 3 of 7 bytes within 150 ms");
  }
  // The clock has run since the first read, so this covers both waits, about 300 ms together, with
  // room for a slow machine.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST_F(SerialPortTest, APeerThatGoesAwayEndsReadsAndWritesAtOnce) {
  port.open();
  pty.close_master();
  const auto start = std::chrono::steady_clock::now();
  // The read may wait 10 seconds but the whole test allows 5, so a read that noticed the hang-up
  // only at its deadline would fail.
  EXPECT_THROW(port.read_exact(10, std::chrono::seconds(10)), SerialError);
  EXPECT_THROW(port.write(std::vector<std::uint8_t>(400, 0x30)), SerialError);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  port.close();  // closing a port whose device went away is no fault
}

TEST_F(SerialPortTest, AWriteThatCannotFinishIsAnErrorNotAHang) {
  // A stall limit of its own: the test need not wait the operator's two
  // seconds (a pseudo-terminal takes a few more bytes now and then, so the
  // write may stall more than once).
  constexpr milliseconds kStall{200};
  PosixSerialPort stalling(pty.slave_path(), kStall);
  stalling.open();
  // The peer never reads: the pseudo-terminal's buffer fills and the write
  // cannot finish.
  const std::vector<std::uint8_t> block(1 << 20, 0x30);
  const auto start = std::chrono::steady_clock::now();
  try {
    stalling.write(block);
    ADD_FAILURE() << "no error";
  } catch (const SerialError& e) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The number of unsent bytes between prefix and ending varies and is left unchecked.
    EXPECT_EQ(std::string(e.what()).rfind(pty.slave_path() + ": cannot send: ", 0), 0u) << e.what();
    EXPECT_TRUE(std::string(e.what()).ends_with(" of 1048576 bytes did not go out")) << e.what();
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, kStall);
  EXPECT_LT(took, std::chrono::seconds(30));
}

TEST(SerialPortClosed, UseOfAClosedPortIsAnError) {
  PosixSerialPort port("/dev/null");
  EXPECT_THROW(port.write(std::vector<std::uint8_t>{1}), SerialError);
  EXPECT_THROW(port.read_exact(1, milliseconds(1)), SerialError);
  EXPECT_THROW(port.drain(), SerialError);
  // Unlike the calls above, counting on a closed port reports zero, and closing one never opened
  // must not throw.
  EXPECT_EQ(port.bytes_waiting(), 0u);
  port.close();
}

}  // namespace
}  // namespace lampcom
