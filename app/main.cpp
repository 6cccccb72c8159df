// lampcom: prepares a year of timing data for BEACONEER units. It works in
// the current directory; LAMPCOM_COM1 names the serial device and LAMPCOM_LPT1
// a file that stands for the printer (else the default CUPS printer). Help
// files missing from the current directory are taken from where they were
// installed beside the program, or from the build tree.

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/program.h"
#include "commands/command_line.h"
#include "commands/command_run.h"
#include "commands/subcommands.h"
#include "files/atomic_save.h"
#include "files/posix_disc.h"
#include "files/trusted_path.h"
#include "platform/stop_signals.h"
#include "platform/system_clock.h"
#include "printer/printer.h"
#include "process/command_runner.h"
#include "register/keeping_register.h"
#include "register/register_location.h"
#include "serial/serial_port.h"
#include "shell/session.h"
#include "terminal/speaker.h"
#include "terminal/terminal.h"
#include "unit/unit_state.h"

namespace {

// Shown on row 25 while lp takes longer than a second over a report.
constexpr std::string_view kPrintingNote = " PRINTING ....... PLEASE WAIT ";

std::string env_or(const char* name, const char* fallback) {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

std::string option_or_env(const std::optional<std::string>& option, const char* name,
                          const char* fallback) {
  return option ? *option : env_or(name, fallback);
}

void add_directory(std::vector<std::string>& list, const std::filesystem::path& dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  const std::string path = std::filesystem::weakly_canonical(dir, ec).string();
  if (ec || path.empty()) return;
  if (std::find(list.begin(), list.end(), path) == list.end()) list.push_back(path);
}

// A folder of programs (T, the print scripts, the commands' programs) is
// used only where no one but root and this user could have put anything in
// it or on the way to it; one that fails is left out and said once.
void add_program_directory(std::vector<std::string>& list, const std::filesystem::path& dir,
                           std::vector<std::string>& refused) {
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return;
  if (auto why = lampcom::untrusted_reason(dir.string())) {
    refused.push_back(*why);
    return;
  }
  add_directory(list, dir);
}

// Texts beside the program first (installed, or the build tree), then where
// the build meant to install them. Programs from the build tree's own
// folder beside the program, from where the build meant to install them,
// and last from a moved or staged install's folder beside its bin.
lampcom::HelpPaths help_paths(std::vector<std::string>* refused_out = nullptr) {
  lampcom::HelpPaths paths;
  std::vector<std::string> refused;
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path bin = program.parent_path();
    add_directory(paths.text_dirs, bin / LAMPCOM_DATA_FROM_BIN);
    add_directory(paths.text_dirs, bin / LAMPCOM_BUILD_DATA_DIR);
    add_program_directory(paths.program_dirs, bin / LAMPCOM_BUILD_LIBEXEC_DIR, refused);
  }
  add_directory(paths.text_dirs, LAMPCOM_DATA_DIR);
  add_program_directory(paths.program_dirs, LAMPCOM_LIBEXEC_DIR, refused);
  if (!ec)
    add_program_directory(paths.program_dirs, program.parent_path() / LAMPCOM_LIBEXEC_FROM_BIN,
                          refused);
  if (refused_out) *refused_out = std::move(refused);
  return paths;
}

// A command that is a program of its own takes this process's place, as git
// runs its commands: from the program folders above, never from the working
// directory nor the PATH. What stands there under the program's name and is
// not a file of a trusted owner (a folder, a file others may write) does
// not end the search.
int run_command_program(const lampcom::Subcommand& command,
                        std::span<const std::string_view> args) {
  const lampcom::CommandRun run(command.name, std::cerr);
  std::vector<std::string> refused;
  const std::vector<std::string> dirs = help_paths(&refused).program_dirs;
  for (const std::string& dir : dirs) {
    const std::string path = dir + "/" + std::string(command.program);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || ::access(path.c_str(), X_OK) != 0) continue;
    if (auto why = lampcom::untrusted_reason(path)) {
      refused.push_back(*why);
      continue;
    }
    std::vector<std::string> words{path};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    const int error = errno;
    return run.refuse("cannot run " + path, std::strerror(error));
  }
  std::string looked;
  for (const std::string& dir : dirs) looked += (looked.empty() ? "" : ", ") + dir;
  for (const std::string& why : refused) run.refuse("not used: " + why);
  return run.refuse(std::string(command.program) +
                    " is not installed beside the program (looked in " +
                    (looked.empty() ? "no trusted libexec/lampcom folder" : looked) + ")");
}

