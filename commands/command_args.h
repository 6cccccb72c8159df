#pragma once
// The options of the commands beside the menus, as command-line tools take
// them: --name, --name VALUE, --name=VALUE, a one-letter alias, and "--"
// before operands that start with "-".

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
  char letter;            // 'o' for -o, 0 for none
  bool takes_value;
};

struct ParsedArgs {
  std::vector<std::pair<std::string, std::string>> options;  // name, value
  std::vector<std::string> operands;
  std::string error;  // one line; empty when the arguments are good

  bool has(std::string_view name) const;
  // The last value given for the option, or `fallback`.
  std::string value(std::string_view name, std::string fallback = {}) const;
  std::vector<std::string> values(std::string_view name) const;
};

ParsedArgs parse_args(std::span<const std::string_view> args, std::span<const OptionSpec> specs);

// A usage error of `lampcom COMMAND`: the message and the hint to --help on
// standard error; returns the exit status 2.
int usage_error(std::string_view command, std::string_view message, std::ostream& err);
// The front of every command: bad arguments end it with usage_error, --help
// with its text and status 0; nothing when the command goes on.
std::optional<int> usage_or_help(const ParsedArgs& p, std::string_view command,
                                 std::string_view help, std::ostream& out, std::ostream& err);

}  // namespace lampcom
