/*
 * Runs `lampcom terms`: term dates in, a printed account of the year and a control data file out.
 * terms_command parses the options into TermsArgs, check_terms_args turns them into usable
 * settings or throws, and run does the work: read the inputs, make the plan, look at what stands
 * under the new name, print, then write. Failures travel up as UsageProblem, Refusal or
 * PlanRefusal and become one exit status in terms_command; a plan that was made gives 0 or 1 by
 * its clean().
 */
#include "commands/terms_command.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "commands/command_files.h"
#include "commands/command_run.h"
#include "commands/term_options.h"
#include "commands/term_plan.h"
#include "commands/term_year_calendar.h"
#include "files/file_kind.h"
#include "files/posix_disc.h"
#include "model/blend_names.h"
#include "model/dos_names.h"
#include "model/file_layouts.h"
#include "model/name_check.h"
#include "model/school_periods.h"
#include "options/command_args.h"
#include "plan/plan_checks.h"
#include "platform/errors.h"
#include "terms/term_reading.h"
#include "terms/term_schedule.h"
#include "terms/year_judge.h"
#include "text/letter_case.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

// help_text sets the option table between this text and kUsageTail. The synopsis is written by
// hand, so a new option has to be added here as well as in terms_options.
constexpr std::string_view kUsageHead =
    "Usage: lampcom terms DATES -o NAME[.MYY] (--from FILE.MYY | --tables FILE.TBL)\n"
    "                     [--start dd:mm:yy | --year YYYY] [--nation NATION]\n"
    "                     [--profile 1,1,1,1,1,0,0] [--dtend-inclusive]\n"
    "                     [--close-bank-holidays] [--open D[..D]] [--close D[..D]]\n"
    "                     [--from-date D --to-date D] [--force] [--dry-run]\n"
    "\n"
    "Makes a control data file for a school year from its term dates. DATES is\n"
    "text pasted from a term-dates page, a saved web page, a PDF leaflet, a\n"
    "workbook (.xlsx, .ods), a table (CSV, ; or tab) or an iCalendar file (.ics),\n"
    "told apart by its bytes; - is standard input. Each date found is classified\n"
    "by its words, its line's and its headings' (open, closed, the start or end\n"
    "of a term, a note that leaves the day as it is, or unknown), the\n"
    "classification and a calendar of the year are printed, and the year is\n"
    "judged: its pupil days, its gaps, its breaks and half terms.\n"
    "\n";

constexpr std::string_view kUsageTail =
    "\n"
    "Exit status: 0 made, every line classified by its words, the year judged\n"
    "sound and the checks clean; 1 made, but a line could not be told, the\n"
    "page has a mistake whose one safe reading was taken, the year is not the\n"
    "shape of one or the checks found something (each said on standard output);\n"
    "2 nothing made (the reason on standard error), as where no reading of a\n"
    "page's mistake is safe.\n";

// Holds the options in two stages: the texts as typed, then `term`, which stays at its defaults
// until check_terms_args fills it from `given`.
struct TermsArgs {
  std::string dates;
  std::optional<std::string> output;
  std::optional<std::string> from;
  std::optional<std::string> tables;
  std::optional<std::string> profile;
  TermOptionArgs given;
  TermFileOptions term;
  bool force = false;
  bool dry_run = false;
};

// The entries are bound to the members of `a`, so `a` must outlive the table and stay where it is
// until the arguments are parsed. --help and --version close the list because with_term_options
// puts the term-date options in front of --help.
std::vector<BoundOption> terms_options(TermsArgs& a) {
  const std::array<BoundOption, 8> own = {
      value({"--output", 'o', true, "NAME",
             "the new file, in the current directory; the extension\n"
             ".MYY is made from the start date when it is left out"},
            a.output),
      value({"--from", 0, true, "FILE", "take the switch tables from this control data file"},
            a.from),
      value({"--tables", 0, true, "FILE",
             "take the switch tables from this partial switch table file"},
            a.tables),
      value(
          {"--profile", 0, true, "LIST", "the table for Monday to Sunday (default 1,1,1,1,1,0,0)"},
          a.profile),
      flag({"--force", 0, false, {}, "replace an existing file"}, a.force),
      flag({"--dry-run", 0, false, {}, "show what would be made; write nothing"}, a.dry_run),
      answered(kHelpOption),
      answered(kVersionOption),
  };
  return with_term_options(own, a.given);
}

// A one-line refusal: the command ends with status 2 and writes nothing.
struct Refusal {
  std::string message;
};

// A command line that does not say what to make: a usage error, status 2.
struct UsageProblem {
  std::string message;
};

