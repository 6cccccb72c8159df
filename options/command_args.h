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
#include <variant>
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
  // The names of the table the arguments were read with.
  std::vector<std::string_view> known;

  // A name the table does not hold is a fault of the program, not "not
  // given": it throws std::logic_error.
  bool has(std::string_view name) const;
  // The last value given for the option, or `fallback`.
  std::string value(std::string_view name, std::string fallback = {}) const;
  std::vector<std::string> values(std::string_view name) const;

 private:
  void require_known(std::string_view name) const;
};

ParsedArgs parse_args(std::span<const std::string_view> args, std::span<const OptionSpec> specs);

// An option bound to the variable it sets, as the commands declare them:
// the table is the one place an option is named, so no lookup by name can
// miss it. A flag sets a bool, a value the last one given, a list every one
// in order; --help and --version are answered by the parser itself.
struct BoundOption {
  using Target =
      std::variant<std::monostate, bool*, std::optional<std::string>*, std::vector<std::string>*>;
  OptionSpec spec;
  Target target;
};
// Each throws std::logic_error when the spec does not take what the
// variable holds (a flag with a value, a value without one).
BoundOption flag(const OptionSpec& spec, bool& given);
BoundOption value(const OptionSpec& spec, std::optional<std::string>& last);
BoundOption values(const OptionSpec& spec, std::vector<std::string>& all);
// A flag that may carry a value after '=' (value_optional): the value, or
// an empty one when the flag came alone.
BoundOption flag_value(const OptionSpec& spec, std::optional<std::string>& given);
BoundOption answered(const OptionSpec& spec);  // kHelpOption, kVersionOption

// Reads the arguments as parse_args does and sets each bound variable from
// what was given; the variables are left alone when the arguments are bad.
ParsedArgs parse_options(std::span<const std::string_view> args,
                         std::span<const BoundOption> table);
std::vector<OptionSpec> option_specs(std::span<const BoundOption> table);

// The options as --help lists them: "  -o, --output OUT  the file to write",
// each help text in one column, a line "Options:" above them.
std::string options_help(std::span<const OptionSpec> specs);
// --help's text: `head` (the usage and what the program does), the options,
// then `tail` (exit status, environment).
std::string help_text(std::string_view head, std::span<const OptionSpec> specs,
                      std::string_view tail = {});
std::string help_text(std::string_view head, std::span<const BoundOption> table,
                      std::string_view tail = {});

// A usage error of `program` ("lampcom", "lampcom check", "beaconeer-sim"):
// the message and the hint to --help on `err`; returns the exit status 2.
int program_usage_error(std::string_view program, std::string_view message, std::ostream& err);
}  // namespace lampcom
