// The real program on a pseudo-terminal, with build/beaconeer-sim on another
// pseudo-terminal as COM1: the bytes on the wire, the screens, the printer
// file, the port as other programs see it, and every kind of break.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"
#include "tests/unit/sim_process.h"

namespace lampcom::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kLinkMenu = "OPTION No. 3 menu  links you to a BEACONEER unit";
constexpr const char* kBreak = "There has been a break in the RS232C SERIAL LINK";

Bytes loaded_file() {
  Bytes file = control_data_file(2, 9, 91, 5);
  file[20] = 0x53;
  file[100] = 0x53;
  return file;
}

Bytes read_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes{std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> read_lines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The number after the dots of a checksum line.
long checksum_on(const std::string& row) {
  const auto dots = row.rfind('.');
  return dots == std::string::npos ? -1 : std::strtol(row.c_str() + dots + 1, nullptr, 10);
}

class UnitLinkE2e : public ::testing::Test {
 protected:
  void start(const std::vector<std::string>& sim_options, bool load, const std::string& com1 = "") {
    std::vector<std::string> options = {"--log", log_.string()};
    options.insert(options.end(), sim_options.begin(), sim_options.end());
    sim_ = std::make_unique<SimProcess>(options);
    dir_.write("KEEP.189", loaded_file());
    term_.start(lampcom_binary(), dir_.path().string(),
                {"LAMPCOM_COM1=" + (com1.empty() ? sim_->device() : com1),
                 "LAMPCOM_LPT1=" + printer_.string()},
                pauses_);
    ASSERT_TRUE(term_.wait_for("within LAMPCOM")) << term_.screen_text();
    if (load) {
      term_.send(" 21");
      ASSERT_TRUE(term_.wait_for("that you are going to Load,Save or Delete"));
      term_.send("KEEP.189\rL");
      ASSERT_TRUE(term_.wait_for("OPTION No. 2 menu")) << term_.screen_text();
      term_.send("5");
    } else {
      term_.send(" 3");
    }
    ASSERT_TRUE(term_.wait_for(kLinkMenu)) << term_.screen_text();
  }

  // Reads output until the text has left the screen or the time is up.
  bool wait_gone(const std::string& text, std::chrono::milliseconds limit = seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (term_.contains(text)) {
      if (std::chrono::steady_clock::now() > end) return false;
      term_.pump(milliseconds(20));
    }
    return true;
  }

  // The menu is back, alone, once the key after a report or a break is
  // pressed.
  void back_to_menu() {
    term_.send(" ");
    ASSERT_TRUE(wait_gone("PRESS ANY KEY TO CONTINUE")) << term_.screen_text();
    ASSERT_TRUE(term_.wait_for("CHOOSE.... 1,2,3,4,5,6")) << term_.screen_text();
    EXPECT_FALSE(term_.contains(kBreak));
  }

  TempDir dir_;
  std::filesystem::path log_ = dir_.file("received.bin");
  std::filesystem::path printer_ = dir_.file("printer.txt");
  std::unique_ptr<SimProcess> sim_;
  PtyTerminal term_;
  double pauses_ = kNoPauses;
};

TEST_F(UnitLinkE2e, Option4PutsExactlyTheDataOnTheWireAndBothChecksumsAgree) {
  const auto saved = dir_.file("UNIT.189");
  start({"--save", saved.string()}, true);
  term_.send("4");
  ASSERT_TRUE(term_.wait_for("If the checksums agree")) << term_.screen_text();
  const Bytes file = loaded_file();
  Bytes expected = {0x7F, '0'};
  for (int i = 0; i < 390; ++i) expected.push_back(file[i] == 0x53 ? 0x00 : file[i]);
  for (int r = 0; r < 4; ++r) {
    expected.push_back('4');
    expected.push_back(static_cast<std::uint8_t>(r));
    expected.insert(expected.end(), file.begin() + 390 + 48 * r, file.begin() + 438 + 48 * r);
  }
  for (const std::uint8_t b : Bytes{0x7F, '1', '5', 0, '5', 1, '5', 2, '5', 3})
    expected.push_back(b);
  EXPECT_EQ(read_bytes(log_), expected);
  EXPECT_NE(term_.row(18).find("Data sent"), std::string::npos) << term_.screen_text();
  const long pc = checksum_on(term_.row(20));
  EXPECT_GT(pc, 0) << term_.row(20);
  EXPECT_EQ(checksum_on(term_.row(21)), pc) << term_.screen_text();
  back_to_menu();
  // The simulator saved what it was sent as a control data file: the file
  // as loaded, with 0x00 where it had 0x53.
  Bytes stored(expected.begin() + 2, expected.begin() + 392);
  for (int r = 0; r < 4; ++r)
    stored.insert(stored.end(), file.begin() + 390 + 48 * r, file.begin() + 438 + 48 * r);
  const Bytes on_disc = read_bytes(saved);
  ASSERT_EQ(on_disc.size(), 583u);
  EXPECT_EQ(Bytes(on_disc.begin(), on_disc.begin() + 582), stored);
}

TEST_F(UnitLinkE2e, Option5BringsTheUnitsDataIntoMemoryUnderTheEarlierName) {
  dir_.write("OTHER.492", control_data_file(1, 4, 92, 77));
  start({"--data", dir_.file("OTHER.492").string()}, true);
  term_.send("5");
  ASSERT_TRUE(term_.wait_for("Data now in the computer")) << term_.screen_text();
  EXPECT_EQ(read_bytes(log_), (Bytes{0x7F, '1', '5', 0, '5', 1, '5', 2, '5', 3}));
  back_to_menu();
  // A check now compares the unit with itself, under the name loaded before.
  term_.send("3");
  ASSERT_TRUE(term_.wait_for("If the checksums agree")) << term_.screen_text();
  EXPECT_NE(term_.row(19).find("against .........KEEP.189"), std::string::npos)
      << term_.screen_text();
  EXPECT_GT(checksum_on(term_.row(20)), 0);
  EXPECT_EQ(checksum_on(term_.row(20)), checksum_on(term_.row(21))) << term_.screen_text();
  back_to_menu();
  term_.send("\r2");  // back to sub-menu 2, the schedule view
  ASSERT_TRUE(term_.wait_for("PRESS 'P' IF YOU WANT HARD COPY")) << term_.screen_text();
  term_.send("x");
  ASSERT_TRUE(term_.wait_for("START DATE  01:04:92")) << term_.screen_text();
}

TEST_F(UnitLinkE2e, Option6WithPPrintsTheTenLinesAndTwoEmptyOnesInOrder) {
  start({"--unit-number", "1234", "--clock-offset", "3600"}, true);
  term_.send("6");
  ASSERT_TRUE(term_.wait_for("PRESS 'P' IF YOU WANT HARD COPY")) << term_.screen_text();
  term_.send("P");
  ASSERT_TRUE(term_.wait_for("If the checksums agree", seconds(15))) << term_.screen_text();
  const auto lines = read_lines(printer_);
  ASSERT_EQ(lines.size(), 12u) << term_.screen_text();
  EXPECT_EQ(lines[0].rfind("BEACONEER UNIT No.... 1234", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].find("DD MM YY    HH MM SS"), 34u);
  EXPECT_EQ(lines[2].rfind("TIME IN COMPUTER....", 0), 0u);
  EXPECT_EQ(lines[3].rfind("TIME IN BEACONEER UNIT....", 0), 0u);
  // The reset put the unit's clock right; a second may have ticked between.
  EXPECT_TRUE(lines[4].find(".. 0 ") != std::string::npos ||
              lines[4].find(".. 1 ") != std::string::npos ||
              lines[4].find("..-1 ") != std::string::npos)
      << lines[4];
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], "Checking Data in BEACONEER unit against .........KEEP.189");
  EXPECT_EQ(lines[7], lines[6]);
  EXPECT_EQ(lines[8].rfind("The checksum of the data in the Personal computer is.....", 0), 0u);
  EXPECT_EQ(lines[9].rfind("The checksum of the data in the BEACONEER unit is........", 0), 0u);
  EXPECT_EQ(checksum_on(lines[8]), checksum_on(lines[9]));
  EXPECT_EQ(lines[10], "If the checksums agree then TRANSMISSION OR CHECK of data  OK");
  EXPECT_EQ(lines[11], "");
  const Bytes wire = read_bytes(log_);
  ASSERT_GE(wire.size(), 12u);
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 3), (Bytes{0x7F, 0x7F, '2'}));
  EXPECT_EQ(Bytes(wire.begin() + 9, wire.begin() + 12), (Bytes{0x7F, '6', '3'}));
  EXPECT_EQ(wire.size(), 9u + 3 + 592 + 10);
  back_to_menu();
}