// Usage errors are looked for first, and the values of the term-date options last. After a normal
// return a.output is set, at most one of --from and --tables is given, and a.term is ready; run
// and read_tables rely on this.
void check_terms_args(const ParsedArgs& p, TermsArgs& a) {
  if (p.operands.size() != 1)
    throw UsageProblem{p.operands.empty()
                           ? "no DATES file given"
                           : "one DATES file only, not " + std::to_string(p.operands.size())};
  a.dates = p.operands.front();
  if (!a.output) throw UsageProblem{"-o NAME is needed: the file to make"};
  if (a.from && a.tables)
    throw UsageProblem{"the switch tables come from --from FILE or --tables FILE.TBL: give one"};
  // A dry run shows the year; only a file written needs its switch tables.
  if (!a.from && !a.tables && !a.dry_run)
    throw UsageProblem{"the switch tables come from --from FILE or --tables FILE.TBL: give one"};
  if (const auto error = term_file_options(a.given, a.term)) throw Refusal{*error};
}

// Splits at the commas and takes one digit from each part: "1,1,1,1,1,0,0" fills Monday to Sunday
// in seven rounds. An empty part, from "1,,1" or a comma at the end, has no digit and is refused,
// and so is a blank after a comma.
WeekProfile parse_profile(const std::string& text) {
  WeekProfile p{};
  std::size_t n = 0, from = 0;
  for (;;) {
    const std::size_t comma = text.find(',', from);
    // Without a further comma the count is npos, which takes the rest of the text.
    const std::string part = text.substr(from, comma == std::string::npos ? comma : comma - from);
    // The tests run in this order for a reason: the count guards the write to p[n] when there is
    // an eighth part, and the size guards the look at part[0].
    if (n >= p.size() || part.size() != 1 || part[0] < '0' || part[0] > '4')
      throw Refusal{"--profile " + text + ": seven tables 0-4, Monday to Sunday, as 1,1,1,1,1,0,0"};
    p[n++] = part[0] - '0';
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // Too few parts end the loop without complaint, as "1,1" does with n at 2, so the count is
  // checked again here.
  if (n != p.size())
    throw Refusal{"--profile " + text + ": seven tables 0-4, Monday to Sunday, as 1,1,1,1,1,0,0"};
  return p;
}

// With directory "plans", "dates.txt" becomes "plans/dates.txt"; an absolute name is left alone.
// For "" and "." the name is used as typed.
std::string host_name(const std::string& directory, const std::string& name) {
  return name.starts_with('/') || directory.empty() || directory == "." ? name
                                                                        : directory + "/" + name;
}

// At most `limit` bytes of a regular file (never a wait on a FIFO); a longer
// one is refused, and so is anything that is not a plain file.
std::vector<std::uint8_t> read_input(const std::string& directory, const std::string& name,
                                     std::size_t limit) {
  std::string reason;
  auto bytes = read_named_file(host_name(directory, name), limit, reason);
  if (!bytes) throw Refusal{name + ": " + reason};
  // Moved by hand: `*bytes` is inside an optional, so a plain return would copy the whole file.
  return std::move(*bytes);
}

// A page pasted into the terminal or piped in, "-": at most `limit` bytes.
std::vector<std::uint8_t> standard_input(std::size_t limit) {
  std::string reason;
  auto bytes = read_standard_input(limit, reason);
  if (!bytes) throw Refusal{"-: " + reason};
  return std::move(*bytes);
}

// The tables of a control data file (its four records, as they are) or of
// a partial switch table file.
SwitchRecords read_tables(const std::string& directory, const TermsArgs& a) {
  // Reached only in a dry run, since check_terms_args refuses a real one without tables. The
  // schedule is then built on value-initialised records, and run asks for no checks of it.
  if (!a.from && !a.tables) return SwitchRecords{};
  // The limit given to read_input is the exact size of the file kind, so a longer file is refused
  // there and a shorter one by the tables_of_ function.
  if (a.from)
    return tables_of_control_data(read_input(directory, *a.from, kControlDataFileSize), *a.from);
  return tables_of_switch_table_file(read_input(directory, *a.tables, kPartialSwitchTableFileSize),
                                     *a.tables);
}

void print_made(std::ostream& out, const std::string& name, const TermSchedule& made,
                const WeekProfile& profile) {
  // The heading line is printed whatever the date; the periods follow only if the start date's
  // text reads back as a real date.
  const ControlData& d = made.data;
  out << name << ": the year from " << d.start_date_text << ", BST " << d.bst_date_text << ", GMT "
      << d.gmt_date_text << ", week profile";
  for (std::size_t i = 0; i < profile.size(); ++i) out << (i ? "," : " ") << profile[i];
  out << '\n';
  // As the FROM/TO extraction prints them.
  if (const auto start = real_start_date(d.start_date_text))
    for (const SchoolPeriod& p : school_periods(d, *start))
      out << period_from_text(p.from) << period_paper_to_text(p.to) << '\n';
}

int run(const TermsArgs& a, const std::string& directory, std::ostream& out) {
  // `raw` owns the bytes and `text` only views them, so `raw` has to stay alive while the dates
  // are read.
  const auto raw = a.dates == "-" ? standard_input(kLargestDatesFile)
                                  : read_input(directory, a.dates, kLargestDatesFile);
  const std::string_view text(reinterpret_cast<const char*>(raw.data()), raw.size());
  // The profile and the tables are settled before the dates are read, so a mistake in either is
  // refused without any report of the dates.
  const WeekProfile profile = a.profile ? parse_profile(*a.profile) : kSchoolWeek;
  const SwitchRecords records = read_tables(directory, a);
  TermDates dates;
  try {
    dates = read_term_dates(text, a.term.read);
  } catch (const TermDatesError& e) {
    throw Refusal{a.dates + ": " + e.what()};
  }
  // A lambda called on the spot lets `plan` be const and still have a catch around its making.
  // When the plan is refused and some entries were read, their classification is printed first, so
  // the operator sees which lines led there; the refusal then goes on to terms_command.
  const TermPlan plan = [&] {
    try {
      // The last argument asks for the file's checks only when real switch tables were given.
      return make_term_plan(dates, a.dates, a.term, profile, records, *a.output,
                            a.from || a.tables);
    } catch (const PlanRefusal&) {
      if (!dates.entries.empty()) out << term_dates_report(shown_name(a.dates), dates);
      throw;
    }
  }();
  const std::string& name = plan.name;
  PosixDisc disc(directory);
  // What stands under the name is judged before anything is printed: a
  // directory D.926 is not a file that exists, nor one that can be made.
  if (const auto reason = not_a_file_reason(disc.host_path(name)))
    throw Refusal{name + " " + *reason + ": nothing made"};
  // A dry run passes even when the file exists, as it writes nothing.
  if (!a.dry_run && !a.force && disc.exists(name))
    throw Refusal{name + " exists: give --force to replace it"};

  const std::string dates_name = shown_name(a.dates);
  // The year is printed before the file is written, so a failed write ends with status 2 but
  // leaves the report on the output.
  out << term_year_report(dates_name, plan.year);
  out << dates_name << ": the nation: " << plan.nation_line << '\n';
  out << term_year_calendar(plan.year, plan.judgement);
  out << dates_name << ": " << plan.judgement.pupil_days << " pupil days\n";
  print_made(out, name, plan.made, profile);
  if (a.dry_run) {
    out << name << ": not written (--dry-run)\n";
  } else {
    std::string reason;
    if (!write_named_file(disc.host_path(name), plan.bytes, reason))
      throw Refusal{name + ": " + reason};
    out << name << ": written, " << plan.bytes.size() << " bytes\n";
  }
  for (const auto& d : plan.year.doubts) out << dates_name << ": " << d << '\n';
  for (const PageFinding& f : plan.page_findings)
    out << dates_name << ": " << f.where << ": " << f.text << '\n';
  // Printed for information: clean() does not look at left_out, so these lines alone still give
  // status 0.
  for (const std::string& line : plan.judgement.left_out) out << dates_name << ": " << line << '\n';
  for (const YearFinding& f : plan.judgement.findings) out << dates_name << ": " << f.text << '\n';
  // A dry run with no switch tables shows the year; the file's checks
  // need its tables.
  if (!a.from && !a.tables)
    out << name << ": no switch tables given: the file's own checks are not run\n";
  for (const auto& f : plan.checks) out << name << ": " << f << '\n';
  // Status 1 still means the file was made, or shown in a dry run; it says that something above
  // needs reading.
  return plan.clean() ? 0 : 1;
}

}  // namespace

