// orgcom-sim: ORGCOM, the Psion Organiser's PC link program, on a
// pseudo-terminal. Prints the terminal's path; point LAMPCOM_COM1 at it.
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "files/bounded_read.h"
#include "options/command_args.h"
#include "platform/errors.h"
#include "serial/tty.h"
#include "simulators/orgcom_peer.h"

namespace {

using namespace lampcom::orgcom_sim;
using lampcom::help_text;
using lampcom::OptionSpec;
using lampcom::parse_args;
using lampcom::ParsedArgs;
using lampcom::program_usage_error;
using Steady = std::chrono::steady_clock;

// ORGCOM forgets a half-received command or file after this long without a
// byte, as after a PC that gave up.
constexpr auto kForgetAfter = std::chrono::seconds(5);
// How often the loop wakes while nothing happens.
constexpr int kPollMs = 100;
// An endless log is topped up while less than this is waiting to go out.
constexpr std::size_t kLowWater = 1024;
// A comms log to send is a few pages of text; an LZ64 holds 64 K bytes in all.
constexpr std::size_t kMaxLogFileBytes = 1 << 20;

// A handler may portably do little more than set a flag of this type, so the loop in main watches
// it and the clean-up happens there.
volatile sig_atomic_t g_stop = 0;

void on_signal(int) {
  g_stop = 1;
}

// An option added here also needs its branch in main's loop, which passes over names it does not
// know. The fault names in the help text are typed by hand and have to match kFaults.
constexpr OptionSpec kOptions[] = {
    {"--dir", 0, true, "DIR",
     "the Psion's PAKs: DIR/A and DIR/B hold their files\n"
     "(default: the current directory); no DIR/B means no\n"
     "PAK in slot B"},
    {"--link", 0, true, "PATH", "also make PATH a symbolic link to the terminal"},
    {"--config", 0, true, "TEXT",
     "the 12-character configuration reply, as it is\n"
     "(default: counted from the folders)"},
    {"--model", 0, true, "N", "model code in the counted reply (13 = LZ64; default 13)"},
    {"--pak-b-size", 0, true, "N", "PAK B size in units of 8 K bytes (default 2)"},
    {"--capacity", 0, true, "N", "files a PAK holds (default 20)"},
    {"--log", 0, true, "FILE",
     "the comms log to send (line feeds become carriage\n"
     "returns); ENDOFPLOG follows it"},
    {"--log-text", 0, true, "TEXT", "the same, given on the command line"},
    {"--empty-message", 0, true, "TEXT", "what a get of an empty PAK sends (default NO FILES)"},
    {"--fault", 0, true, "NAME",
     "switch a fault on (more than once for several):\n"
     "  silent           answers nothing\n"
     "  quiet-config     answers the link check only\n"
     "  pak-full         every PAK is full\n"
     "  short-reply      the configuration reply is cut short\n"
     "  stop-mid-file    a get stops in the middle of a file\n"
     "  untrusted-names  a get sends ../EVIL    .191 and the like\n"
     "  no-name-end      a get or list never ends a name\n"
     "  endless-log      the comms log never ends"},
    {"--record", 0, true, "FILE", "every byte the PC sends, appended to FILE"},
    {"--verbose", 0, false, {}, "each command on standard error"},
    {"--help", 0, false, {}, "this text", true},
    {"--version", 0, false, {}, "the version", true},
};

constexpr const char* kUsageHead =
    "Usage: " LAMPCOM_SIM_NAME
    " [OPTION]...\n"
    "ORGCOM, the Psion Organiser's PC link program, on a pseudo-terminal: prints\n"
    "the terminal's path on the first line of standard output; run LAMPCOM with\n"
    "LAMPCOM_COM1 set to it. Ends on SIGINT or SIGTERM.\n"
    "\n";

// Faults add up over several calls; an unknown name changes nothing and returns false.
bool set_fault(Faults& f, const std::string& name) {
  struct Entry {
    const char* name;
    bool Faults::*flag;
  };
  // Each name is tied to its flag by a pointer to member, so a new fault needs one more row here
  // and no further code.
  static const Entry kFaults[] = {{"silent", &Faults::silent},
                                  {"quiet-config", &Faults::quiet_config},
                                  {"pak-full", &Faults::pak_full},
                                  {"short-reply", &Faults::short_reply},
                                  {"stop-mid-file", &Faults::stop_mid_file},
                                  {"untrusted-names", &Faults::untrusted_names},
                                  {"no-name-end", &Faults::no_name_end},
                                  {"endless-log", &Faults::endless_log}};
  for (const auto& e : kFaults) {
    if (name == e.name) {
      f.*e.flag = true;
      return true;
    }
  }
  return false;
}

// ORGCOM's log lines end in CR, while a host text file ends them in LF.
std::string as_log(std::string text) {
  for (auto& c : text)
    if (c == '\n') c = '\r';
  return text;
}

int fail(const std::string& message) {
  std::cerr << LAMPCOM_SIM_NAME ": " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out the program name, and copes with an argc of 0, where there is none to leave out.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedArgs parsed = parse_args(args, kOptions);
  auto usage_error = [](const std::string& message) {
    return program_usage_error(LAMPCOM_SIM_NAME, message, std::cerr);
  };
  if (!parsed.error.empty()) return usage_error(parsed.error);
  // Help and version come before the operand check and before anything is made on disc.
  if (parsed.has("--help")) {
    std::cout << help_text(kUsageHead, kOptions);
    return 0;
  }
  if (parsed.has("--version")) {
    std::cout << LAMPCOM_SIM_NAME " " LAMPCOM_VERSION "\n";
    return 0;
  }
  if (!parsed.operands.empty())
    return usage_error("unexpected argument '" + parsed.operands.front() + "'");
  // Starts from the defaults in Options; the loop changes only what was given.
  Options options;
  std::string link_path;
  std::string record_path;
  bool verbose = false;
  // In the order given: of --log and --log-text the last counts.
  for (const auto& [arg, v] : parsed.options) {
    if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--dir") {
      options.folder = v;
    } else if (arg == "--link") {
      link_path = v;
    } else if (arg == "--record") {
      record_path = v;
    } else if (arg == "--config") {
      // The text is sent unchanged in place of the counted reply, so it needs that reply's length.
      // The model and PAK B size then no longer show, but the capacity still decides when a PAK is
      // full.
      if (v.size() != 12) return usage_error("--config needs 12 characters");
      options.configuration = v;
    } else if (arg == "--model" || arg == "--pak-b-size" || arg == "--capacity") {
      char* end = nullptr;
      const long n = std::strtol(v.c_str(), &end, 10);
      // An empty value needs its own test, because strtol reads it as 0 with nothing left over.
      // "7x" fails on the x, and a number too big for long comes back as a huge one and fails the
      // range. The limit of 99 is what a two-digit field can show.
      if (v.empty() || *end != '\0' || n < 0 || n > 99) return usage_error(arg + " needs 0 to 99");
      if (arg == "--model") options.model_code = static_cast<int>(n);
      if (arg == "--pak-b-size") options.pak_b_size = static_cast<int>(n);
      if (arg == "--capacity") options.capacity = static_cast<int>(n);
    } else if (arg == "--log") {
      // Read at once, so a log that cannot be read ends the program before a terminal exists.
      try {
        const auto bytes = lampcom::read_bounded(v, kMaxLogFileBytes);
        options.log_text = as_log(std::string(bytes.begin(), bytes.end()));
      } catch (const lampcom::DiscError& e) {
        return fail("cannot read " + v + ": " + e.what());
      }
    } else if (arg == "--log-text") {
      options.log_text = as_log(v);
    } else if (arg == "--empty-message") {
      options.empty_message = v;
    } else if (arg == "--fault") {
      if (!set_fault(options.faults, v)) return usage_error("no fault called " + v);
    }
  }