// A save takes milliseconds; a temporary file of its pattern this old
// belongs to a save that was killed between its write and its rename, and
// never to one still running in another copy of the program.
constexpr std::chrono::seconds kStaleSaveAge{60};
// Who keeps the records of the link operations: the login name, the host
// and the device that stands for COM1.
lampcom::reg::Keeper keeper(const std::string& device) {
  lampcom::reg::Keeper k;
  k.device = device;
  if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name) k.operator_name = pw->pw_name;
  if (k.operator_name.empty()) k.operator_name = env_or("LOGNAME", env_or("USER", "").c_str());
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) == 0) k.host = host;
  return k;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lampcom;
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (!args.empty()) {
    if (const Subcommand* command = find_subcommand(args.front())) {
      const auto rest = std::span(args).subspan(1);
      // A command answers --version from its own option table; this one is
      // for a command handed to a program of its own, which alone on its
      // line would answer with that program's name (lampcom-terms).
      if (rest.size() == 1 && rest.front() == "--version") {
        std::fputs(version_text("lampcom " + std::string(command->name)).c_str(), stdout);
        return 0;
      }
      if (const auto handed = program_arguments(*command, rest))
        return run_command_program(*command, *handed);
      return command->run(rest);
    }
  }
  const CommandLine options = parse_command_line(args);
  switch (options.action) {
    case CommandLine::Action::kHelp:
      return print_program_text(usage_text());
    case CommandLine::Action::kVersion:
      return print_program_text(version_text());
    case CommandLine::Action::kError:
      return CommandRun({}, std::cerr).usage(options.error);
    case CommandLine::Action::kRun:
      break;
  }
  // The menus need a terminal to draw on and to read keys from; without one
  // nothing is drawn and nothing in the directory is touched.
  if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
    std::fprintf(stderr,
                 "lampcom: standard %s is not a terminal; the menus need one (at least 80 x "
                 "25). Try 'lampcom --help'.\n",
                 ::isatty(STDIN_FILENO) ? "output" : "input");
    return 1;
  }
  // Only tests shorten the pauses; the value is not echoed, since it could
  // hold control characters.
  const TestPauseScales pauses =
      test_pause_scales([](const char* variable) { return std::getenv(variable); });
  if (pauses.refused != nullptr) {
    std::fprintf(stderr, "lampcom: %s is not a number from 0 to 1\n", pauses.refused);
    return 1;
  }
  // Whether the unit link reads the unit first, for the register.
  const char* read_unit_env = std::getenv("LAMPCOM_READ_UNIT");
  const std::string read_unit_text = read_unit_env ? read_unit_env : "";
  if (read_unit_text != "" && read_unit_text != "0" && read_unit_text != "1") {
    std::fprintf(stderr, "lampcom: LAMPCOM_READ_UNIT is neither 1 nor 0\n");
    return 1;
  }
  remove_stale_save_files(".", kStaleSaveAge);
  // A printer job whose lp has gone away must fail as an error, not a signal.
  std::signal(SIGPIPE, SIG_IGN);
  install_stop_handlers();
  Terminal::install_crash_handlers();

  ScreenModel screen;
  try {
    Terminal terminal(screen);
    SystemClock clock(pauses.scales);
    PcSpeaker speaker(
        clock, [&terminal] { terminal.beep(); }, pauses.scales.all_real());
    std::unique_ptr<PrinterDevice> printer;
    if (const std::string lpt1 = option_or_env(options.lpt1, "LAMPCOM_LPT1", ""); !lpt1.empty())
      printer = std::make_unique<FilePrinter>(lpt1);
    else
      printer = std::make_unique<CupsPrinter>("lp", [&terminal](bool printing) {
        printing ? terminal.show_note(kPrintingNote) : terminal.clear_note();
      });
    const std::string com1 = option_or_env(options.com1, "LAMPCOM_COM1", "/dev/ttyS0");
    PosixSerialPort serial(com1);
    PosixCommandRunner commands([&terminal] { terminal.suspend(); },
                                [&terminal] { terminal.resume(); });
    PosixDisc disc(".");

    Session session(
        Platform{screen, terminal, terminal, clock, speaker, *printer, serial, commands, disc});
    session.help_paths = help_paths();
    const std::string register_file = reg::register_path(options.register_file);
    reg::KeepingRegister unit_register(register_file, keeper(com1),
                                       reg::spare_fallback_for(register_file));
    session.link_register = &unit_register;
    unit_state(session).read_unit_first = options.read_unit || read_unit_text == "1";
    run_program(session);
    terminal.present();
    return 0;
  } catch (const StopRequested& stop) {
    // The serial port and the terminal have been put back on the way here.
    return 128 + stop.signal;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lampcom: %s\n", e.what());
    return 1;
  }
}
