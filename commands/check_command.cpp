/*
 * Checks plan files and reports what it finds through lines of text and an exit status. Term
 * dates, when given, come first: they are read, resolved into a year and turned into school days,
 * which the options then point to while the plans are checked one after another. The status is
 * gathered over the whole run, and a refused plan does not keep the later ones from being checked.
 */
#include "commands/check_command.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "commands/check_options.h"
#include "commands/command_files.h"
#include "commands/command_run.h"
#include "commands/term_options.h"
#include "options/command_args.h"
#include "plan/clock_changes.h"
#include "plan/plan_checks.h"
#include "plan/plan_file.h"
#include "terms/nation_words.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

// Filled by parse_options through the table that check_options builds, so it has to outlive that
// table.
struct CheckArgs {
  CheckOptionArgs checks;
  std::optional<std::string> terms;
  bool quiet = false;
  TermOptionArgs term;
};

// The command's own options are joined with those of the term dates, and --nation comes from the
// latter.
std::vector<BoundOption> check_options(CheckArgs& a) {
  const std::array<BoundOption, 6> own = {
      holidays_option(a.checks),
      value({"--terms", 0, true, "DATES",
             "term dates, read as lampcom terms reads them (with\n"
             "the options below): their doubts, and the school days\n"
             "without a table or closed days with one"},
            a.terms),
      zone_option(a.checks),
      flag({"--quiet", 'q', false, {}, "print nothing; only the exit status tells"}, a.quiet),
      answered(kHelpOption),
      answered(kVersionOption),
  };
  return with_term_options(own, a.term);
}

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

// Without a reader, --terms is refused and the rest works as usual.
int check_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  return check_command(args, out, err, nullptr);
}

// Faults in the arguments or the term dates end the command at once with a refusal; a fault in one
// plan is noted in the status and the loop goes on.
int check_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err,
                  TermDatesReader read_dates) {
  CheckArgs a;
  const std::vector<BoundOption> table = check_options(a);
  const ParsedArgs p = parse_options(args, table);
  CommandRun run("check", err);
  if (auto status = run.usage_or_help(p, help_text(kHelpHead, table, kHelpTail), out))
    return *status;
  if (p.operands.empty()) return run.usage("no file to check");
  const bool quiet = a.quiet;
  // Set ahead of the refusals below; the usage errors above are raised before it.
  run.set_quiet(quiet);

  CheckOptions options;
  if (const auto refused = read_check_options(a.checks, options, run)) return *refused;

  // This nation is for the checks of the plans and counts without --terms too. The term dates take
  // theirs from `term_options`.
  if (a.term.nation) {
    const auto nation = nation_named(*a.term.nation);
    if (!nation)
      return run.usage("--nation " + *a.term.nation +
                       ": england, wales, scotland or northern-ireland");
    options.nation = *nation;
  }

  int status = 0;
  std::optional<TermYear> terms;
  // Declared outside the block below because `options` keeps a pointer to it, which check_plan is
  // given for each plan. Inside the block it would be gone before the first one.
  SchoolDays school_days;
  if (a.terms) {
    const std::string& name = *a.terms;
    TermFileOptions term_options;
    if (const auto error = term_file_options(a.term, term_options)) return run.refuse(*error);
    // The program hands `check --terms` to lampcom-terms; only a caller
    // that gives no reader gets here.
    if (read_dates == nullptr)
      return run.refuse("--terms: the term dates are read by lampcom-terms");
    std::string reason;
    const auto bytes = read_named_file(name, kLargestDatesFile, reason);
    if (!bytes) return run.refuse(name, reason);
    try {
      const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
      TermDates dates = read_dates(text, term_options.read);
      // The order matters: the nation's holidays are put to the dates before the year is resolved
      // from them, and take_safe_readings needs the resolved year.
      close_nation_holidays(dates, term_options.year.nation);
      terms = resolve_term_year(dates, term_options.year);
      take_safe_readings(dates, term_options.year, *terms);
      // A reading taken of a page's mistake decides the days checked.
      for (const PageFinding& f : dates.findings)
        if (f.chosen) terms->doubts.push_back(f.where + ": " + f.text);
    } catch (const TermDatesError& e) {
      return run.refuse(name, e.what());
    }
    // Taken after the readings, so the open days come from the year as those steps leave it.
    school_days = SchoolDays{terms->start, open_days(*terms)};
    options.terms = &school_days;
    // A doubt about the term dates counts as something found, so the status can be 1 even when no
    // plan has a finding.
    if (!terms->doubts.empty()) status = 1;
    if (!quiet)
      for (const std::string& d : terms->doubts) out << shown_name(name) << ": " << d << "\n";
  }
  for (const std::string& name : p.operands) {
    std::string reason;
    const auto bytes = read_plan_file(name, reason);
    if (!bytes) {
      // The refusal's 2 replaces a 1 from an earlier file, and the loop goes on to the next name.
      status = run.refuse(name, reason);
      continue;
    }
    const auto findings = check_plan(name, *bytes, options);
    // Raised from 0 only, so a 2 is kept: findings, then an unreadable file, then findings again
    // give 1, 2, 2. It is set apart from the printing, so --quiet does not change it.
    if (!findings.empty() && status == 0) status = 1;
    if (!quiet)
      for (const std::string& f : findings) out << shown_name(name) << ": " << f << "\n";
  }
  return status;
}

}  // namespace lampcom
