/*
 * Splits a command's arguments into options, operands and at most one error, guided by the
 * command's table of specs. parse_args walks the arguments once and asks named_option about those
 * that look like options; the commands then query the result by full name, even when the
 * one-letter alias was typed. usage_or_help is meant to run before the options are used, since a
 * parse that failed keeps whatever it had gathered up to the error.
 */
#include "commands/command_args.h"

namespace lampcom {

bool ParsedArgs::has(std::string_view name) const {
  for (const auto& [n, v] : options)
    if (n == name) return true;
  return false;
}

// Runs to the end instead of stopping at the first match, so "--zone A --zone B" gives B.
std::string ParsedArgs::value(std::string_view name, std::string fallback) const {
  for (const auto& [n, v] : options)
    if (n == name) fallback = v;
  return fallback;
}

std::vector<std::string> ParsedArgs::values(std::string_view name) const {
  std::vector<std::string> out;
  for (const auto& [n, v] : options)
    if (n == name) out.push_back(v);
  return out;
}

namespace {

// The option an argument names, with the value given after "=" in
// "--name=VALUE"; no spec when it names none.
struct NamedOption {
  // Points into the caller's table, which has to outlive this result.
  const OptionSpec* spec = nullptr;
  std::optional<std::string_view> value;
};

NamedOption named_option(std::string_view a, std::span<const OptionSpec> specs) {
  for (const auto& s : specs) {
    // A letter has to stand alone: with 'o' and 'q' known, "-o" matches, but "-qo" and "-oFILE"
    // name no option.
    if (a == s.name || (s.letter && a.size() == 2 && a[1] == s.letter)) return {&s, std::nullopt};
    // For "--zone=X" the name is 6 long, position 6 holds the "=" and the value starts at 7.
    // Options without a value do not take this form, so "--quiet=1" is unknown.
    if (s.takes_value && a.size() > s.name.size() && a.starts_with(s.name) &&
        a[s.name.size()] == '=')
      return {&s, a.substr(s.name.size() + 1)};
  }
  return {};
}

}  // namespace

ParsedArgs parse_args(std::span<const std::string_view> args, std::span<const OptionSpec> specs) {
  ParsedArgs p;
  bool only_operands = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // A lone "-" is an operand, and after "--" everything is.
    if (only_operands || a == "-" || !a.starts_with("-")) {
      p.operands.emplace_back(a);
      continue;
    }
    if (a == "--") {
      only_operands = true;
      continue;
    }
    const auto [spec, given] = named_option(a, specs);
    if (!spec) {
      p.error = "unknown option '" + std::string(a) + "'";
      return p;
    }
    if (!spec->takes_value) {
      p.options.emplace_back(spec->name, "");
      continue;
    }
    std::optional<std::string_view> value = given;
    // The next argument is taken as it stands, even when it starts with "-", and the index moves
    // on so that it is not parsed again. "--zone=" and an empty next argument are both refused
    // below.
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!value || value->empty()) {
      p.error = "option " + std::string(spec->name) + " needs a value";
      return p;
    }
    p.options.emplace_back(spec->name, std::string(*value));
  }
  return p;
}

int usage_error(std::string_view command, std::string_view message, std::ostream& err) {
  err << "lampcom " << command << ": " << message << "\nTry 'lampcom " << command
      << " --help' for more information.\n";
  return 2;
}

std::optional<int> usage_or_help(const ParsedArgs& p, std::string_view command,
                                 std::string_view help, std::ostream& out, std::ostream& err) {
  // An error wins over --help when both are present.
  if (!p.error.empty()) return usage_error(command, p.error, err);
  if (p.has("--help")) {
    out << help;
    return 0;
  }
  return std::nullopt;
}

}  // namespace lampcom
