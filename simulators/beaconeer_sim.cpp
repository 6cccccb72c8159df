// beaconeer-sim: a BEACONEER unit on a pseudo-terminal (or a serial device),
// to try the unit link of lampcom without hardware. It prints the device to
// point LAMPCOM_COM1 at on its first line and answers until it is stopped
// (Ctrl-C or SIGTERM).

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "files/atomic_save.h"
#include "files/bounded_read.h"
#include "model/file_layouts.h"
#include "options/command_args.h"
#include "platform/errors.h"
#include "platform/system_clock.h"
#include "serial/tty.h"
#include "simulators/unit_simulator.h"
#include "unit/unit_timing.h"

namespace {

using namespace lampcom;
using Steady = std::chrono::steady_clock;

// The unit's line.
constexpr speed_t kLineSpeed = B4800;

// The one table serves both the parser and the help text. A new option needs its branch in parse
// as well, since a name without one is accepted there and has no effect.
constexpr OptionSpec kOptions[] = {
    {"--device", 0, true, "PATH",
     "answer on this serial device (4800 8N1) instead of a\n"
     "new pseudo-terminal"},
    {"--link", 0, true, "PATH", "also make PATH a symbolic link to the pseudo-terminal"},
    {"--unit-number", 0, true, "N", "the unit number it reports (0-25599; default 1234)"},
    {"--clock-offset", 0, true, "S",
     "its clock runs S seconds ahead of this machine's\n"
     "(negative: behind; default 0)"},
    {"--data", 0, true, "FILE", "starts with the data of a control data file"},
    {"--save", 0, true, "FILE",
     "writes its data as a control data file whenever the PC\n"
     "sends data, and at the end"},
    {"--log", 0, true, "FILE", "writes every byte received to FILE"},
    {"--pace", 0, false, {}, "takes and sends bytes at the real 4800 bit/s"},
    {"--silent", 0, false, {}, "never answers"},
    {"--cut-replies", 0, false, {}, "every reply stops halfway"},
    {"--stop-after", 0, true, "N", "answers the first N commands, then nothing"},
    {"--drop-byte", 0, true, "N", "byte N (1-390) of each schedule block received is lost"},
    {"--random-faults", 0, true, "SEED", "each command meets one of these faults at random"},
    {"--help", 0, false, {}, "this text", true},
    {"--version", 0, false, {}, "the version", true},
};

constexpr const char* kUsageHead =
    "Usage: " LAMPCOM_SIM_NAME
    " [OPTION]...\n"
    "A BEACONEER unit on a pseudo-terminal, for lampcom's unit link (sub-menu 3).\n"
    "Prints the device to point LAMPCOM_COM1 at, then answers until stopped\n"
    "(Ctrl-C or SIGTERM).\n"
    "\n";

// The handler does no more than set this flag, as little else is allowed inside a signal handler;
// the main loop looks at it between polls.
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) {
  g_stop = 1;
}

struct Options {
  std::string device, link, data, save, log;
  int unit_number = 1234;
  long clock_offset = 0;
  bool pace = false;
  sim::Faults faults;
};

[[noreturn]] void usage_error(const std::string& message) {
  std::exit(program_usage_error(LAMPCOM_SIM_NAME, message, std::cerr));
}

// Takes a whole decimal number from `lo` to `hi`, both included, or ends the program with a usage
// error.
long number_arg(const std::string& option, const std::string& text, long lo, long hi) {
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // errno catches a number too large for a long, `*end` catches trailing text as in "12x", and
  // `end` still at the start catches text without a digit.
  if (errno || !end || *end || end == text.c_str() || v < lo || v > hi)
    usage_error(option + " wants a number from " + std::to_string(lo) + " to " +
                std::to_string(hi) + ", not '" + text + "'");
  return v;
}

