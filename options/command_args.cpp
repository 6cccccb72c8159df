/*
 * Command lines are read against a table of option specs. parse_args sorts the arguments into
 * options and operands in the order typed and stops at the first error; parse_options runs it and
 * then writes the results through the targets bound to each spec. The user's mistakes come back as
 * text in the error field, while a table that contradicts itself, or a question about an option it
 * lacks, throws a logic_error. The help is made from the same specs.
 */
#include "options/command_args.h"

#include <algorithm>
#include <stdexcept>

namespace lampcom {

// Without this, a misspelt name in the program would look just like an option the user did not
// give.
void ParsedArgs::require_known(std::string_view name) const {
  if (std::find(known.begin(), known.end(), name) == known.end())
    throw std::logic_error("no option " + std::string(name) + " in this command's table");
}

bool ParsedArgs::has(std::string_view name) const {
  require_known(name);
  for (const auto& [n, v] : options)
    if (n == name) return true;
  return false;
}

// The loop runs to the end, so the last of repeated options wins; the fallback stays only when
// there was none.
std::string ParsedArgs::value(std::string_view name, std::string fallback) const {
  require_known(name);
  for (const auto& [n, v] : options)
    if (n == name) fallback = v;
  return fallback;
}

std::vector<std::string> ParsedArgs::values(std::string_view name) const {
  require_known(name);
  std::vector<std::string> out;
  for (const auto& [n, v] : options)
    if (n == name) out.push_back(v);
  return out;
}

namespace {

// The option an argument names, with the value given after "=" in
// "--name=VALUE"; no spec when it names none.
struct NamedOption {
  const OptionSpec* spec = nullptr;
  std::optional<std::string_view> value;
};

// Names must match in full: neither a shortened "--out" nor a joined "-oFILE" finds "-o,
// --output". "--output=" does, with an empty value rather than none, and parse_args relies on that
// difference.
NamedOption named_option(std::string_view a, std::span<const OptionSpec> specs) {
  for (const auto& s : specs) {
    if (a == s.name || (s.letter && a.size() == 2 && a[1] == s.letter)) return {&s, std::nullopt};
    // The size comparison has to come first, as it keeps the index of the "=" inside the argument.
    if (a.size() > s.name.size() && a.starts_with(s.name) && a[s.name.size()] == '=')
      return {&s, a.substr(s.name.size() + 1)};
  }
  return {};
}

std::string label(const OptionSpec& s) {
  std::string out;
  if (s.letter) out = std::string("-") + s.letter + ", ";
  out += s.name;
  if (s.takes_value && !s.value_name.empty()) out += " " + std::string(s.value_name);
  if (s.value_optional) out += "[=" + std::string(s.value_name) + "]";
  return out;
}

}  // namespace

ParsedArgs parse_args(std::span<const std::string_view> args, std::span<const OptionSpec> specs) {
  ParsedArgs p;
  for (const auto& s : specs) p.known.push_back(s.name);
  bool only_operands = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // A lone "-" is an operand. After "--" everything is, a second "--" included.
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
    // Named in errors as it was typed: -o or --output.
    const std::string typed(a.substr(0, a.find('=')));
    if (!spec->takes_value) {
      // A bare option is stored with an empty text, so "--name=" is refused here; otherwise the
      // two could not be told apart.
      if (given && (!spec->value_optional || given->empty())) {
        p.error = "option " + typed +
                  (spec->value_optional ? " needs a value after '='" : " takes no value");
        return p;
      }
      p.options.emplace_back(spec->name, given ? std::string(*given) : "");
      // What follows is not even looked at, so a later unknown option is no error; one before it
      // has already ended the parse.
      if (spec->ends_command_line) return p;
      continue;
    }
    std::optional<std::string_view> value = given;
    // The next argument is taken whatever it looks like: in "-o --help" the value is "--help".
    // After "--output=" nothing is taken, since the empty value counts as given and fails below.
    if (!value && i + 1 < args.size()) value = args[++i];
    if (!value || value->empty()) {
      p.error = "option " + typed + " needs a value";
      return p;
    }
    p.options.emplace_back(spec->name, std::string(*value));
  }
  return p;
}

namespace {

// Compares the spec with the kind of variable it is bound to, so a wrong table fails when it is
// built, not when a user first types the option.
BoundOption bound(const OptionSpec& spec, bool takes_value, BoundOption::Target target) {
  if (spec.takes_value != takes_value)
    throw std::logic_error("option " + std::string(spec.name) +
                           (takes_value ? " is bound to a value but takes none"
                                        : " takes a value but is bound to a flag"));
  return {spec, target};
}

}  // namespace