TEST_F(UnitLinkE2e, Option4WithNothingLoadedSendsNoByte) {
  start({}, false);
  term_.send("4");
  ASSERT_TRUE(term_.wait_for("NO DATA FILE")) << term_.screen_text();
  term_.pump(milliseconds(300));
  EXPECT_TRUE(read_bytes(log_).empty());
}

TEST_F(UnitLinkE2e, Option2ShowsTheResetMessageForThePauseThenTheMenu) {
  pauses_ = kShortPauses;
  start({}, false);
  term_.send("2");
  ASSERT_TRUE(term_.wait_for(".....Time and Date Reset", milliseconds(900))) << term_.screen_text();
  // The message goes with the pause and the menu comes back.
  ASSERT_TRUE(wait_gone("Time and Date Reset", seconds(3))) << term_.screen_text();
  EXPECT_TRUE(term_.contains("CHOOSE.... 1,2,3,4,5,6"));
  const Bytes wire = read_bytes(log_);
  ASSERT_EQ(wire.size(), 9u);
  EXPECT_EQ(Bytes(wire.begin(), wire.begin() + 3), (Bytes{0x7F, 0x7F, '2'}));
  // Closed again: the device is free for the next operation.
  term_.send("2");
  ASSERT_TRUE(term_.wait_for(".....Time and Date Reset", seconds(2))) << term_.screen_text();
}