Options parse(int argc, char** argv) {
  // With an argc of 0 there is no program name to skip, and the range is empty.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedArgs p = parse_args(args, kOptions);
  if (!p.error.empty()) usage_error(p.error);
  // Help and version come before the operands are checked, so a stray argument does not hide them;
  // an error from the parser still goes first.
  if (p.has("--help")) {
    std::fputs(help_text(kUsageHead, kOptions).c_str(), stdout);
    std::exit(0);
  }
  if (p.has("--version")) {
    std::puts(LAMPCOM_SIM_NAME " " LAMPCOM_VERSION);
    std::exit(0);
  }
  if (!p.operands.empty()) usage_error("unexpected argument '" + p.operands.front() + "'");
  Options o;
  // In the order given: the last of an option given twice counts.
  for (const auto& [a, v] : p.options) {
    if (a == "--device") {
      o.device = v;
    } else if (a == "--link") {
      o.link = v;
    } else if (a == "--unit-number") {
      o.unit_number = static_cast<int>(number_arg(a, v, 0, 25599));
    } else if (a == "--clock-offset") {
      // The bounds work out at 3,000,000 seconds either way, a little under 35 days.
      o.clock_offset = number_arg(a, v, -3'000'000'000L / 1000, 3'000'000'000L / 1000);
    } else if (a == "--data") {
      o.data = v;
    } else if (a == "--save") {
      o.save = v;
    } else if (a == "--log") {
      o.log = v;
    } else if (a == "--pace") {
      o.pace = true;
    } else if (a == "--silent") {
      o.faults.silent = true;
    } else if (a == "--cut-replies") {
      o.faults.cut_replies = true;
    } else if (a == "--stop-after") {
      o.faults.stop_after = static_cast<int>(number_arg(a, v, 0, 1'000'000));
    } else if (a == "--drop-byte") {
      // Counted from 1, as in the help text.
      o.faults.drop_block_byte = static_cast<std::size_t>(number_arg(a, v, 1, 390));
    } else if (a == "--random-faults") {
      o.faults.random_seed = static_cast<std::uint64_t>(number_arg(a, v, 0, 1L << 62));
    }
  }
  return o;
}

DateTime local_now() {
  return SystemClock().now();
}

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, LAMPCOM_SIM_NAME ": %s\n", what.c_str());
  std::exit(1);
}

// Runs before the device name is printed, so a bad file ends the program before anyone connects.
// Only the schedule block and the records are taken from the image.
void load_data(sim::SimulatedUnit& unit, const std::string& path) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = read_bounded(path, kControlDataFileSize, Beyond::kLeftUnread);
  } catch (const DiscError& e) {
    fail(path + ": " + e.what());
  }
  const auto image = control_data_image(bytes);
  if (!image) fail(path + ": not a control data file (" + std::to_string(bytes.size()) + " bytes)");
  unit.block = image->schedule_block;
  unit.records = image->records;
}

// Never half a file: the atomic save.
void save_data(const sim::SimulatedUnit& unit, const std::string& path) {
  // The fields not set here keep the values a new ControlData has.
  ControlData d;
  d.schedule_block = unit.block;
  d.records = unit.records;
  try {
    atomic_save(path, control_data_file_bytes(d));
  } catch (const DiscError& e) {
    // A failed save is reported but does not stop the unit; the save at the end tries again.
    std::fprintf(stderr, LAMPCOM_SIM_NAME ": cannot write %s: %s\n", path.c_str(), e.what());
  }
}

// The line at 4800 bit/s: each byte takes its wire time after the last.
class Pacer {
 public:
  explicit Pacer(bool on) : on_(on) {}
  void wait_byte() {
    if (!on_) return;
    const auto now = Steady::now();
    // After an idle spell the count starts from now, otherwise the time gone by would let a burst
    // of bytes through unpaced.
    if (next_ < now) next_ = now;
    next_ += kByte;
    std::this_thread::sleep_until(next_);
  }

 private:
  // With ten bits to a byte at 4800 bit/s this is 1,000,000 * 10 / 4800 = 2083 microseconds, the
  // fraction dropped.
  static constexpr auto kByte =
      std::chrono::microseconds(1'000'000 * unit::kBitsPerByte / unit::kBitsPerSecond);
  bool on_;
  Steady::time_point next_{};
};