  // A Psion has its slot A; slot B only when DIR/B is there.
  std::error_code ec;
  // A folder that is already there is no error. DIR/B is not made, because its presence alone
  // tells the peer that slot B has a PAK.
  std::filesystem::create_directories(options.folder / "A", ec);
  if (ec) return fail("cannot make " + (options.folder / "A").string() + ": " + ec.message());

  // Optional so that it can be built inside the try and still live until main returns.
  std::optional<lampcom::PseudoTerminal> pty;
  int keep = -1;
  try {
    pty.emplace(true);
    // The simulator keeps the terminal open itself, so it lives on while
    // LAMPCOM closes and opens it; raw, as a serial line is.
    keep = pty->open_slave();
  } catch (const std::system_error& e) {
    return fail(e.what());
  }
  // Without raw mode the terminal would echo ORGCOM's answers back as if the PC had typed them,
  // and would treat bytes such as 0x1A or CR as control keys.
  lampcom::make_raw(keep, B4800);
  const int master = pty->master();
  const std::string path = pty->slave_path();
  // symlink refuses a path that exists, so a link left by an earlier run is removed first. The
  // result of unlink is not looked at: if the path is still in the way, symlink reports it.
  if (!link_path.empty()) {
    ::unlink(link_path.c_str());
    if (::symlink(path.c_str(), link_path.c_str()) != 0)
      return fail("cannot make the link " + link_path + ": " + std::strerror(errno));
  }

