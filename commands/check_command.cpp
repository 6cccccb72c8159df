#include "commands/check_command.h"

#include <array>

#include "commands/command_files.h"
#include "plan/clock_changes.h"
#include "plan/plan_checks.h"
#include "plan/plan_file.h"
#include "platform/command_args.h"

namespace lampcom {
namespace {

constexpr std::array<OptionSpec, 4> kOptions = {{
    {"--holidays", 0, true, "FILE", "more closed days, one yyyy-mm-dd (and a name) a line"},
    {"--zone", 0, true, "ZONE",
     "the time zone the changeover dates must match\n"
     "(default Europe/London, from /usr/share/zoneinfo)"},
    {"--quiet", 'q', false, {}, "print nothing; only the exit status tells"},
    {"--help", 'h', false, {}, "print this text and exit"},
}};

const std::string kHelp = help_text(
    "Usage: lampcom check [--holidays FILE]... [--zone ZONE] [--quiet] FILE...\n"
    "\n"
    "Checks each control data file (abcdefgh.MYY) or partial schedule file\n"
    "(name.SCH) and prints one line per finding, FILE: what, where:\n"
    "  a switch table on a Saturday, a Sunday or a bank holiday of England and\n"
    "  Wales; a day that names a switch table without switch times; switch\n"
    "  times that overlap or run backwards; BST/GMT dates missing or not the\n"
    "  days the clocks change; a start date unlike the name's .MYY.\n"
    "\n",
    kOptions,
    "\n"
    "Exit status: 0 nothing found, 1 something found, 2 a file could not be read.\n");

}  // namespace

int check_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  const ParsedArgs p = parse_args(args, kOptions);
  if (auto status = usage_or_help(p, "check", kHelp, out, err)) return *status;
  if (p.operands.empty()) return usage_error("check", "no file to check", err);
  const bool quiet = p.has("--quiet");

  CheckOptions options;
  options.zone = p.value("--zone", options.zone);
  if (const auto problem = options.zones->zone_problem(options.zone)) {
    if (!quiet) err << "lampcom check: " << shown_name(*problem) << "\n";
    return 2;
  }
  for (const std::string& name : p.values("--holidays")) {
    std::string reason;
    if (!read_holiday_file(name, options.extra_holidays, reason)) {
      if (!quiet) err << "lampcom check: " << shown_name(name) << ": " << reason << "\n";
      return 2;
    }
  }

  int status = 0;
  for (const std::string& name : p.operands) {
    std::string reason;
    const auto bytes = read_plan_file(name, reason);
    if (!bytes) {
      if (!quiet) err << "lampcom check: " << shown_name(name) << ": " << reason << "\n";
      status = 2;
      continue;
    }
    const auto findings = check_plan(name, *bytes, options);
    if (!findings.empty() && status == 0) status = 1;
    if (!quiet)
      for (const std::string& f : findings) out << name << ": " << f << "\n";
  }
  return status;
}

}  // namespace lampcom