// Writes a single byte at a time so that the pacer can space them. The index moves on only when a
// byte was taken, so a full buffer or an interrupted call repeats the same byte.
void send_all(int fd, const std::vector<std::uint8_t>& bytes, Pacer& pacer) {
  for (std::size_t i = 0; i < bytes.size();) {
    pacer.wait_byte();
    const ssize_t n = ::write(fd, bytes.data() + i, 1);
    if (n == 1) {
      ++i;
    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
      return;  // nobody at the other end: the reply is lost, as on a cut cable
    } else if (n < 0 && errno == EAGAIN) {
      ::usleep(1000);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const Options o = parse(argc, argv);
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  std::signal(SIGHUP, on_signal);
  // Writing to a pipe whose reader has gone then returns an error, which send_all handles, instead
  // of killing the process.
  std::signal(SIGPIPE, SIG_IGN);

  int fd = -1;
  int own_slave = -1;
  std::optional<PseudoTerminal> pty;
  std::string path;
  if (!o.device.empty()) {
    // O_NOCTTY keeps the device from becoming the controlling terminal, whose hang-up would signal
    // this process. O_NONBLOCK keeps open from waiting for a carrier, and is why read and write
    // may give EAGAIN.
    fd = ::open(o.device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) fail(o.device + ": " + std::strerror(errno));
    // The lock is advisory: it keeps out only programs that ask for it too, and lasts until the
    // descriptor is closed.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) fail(o.device + ": in use by another program");
    // A device that is no tty (a file, a pipe) is taken as it is.
    make_raw(fd, kLineSpeed);
    path = o.device;
  } else {
    try {
      pty.emplace(true);
      fd = pty->master();
      path = pty->slave_path();
      // The simulator holds the slave open too, so the line stays up between
      // the operations of lampcom, each of which opens and closes it.
      own_slave = pty->open_slave();
    } catch (const std::system_error& e) {
      fail(e.what());
    }
    // Done before the name is printed: a terminal in its usual mode would echo bytes and hold
    // input back until a line end.
    make_raw(own_slave, kLineSpeed);
    if (!o.link.empty()) {
      std::error_code ec;
      // create_symlink fails on a name already taken, so a link left by an earlier run goes first.
      // The error of this call is overwritten by the next one, whose result decides.
      std::filesystem::remove(o.link, ec);
      std::filesystem::create_symlink(path, o.link, ec);
      if (ec) fail(o.link + ": " + ec.message());
    }
  }

  // The unit is given the function, not a time, so it can ask for the current time whenever it
  // needs it.
  sim::SimulatedUnit unit(o.unit_number, o.clock_offset, local_now, o.faults);
  if (!o.data.empty()) load_data(unit, o.data);
  FILE* log = nullptr;
  if (!o.log.empty() && !(log = std::fopen(o.log.c_str(), "wb")))
    fail(o.log + ": " + std::strerror(errno));

  std::printf("%s\n", o.link.empty() ? path.c_str() : o.link.c_str());
  // Output to a pipe is held in a buffer, so a script waiting for the device name would not get it
  // without the flush.
  std::fflush(stdout);
  // Goes to stderr so that stdout carries the device name alone.
  std::fprintf(stderr, LAMPCOM_SIM_NAME ": unit %d on %s; try: LAMPCOM_COM1=%s lampcom\n",
               o.unit_number, path.c_str(), o.link.empty() ? path.c_str() : o.link.c_str());

  // One pacer for each direction: bytes sent do not use up the time of bytes received.
  Pacer in_pacer(o.pace), out_pacer(o.pace);
  while (!g_stop) {
    pollfd p{fd, POLLIN, 0};
    // The time limit bounds how long a stop can go unseen when the signal lands between the test
    // of the flag and the poll.
    const int rc = ::poll(&p, 1, 200);
    if (rc < 0 && errno == EINTR) continue;
    if (rc <= 0) continue;
    std::uint8_t buf[512];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      ::usleep(10000);  // no peer yet on a device
      continue;
    }
    if (log) {
      std::fwrite(buf, 1, static_cast<std::size_t>(n), log);
      // Flushed at each read, so the log can be followed while the simulator runs.
      std::fflush(log);
    }
    // A reply goes out in full before the next byte is handed to the unit, even when both came in
    // the same read.
    for (ssize_t i = 0; i < n; ++i) {
      in_pacer.wait_byte();
      const auto reply = unit.receive(buf[i]);
      if (!reply.empty()) send_all(fd, reply, out_pacer);
    }
    // Looked at once per read, after all its bytes, so several changes within one read cost one
    // save.
    if (unit.data_changed && !o.save.empty()) {
      save_data(unit, o.save);
      unit.data_changed = false;
    }
  }
  // Written even when nothing changed, so the file exists after a run without any data sent.
  if (!o.save.empty()) save_data(unit, o.save);
  if (log) std::fclose(log);
  if (!o.link.empty()) {
    std::error_code ec;
    std::filesystem::remove(o.link, ec);
  }
  if (own_slave >= 0) ::close(own_slave);
  // Only a descriptor opened here is closed here; with a pseudo-terminal, `fd` is the master that
  // `pty` handed out.
  if (!pty) ::close(fd);
  return 0;
}