int terms_command(std::span<const std::string_view> args, const std::string& directory,
                  std::ostream& out, std::ostream& err) {
  TermsArgs a;
  const std::vector<BoundOption> table = terms_options(a);
  const ParsedArgs p = parse_options(args, table);
  const CommandRun command("terms", err);
  // A status comes back when the parse already settles the matter, such as a call for help;
  // otherwise the command goes on.
  if (auto status = command.usage_or_help(p, help_text(kUsageHead, table, kUsageTail), out))
    return *status;
  // Refusal and UsageProblem have no base class, so the std::exception handler would not catch
  // them: each needs its own. UsageProblem goes to usage() and the rest to refuse().
  try {
    check_terms_args(p, a);
    return run(a, directory, out);
  } catch (const UsageProblem& u) {
    return command.usage(u.message);
  } catch (const Refusal& r) {
    return command.refuse(r.message);
  } catch (const PlanRefusal& r) {
    return command.refuse(r.what());
  } catch (const std::exception& e) {
    // Nothing was written: the save is the last step that can fail.
    return command.refuse(e.what());
  }
}

// The directory "." makes host_name leave the typed names as they are.
int run_terms_command(std::span<const std::string_view> args) {
  return run_command(
      "terms",
      [](std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
        return terms_command(args, ".", out, err);
      },
      args);
}

}  // namespace lampcom
