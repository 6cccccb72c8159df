#pragma once
// The options of the commands beside the menus, as command-line tools take
// them: --name, --name VALUE, --name=VALUE, a one-letter alias, and "--"
// before operands that start with "-".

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

}  // namespace lampcom
