#pragma once
// The command lines of the program, its commands and the simulators, read
// one way: --name, --name VALUE, --name=VALUE, a one-letter alias (-o VALUE),
// "--" before operands that start with "-". Each program describes its
// options once, in a table, and its --help lists them from that table.
// --help and --version end the command line where they stand: what follows
// them is not read.
//
// Usage errors all look alike, on standard error with exit status 2:
//   PROGRAM: unknown option '--colour'
//   Try 'PROGRAM --help' for more information.

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lampcom {

struct OptionSpec {
  std::string_view name;  // "--zone"
  char letter = 0;        // 'o' for -o, 0 for none
  bool takes_value = false;
  std::string_view value_name = {};  // "ZONE": how --help shows the value
  std::string_view help = {};        // what it does; each '\n' starts a line under it
  // What follows it is not read (--help, --version): the program answers it
  // whatever else the line holds.
  bool ends_command_line = false;
  // Without takes_value: a value may still come as --name=VALUE
  // ("--csv=plain"), never as the next argument.
  bool value_optional = false;
};

// The --help and --version of the program and its commands.
inline constexpr OptionSpec kHelpOption{"--help", 'h', false, {}, "print this text and exit", true};
inline constexpr OptionSpec kVersionOption{
    "--version", 'V', false, {}, "print the version and exit", true};

struct ParsedArgs {
  // The options in the order given, each by its long name, with its value.
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> operands;
  std::string error;  // one line; empty when the arguments are good

  bool has(std::string_view name) const;
  // The last value given for the option, or `fallback`.
  std::string value(std::string_view name, std::string fallback = {}) const;
  std::vector<std::string> values(std::string_view name) const;
};

ParsedArgs parse_args(std::span<const std::string_view> args, std::span<const OptionSpec> specs);

// The options as --help lists them: "  -o, --output OUT  the file to write",
// each help text in one column, a line "Options:" above them.
std::string options_help(std::span<const OptionSpec> specs);
// --help's text: `head` (the usage and what the program does), the options,
// then `tail` (exit status, environment).
std::string help_text(std::string_view head, std::span<const OptionSpec> specs,
                      std::string_view tail = {});

// A usage error of `program` ("lampcom", "lampcom check", "beaconeer-sim"):
// the message and the hint to --help on `err`; returns the exit status 2.
int program_usage_error(std::string_view program, std::string_view message, std::ostream& err);
// The same for `lampcom COMMAND`.
int usage_error(std::string_view command, std::string_view message, std::ostream& err);
// The front of every command: bad arguments end it with usage_error, --help
// with `help` and status 0; nothing when the command goes on.
std::optional<int> usage_or_help(const ParsedArgs& p, std::string_view command,
                                 std::string_view help, std::ostream& out, std::ostream& err);

}  // namespace lampcom
