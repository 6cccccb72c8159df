/*
 * Decides what the program is to do when it is started without a command, and builds its usage and
 * version texts. Parsing and usage share one option table, bound to a CommandLine that parsing
 * fills and usage leaves alone.
 */
#include "commands/command_line.h"

#include <array>

#include "commands/subcommands.h"
#include "options/command_args.h"

#ifndef LAMPCOM_BUILD_ID
// Has to be a string literal, because version_text joins it to its neighbours at compile time.
#define LAMPCOM_BUILD_ID "unknown"
#endif

namespace lampcom {
namespace {

constexpr std::string_view kUsageHead =
    "Usage: lampcom [--com1 DEVICE] [--lpt1 FILE] [--register FILE] [--read-unit]\n"
    "       lampcom COMMAND [ARGS...]\n"
    "       lampcom --help | --version\n"
    "\n"
    "Prepares a year of timing data for BEACONEER units (switch tables, a\n"
    "12-month schedule, the BST/GMT changeover dates), keeps it as control data\n"
    "files in the current directory, and exchanges it with a unit or a Psion\n"
    "Organiser over the serial port. Without a command it runs the menus on the\n"
    "terminal (at least 80 x 25); start it in the directory that holds the data\n"
    "files (abcdefgh.MYY, name.SCH, name.TBL, P*.LOG).\n"
    "\n";

// The table, bound to the options of `c`.
std::array<BoundOption, 6> program_options(CommandLine& c) {
  return {
      value({"--com1", 0, true, "DEVICE", "the serial device for COM1 (as LAMPCOM_COM1)"}, c.com1),
      value({"--lpt1", 0, true, "FILE",
             "append printed lines to FILE instead of printing (as\n"
             "LAMPCOM_LPT1)"},
            c.lpt1),
      value({"--register", 0, true, "FILE",
             "the unit register that keeps a record of every link\n"
             "operation (as LAMPCOM_REGISTER; default LAMPCOM.DB)"},
            c.register_file),
      flag({"--read-unit",
            0,
            false,
            {},
            "every operation of the unit link reads the unit's number\n"
            "and clock first, for its record (as LAMPCOM_READ_UNIT=1)"},
           c.read_unit),
      answered(kHelpOption),
      answered(kVersionOption),
  };
}

// Kept apart from the head because usage_text puts the options and the list of commands between
// the two.
constexpr std::string_view kUsageTail =
    "\n"
    "Environment:\n"
    "  LAMPCOM_COM1   serial device for COM1 (default /dev/ttyS0), 4800 bit/s 8N1\n"
    "  LAMPCOM_LPT1   file that printed lines are appended to; without it each\n"
    "                 report goes to the default printer through lp\n"
    "  LAMPCOM_REGISTER  the unit register (default LAMPCOM.DB)\n"
    "  LAMPCOM_READ_UNIT 1: as --read-unit; 0 or empty: not\n"
    "  NO_COLOR       draw without colours (the pairs are told apart by reverse video)\n"
    "\n"
    "See lampcom(1) for the menus, keys and files.\n";

}  // namespace

// The order of the tests sets what wins: a bad option over --help, --help over --version, and both
// over a stray operand. So "--help abc" shows the help, while "abc" alone is an unknown command.
CommandLine parse_command_line(std::span<const std::string_view> args) {
  CommandLine c;
  // The table is a temporary, but the values it stores stay in `c`.
  const ParsedArgs p = parse_options(args, program_options(c));
  // Starts as an error, so the two failing branches need to set just the message.
  c.action = CommandLine::Action::kError;
  if (!p.error.empty()) {
    c.error = p.error;
  } else if (p.has(kHelpOption.name)) {
    c.action = CommandLine::Action::kHelp;
  } else if (p.has(kVersionOption.name)) {
    c.action = CommandLine::Action::kVersion;
  } else if (!p.operands.empty()) {
    c.error = "unknown command '" + p.operands.front() + "'";
  } else {
    c.action = CommandLine::Action::kRun;
  }
  return c;
}

std::string usage_text() {
  // The table needs something to be bound to, though nothing is parsed here and the values are not
  // read.
  CommandLine unused;
  std::string text = help_text(kUsageHead, program_options(unused));
  // Without subcommands the heading is left out as well.
  if (!subcommands().empty()) {
    text += "\nCommands (lampcom COMMAND --help for each):\n";
    for (const auto& c : subcommands()) {
      std::string name = "  " + std::string(c.name);
      // Pads the name to 17 characters, or by one space if it is longer. "  check" has 7 and gets
      // 10 spaces; a name of 20 grows to 21, so it never runs into its summary.
      name.resize(std::max<std::size_t>(name.size() + 1, 17), ' ');
      text += name + std::string(c.summary) + "\n";
    }
  }
  text += kUsageTail;
  return text;
}

// The caller passes the program's name, so separate programs report the same version and build:
// "lampcom-calendar 2.0 (build unknown)" when no build id is defined.
std::string version_text(std::string_view program) {
  return std::string(program) + " 2.0 (build " LAMPCOM_BUILD_ID ")\n";
}

}  // namespace lampcom
