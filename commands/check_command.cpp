#include "commands/check_command.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_files.h"
#include "commands/term_options.h"
#include "options/command_args.h"
#include "plan/clock_changes.h"
#include "plan/plan_checks.h"
#include "plan/plan_file.h"

namespace lampcom {
namespace {

constexpr std::array<OptionSpec, 5> kOptions = {{
    {"--holidays", 0, true, "FILE", "more closed days, one yyyy-mm-dd (and a name) a line"},
    {"--terms", 0, true, "DATES",
     "term dates, read as lampcom terms reads them (with\n"
     "the options below): their doubts, and the school days\n"
     "without a table or closed days with one"},
    {"--zone", 0, true, "ZONE",
     "the time zone the changeover dates must match\n"
     "(default Europe/London, from /usr/share/zoneinfo)"},
    {"--quiet", 'q', false, {}, "print nothing; only the exit status tells"},
    kHelpOption,
}};

constexpr std::string_view kHelpHead =
    "Usage: lampcom check [--holidays FILE]... [--zone ZONE] [--terms DATES] [-q]\n"
    "                     FILE...\n"
    "\n"
    "Checks each control data file (abcdefgh.MYY) or partial schedule file\n"
    "(name.SCH) and prints one line per finding, FILE: what, where:\n"
    "  a switch table on a Saturday, a Sunday or a bank holiday of England and\n"
    "  Wales; a day that names a switch table without switch times; switch\n"
    "  times that overlap or run backwards; BST/GMT dates missing or not the\n"
    "  days the clocks change; a start date unlike the name's .MYY.\n"
    "\n";
constexpr std::string_view kHelpTail =
    "\n"
    "Exit status: 0 nothing found, 1 something found, 2 a file could not be read.\n";

}  // namespace

int check_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  return check_command(args, out, err, nullptr);
}

int check_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                  TermDatesReader read_dates) {
  const std::vector<OptionSpec> specs = with_term_options(kOptions);
  const ParsedArgs p = parse_args(args, specs);
  if (auto status = usage_or_help(p, "check", help_text(kHelpHead, specs, kHelpTail), out, err))
    return *status;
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

  if (p.has("--nation")) {
    const auto nation = nation_named(p.value("--nation"));
    if (!nation)
      return usage_error(
          "check",
          "--nation " + p.value("--nation") + ": england, wales, scotland or northern-ireland",
          err);
    options.nation = *nation;
  }

  int status = 0;
  std::optional<TermYear> terms;
  SchoolDays school_days;
  if (p.has("--terms")) {
    const std::string name = p.value("--terms");
    TermFileOptions term_options;
    if (const auto error = term_file_options(p, term_options)) {
      if (!quiet) err << "lampcom check: " << *error << "\n";
      return 2;
    }
    if (read_dates == nullptr) {
      // The program hands `check --terms` to lampcom-terms; only a caller
      // that gives no reader gets here.
      if (!quiet) err << "lampcom check: --terms: the term dates are read by lampcom-terms\n";
      return 2;
    }
    std::string reason;
    const auto bytes = read_named_file(name, kLargestDatesFile, reason);
    if (!bytes) {
      if (!quiet) err << "lampcom check: " << shown_name(name) << ": " << reason << "\n";
      return 2;
    }
    try {
      const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
      terms = resolve_term_year(read_dates(text, term_options.read), term_options.year);
    } catch (const TermDatesError& e) {
      if (!quiet) err << "lampcom check: " << shown_name(name) << ": " << e.what() << "\n";
      return 2;
    }
    school_days = SchoolDays{terms->start, open_days(*terms)};
    options.terms = &school_days;
    if (!terms->doubts.empty()) status = 1;
    if (!quiet)
      for (const std::string& d : terms->doubts) out << name << ": " << d << "\n";
  }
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