// While a check waits for a silent unit (1.8 s for the block), the device is
// 4800 8N1 raw for anyone who looks, and nobody else can take it.
TEST_F(UnitLinkE2e, WhileAnOperationHoldsThePortItIsSetAndTakenForItAlone) {
  start({"--silent"}, false);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(sim_->device().c_str(), 0666), 0);
  }
  term_.send("3");
  ASSERT_TRUE(term_.wait_for("Checking Data in BEACONEER", seconds(2))) << term_.screen_text();
  const auto held_since = std::chrono::steady_clock::now();
  const int fd = ::open(sim_->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd >= 0) {  // root passes the exclusive mode and can look
    termios t{};
    ASSERT_EQ(::tcgetattr(fd, &t), 0);
    EXPECT_EQ(::cfgetospeed(&t), B4800);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
    EXPECT_TRUE(t.c_cflag & CLOCAL);
    EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL));
    EXPECT_FALSE(t.c_lflag & (ICANON | ECHO | ISIG));
    EXPECT_FALSE(t.c_oflag & OPOST);
    // A terminal program taking the usual lock is refused.
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    ::close(fd);
  } else {
    EXPECT_EQ(errno, EBUSY);
  }
  // A user is refused by the exclusive mode itself.
  if (::geteuid() == 0) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      const int user_fd = ::open(sim_->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      ::_exit(user_fd < 0 && errno == EBUSY ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) != 3) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
    }
  }
  // All of it while the check still waited for its reply.
  EXPECT_FALSE(term_.contains(kBreak));
  EXPECT_LT(std::chrono::steady_clock::now() - held_since, milliseconds(1500));
  ASSERT_TRUE(term_.wait_for(kBreak, seconds(4))) << term_.screen_text();
  back_to_menu();
  // Given back at the break: no longer exclusive, and the lock is free.
  const int again = ::open(sim_->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(again, 0) << std::strerror(errno);
  int exclusive = 1;
  EXPECT_EQ(::ioctl(again, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);
  EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0);
  ::close(again);
}

struct BreakCase {
  const char* name;
  std::vector<std::string> sim_options;
  bool load;
  const char* keys;
  const char* reason;  // part of row 20
  // Runs once the operation is under way; empty when nothing is needed.
  std::function<void(SimProcess&, PtyTerminal&)> during;
  std::string com1;  // instead of the simulator's device
};

// Cases print as their names.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class UnitLinkBreaks : public UnitLinkE2e, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(UnitLinkBreaks, EndInTheSerialLinkRecoveryWithTheReasonWithinSeconds) {
  const BreakCase& c = GetParam();
  int held = -1;
  start(c.sim_options, c.load, c.com1);
  if (std::string(c.name) == "HeldByAnotherProgram") {
    held = ::open(sim_->device().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  }
  const auto started = std::chrono::steady_clock::now();
  term_.send(c.keys);
  if (c.during) c.during(*sim_, term_);
  ASSERT_TRUE(term_.wait_for(kBreak, seconds(6))) << term_.screen_text();
  EXPECT_LT(std::chrono::steady_clock::now() - started, seconds(6));
  EXPECT_TRUE(term_.contains("We are returning to the BEACONEER link menu"));
  EXPECT_NE(term_.row(20).find(c.reason), std::string::npos) << term_.screen_text();
  back_to_menu();
  if (held >= 0) ::close(held);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnitLinkBreaks,
    ::testing::Values(
        BreakCase{"SilentUnit", {"--silent"}, false, "3", ": no reply in ", {}, ""},
        BreakCase{"ReplyCutShort", {"--cut-replies"}, true, "5", "reply cut short", {}, ""},
        BreakCase{
            "UnitStopsAnswering", {"--stop-after", "1"}, false, "1x", ": no reply in 1 s", {}, ""},
        BreakCase{"DeviceDisappearsDuringTheTransfer",
                  {"--pace"},
                  true,
                  "4",
                  "has gone away",
                  [](SimProcess& sim, PtyTerminal& term) {
                    // The read-back of the paced unit takes two seconds.
                    ASSERT_TRUE(term.wait_for("Checking Data in BEACONEER", seconds(5)))
                        << term.screen_text();
                    sim.stop(SIGKILL);
                  },
                  ""},
        BreakCase{"NoSuchDevice",
                  {},
                  false,
                  "1x",
                  "/dev/lampcom-none: No such file or directory",
                  {},
                  "/dev/lampcom-none"},
        BreakCase{"HeldByAnotherProgram", {}, false, "2", ": in use by another program", {}, ""},
        // The program's own terminal, by its two kinds of name: the send's
        // command and data bytes must never be written over the menu.
        BreakCase{"ThisTerminalAsDevTty",
                  {},
                  true,
                  "4",
                  "/dev/tty: not a serial device: it is this terminal",
                  {},
                  "/dev/tty"},
        BreakCase{"ThisTerminalAsStandardInput",
                  {},
                  true,
                  "4",
                  "/dev/stdin: not a serial device: it is this terminal",
                  {},
                  "/dev/stdin"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lampcom::testing