  // The handlers are in place before the path is printed, so a script that reads the path and soon
  // sends SIGTERM still gets an orderly end.
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  ::sigaction(SIGINT, &sa, nullptr);
  ::sigaction(SIGTERM, &sa, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  // endl flushes: into a pipe the line would otherwise sit in the buffer while the reader waits
  // for it. All other messages go to standard error, which leaves the path alone on standard
  // output.
  std::cout << path << std::endl;
  std::cerr << LAMPCOM_SIM_NAME ": ORGCOM under PC control on " << path
            << (link_path.empty() ? "" : " (" + link_path + ")") << ", PAKs in "
            << options.folder.string() << "\n";

  std::ofstream record;
  if (!record_path.empty()) {
    // Append mode keeps the bytes of earlier runs, and binary mode keeps them as they came.
    record.open(record_path, std::ios::binary | std::ios::app);
    if (!record) return fail("cannot write " + record_path);
  }

  // The peer works on its own copy of the options; later changes to the local ones do not reach
  // it.
  Peer peer(options);
  std::deque<std::uint8_t> out;
  auto last_input = Steady::now();
  while (!g_stop) {
    // Topping up only below the low-water mark bounds the queue while the PC reads slowly: 1023
    // waiting bytes grow by one chunk of 4134 to at most 5157.
    if (peer.log_streaming() && out.size() < kLowWater) {
      const auto more = peer.more_log();
      out.insert(out.end(), more.begin(), more.end());
    }
    // POLLOUT is asked for only with bytes waiting; an idle terminal is nearly always writable,
    // and poll would return at once and keep the loop spinning.
    pollfd p{master, static_cast<short>(POLLIN | (out.empty() ? 0 : POLLOUT)), 0};
    // The timeout also bounds how late a stop is noticed: a signal that lands between the loop's
    // test and this call waits 100 ms at most.
    const int rc = ::poll(&p, 1, kPollMs);
    if (rc < 0 && errno != EINTR) return fail(std::string("poll: ") + std::strerror(errno));
    if (rc > 0 && (p.revents & POLLIN)) {
      std::uint8_t buf[1024];
      // One read may hold part of a command or several of them; the peer keeps its state between
      // calls, so the split does not matter.
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) {
        last_input = Steady::now();
        if (record) record.write(reinterpret_cast<const char*>(buf), n).flush();
        // Input stops an endless log: what was still to go is dropped.
        if (peer.log_streaming()) out.clear();
        // A copy, because last_event() returns a reference that take() changes. The streaming test
        // has to stay ahead of take() as well, since take() clears that flag.
        const std::string before = peer.last_event();
        const auto reply = peer.take(std::span(buf, static_cast<std::size_t>(n)));
        out.insert(out.end(), reply.begin(), reply.end());
        // Only a change of text is printed, so link checks in a row show once, and of several
        // commands in one read only the last shows.
        if (verbose && peer.last_event() != before) std::cerr << peer.last_event() << "\n";
      }
    }
    if (!out.empty()) {
      // write needs contiguous memory, which a deque does not give, so the front of the queue is
      // copied out.
      std::vector<std::uint8_t> chunk(out.begin(),
                                      out.begin() + std::min<std::size_t>(out.size(), 4096));
      const ssize_t n = ::write(master, chunk.data(), chunk.size());
      // The terminal may take fewer bytes than offered; only those go, and the rest stays in order
      // for the next round. After an error nothing is removed.
      if (n > 0) out.erase(out.begin(), out.begin() + n);
    }
    // An endless log is left out because the PC is expected to be quiet while it runs. A get is
    // forgotten too: ten H sent after six quiet seconds are a link check, not a request for the
    // next file.
    if (!peer.log_streaming() && Steady::now() - last_input > kForgetAfter) {
      peer.reset();
      // Restarting the clock makes an idle line reset once in five seconds, not at every wake.
      last_input = Steady::now();
    }
  }
  // The terminal goes away with the program, so the link would point at nothing.
  if (!link_path.empty()) ::unlink(link_path.c_str());
  ::close(keep);
  return 0;
}