// An option with an optional value is refused because a bool would lose the text after "=".
BoundOption flag(const OptionSpec& spec, bool& given) {
  if (spec.value_optional)
    throw std::logic_error("option " + std::string(spec.name) + " may take a value after '='");
  return bound(spec, false, &given);
}

BoundOption value(const OptionSpec& spec, std::optional<std::string>& last) {
  return bound(spec, true, &last);
}

BoundOption values(const OptionSpec& spec, std::vector<std::string>& all) {
  return bound(spec, true, &all);
}

// The target tells three cases apart: unset when the option was not given, empty for the bare
// option, and the text after "=" otherwise.
BoundOption flag_value(const OptionSpec& spec, std::optional<std::string>& given) {
  if (!spec.value_optional)
    throw std::logic_error("option " + std::string(spec.name) + " takes no value after '='");
  return bound(spec, false, &given);
}

// Bound to no variable, so parse_options writes nothing for it; its presence shows only in the
// parsed options.
BoundOption answered(const OptionSpec& spec) {
  if (!spec.ends_command_line)
    throw std::logic_error("option " + std::string(spec.name) + " sets nothing");
  return {spec, std::monostate{}};
}

std::vector<OptionSpec> option_specs(std::span<const BoundOption> table) {
  std::vector<OptionSpec> specs;
  for (const auto& o : table) specs.push_back(o.spec);
  return specs;
}

ParsedArgs parse_options(std::span<const std::string_view> args,
                         std::span<const BoundOption> table) {
  const std::vector<OptionSpec> specs = option_specs(table);
  ParsedArgs p = parse_args(args, specs);
  // Targets are written only after the whole line has parsed, so on an error the caller's
  // variables keep what they had.
  if (!p.error.empty()) return p;
  for (const auto& [name, given] : p.options) {
    // The search cannot fail, since the parsed names come from this same table; that is why the
    // result is used without a test.
    const auto o = std::find_if(table.begin(), table.end(),
                                [&](const BoundOption& b) { return b.spec.name == name; });
    const BoundOption::Target& t = o->target;
    // A flag is only ever set to true, so the caller must give it its starting value. A single
    // value is overwritten by each repeat, and a list grows.
    if (auto* b = std::get_if<bool*>(&t))
      **b = true;
    else if (auto* v = std::get_if<std::optional<std::string>*>(&t))
      **v = given;
    else if (auto* list = std::get_if<std::vector<std::string>*>(&t))
      (*list)->push_back(given);
  }
  return p;
}

std::string options_help(std::span<const OptionSpec> specs) {
  std::size_t width = 0;
  for (const auto& s : specs) width = std::max(width, label(s).size());
  // Two blanks before the widest label and two after: with "-o, --output FILE" (17 characters) as
  // the widest, help starts after 21.
  const std::string indent(2 + width + 2, ' ');
  std::string out = "Options:\n";
  for (const auto& s : specs) {
    std::string line = "  " + label(s);
    std::string_view help = s.help;
    // The first pass runs even with no help text, so that the label still gets its line. A line
    // break at the very end of the help adds no empty line.
    for (bool first = true; first || !help.empty(); first = false) {
      const auto end = help.find('\n');
      const std::string_view part = help.substr(0, end);
      if (!first) line.clear();
      // Padding only before text keeps blank help lines and bare labels free of trailing blanks.
      if (!part.empty()) line.resize(indent.size(), ' ');
      out += line;
      out += part;
      out += '\n';
      help = end == std::string_view::npos ? std::string_view() : help.substr(end + 1);
    }
  }
  return out;
}

std::string help_text(std::string_view head, std::span<const OptionSpec> specs,
                      std::string_view tail) {
  return std::string(head) + options_help(specs) + std::string(tail);
}

std::string help_text(std::string_view head, std::span<const BoundOption> table,
                      std::string_view tail) {
  return help_text(head, option_specs(table), tail);
}

// The result is 2 in every case, ready to be used as the exit status for wrong usage.
int program_usage_error(std::string_view program, std::string_view message, std::ostream& err) {
  err << program << ": " << message << "\nTry '" << program << " --help' for more information.\n";
  return 2;
}

}  // namespace lampcom
