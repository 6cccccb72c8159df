/*
 * Draws the year of one plan file as a PDF or as text, with the findings of the same checks that
 * `lampcom check` runs. The option table writes into CalendarArgs; the command then settles the
 * checks' options, reads and decodes the plan, lays out the year, and only after that chooses
 * where the result goes. Each step that fails ends the command through the CommandRun, so a bad
 * argument or an unusable plan is refused before any output file is touched. Printing comes last,
 * from what has already been written.
 */
#include "commands/calendar_command.h"

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "commands/check_options.h"
#include "commands/command_files.h"
#include "commands/command_run.h"
#include "options/command_args.h"
#include "plan/calendar_year.h"
#include "plan/clock_changes.h"
#include "plan/plan_checks.h"
#include "plan/plan_file.h"
#include "platform/errors.h"
#include "printer/printer.h"
#include "process/command_runner.h"
#include "renderers/calendar_pdf.h"
#include "renderers/calendar_text.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

// What the options leave behind. The optional members keep "not given" apart from a given value:
// without `output` the destination depends on --text, and without `nation` the default of
// CheckOptions stands.
struct CalendarArgs {
  std::optional<std::string> output;
  bool text = false;
  bool print = false;
  CheckOptionArgs checks;
  std::optional<std::string> nation;
};

// The table is bound to the members of `a`, so `a` has to outlive it. Parsing and the help text
// both use it, which keeps the two in step.
std::array<BoundOption, 8> calendar_options(CalendarArgs& a) {
  return {
      value({"--output", 'o', true, "OUT",
             "the file to write (default: FILE with .pdf added; with\n"
             "--text, standard output); - for standard output. A\n"
             "device, FIFO, socket or directory of that name is\n"
             "refused"},
            a.output),
      flag({"--text", 0, false, {}, "the same calendar as 80-column text"}, a.text),
      flag({"--print",
            0,
            false,
            {},
            "print it as well: the PDF with lp, the text as the\n"
            "menus print (LAMPCOM_LPT1, else lp)"},
           a.print),
      holidays_option(a.checks),
      zone_option(a.checks),
      value({"--nation", 0, true, "NATION",
             "whose bank holidays: england (default), wales,\n"
             "scotland or northern-ireland"},
            a.nation),
      answered(kHelpOption),
      answered(kVersionOption),
  };
}

constexpr std::string_view kHelpHead =
    "Usage: lampcom calendar [-o OUT] [--text] [--print] [--holidays FILE]...\n"
    "                        [--zone ZONE] [--nation NATION] FILE\n"
    "\n"
    "Draws the year of a control data file (or partial schedule file) on one\n"
    "A4 landscape page as PDF: twelve months from the start month, each day\n"
    "coloured by its switch table, weekends, bank holidays and the BST/GMT\n"
    "days marked, a legend with each table's switch times, and the findings of\n"
    "lampcom check at the foot.\n"
    "\n";
constexpr std::string_view kHelpTail =
    "\n"
    "Exit status: 0 written, 2 the file could not be read or the calendar\n"
    "could not be written or printed.\n";

// Compares the files themselves, not the spelling of their names, so "./x" and "x", or two links
// to one file, count as the same. An output that does not exist yet gives an error or false, and
// both mean it is a different file.
bool same_file(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

// The text calendar through the printer the menus use.
void print_lines(const std::vector<std::string>& lines) {
  const char* lpt1 = std::getenv("LAMPCOM_LPT1");
  std::unique_ptr<PrinterDevice> printer;
  // An empty LAMPCOM_LPT1 counts as not set, so the lines then go to lp.
  if (lpt1 && *lpt1)
    printer = std::make_unique<FilePrinter>(lpt1);
  else
    printer = std::make_unique<CupsPrinter>();
  for (const auto& line : lines) printer->write_line(line);
  printer->end_report();
}

}  // namespace

// The PDF through lp, started directly: the name is one argument, never
// read by a shell, and a name that starts with "-" is not taken for an
// option.
void print_pdf(const std::string& path, const std::string& title, const std::string& what) {
  PosixCommandRunner runner(nullptr, nullptr);
  // "-year.pdf" is passed as "./-year.pdf": the same file, but lp can no longer read it as an
  // option.
  const std::string file = path.starts_with("-") ? "./" + path : path;
  const int status = runner.run("lp", {"-s", "-t", title, file});
  if (status != 0)
    throw PrinterError("lp did not take the " + what + " (exit status " + std::to_string(status) +
                       ")");
}

int calendar_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  CalendarArgs a;
  // Parsing through this table fills `a`, so `a` is read only after the next line.
  const auto table = calendar_options(a);
  const ParsedArgs p = parse_options(args, table);
  CommandRun run("calendar", err);
  if (auto status = run.usage_or_help(p, help_text(kHelpHead, table, kHelpTail), out))
    return *status;
  if (p.operands.size() != 1) return run.usage("one file to draw is needed");
  const std::string& name = p.operands.front();
  auto fail = [&run](const std::string& who, const std::string& reason) {
    return run.refuse(who, reason);
  };

  // Without --nation the nation already in CheckOptions is kept; a name that nation_named does not
  // know is a usage error, not a silent default.
  CheckOptions options;
  if (const auto refused = read_check_options(a.checks, options, run)) return *refused;
  if (a.nation) {
    const auto nation = nation_named(*a.nation);
    if (!nation)
      return run.usage("--nation " + *a.nation + ": england, wales, scotland or northern-ireland");
    options.nation = *nation;
  }

  std::string reason;
  const auto bytes = read_plan_file(name, reason);
  if (!bytes) return fail(name, reason);
  // The bytes may be in order and still hold nothing to draw: a switch table file on its own has
  // no days to colour.
  const auto plan = plan_from_bytes(name, *bytes);
  if (!plan || !plan->has_schedule())
    return fail(name, "a partial switch table file holds no schedule to draw");
  // The findings are made from the same bytes and options as the calendar, so the foot of the page
  // matches what is drawn above it.
  const auto cal =
      calendar_year(*plan, name, options, check_plan(name, *bytes, options), local_today());
  if (!cal) return fail(name, "no start date (bytes 32, 64 and 96), so there is no year to draw");

  const bool as_text = a.text;
  const bool print = a.print;
  // ".pdf" is added to the whole name and replaces nothing: "school.SCH" gives "school.SCH.pdf".
  // The empty string is the text calendar's default and means standard output, as "-" does.
  const std::string output = a.output.value_or(as_text ? "" : name + ".pdf");
  // "-o -": the calendar goes to standard output, as a stream.
  const bool to_stream = output.empty() || output == "-";
  // lp is given a file name, so a PDF sent to a stream cannot be printed. The text has no such
  // limit, since print_lines works from the lines in memory.
  if (!as_text && print && to_stream)
    return run.usage("--print of the PDF needs a file: name one with -o");
  // Tested before anything is rendered or saved, because writing the output would replace the plan
  // with its own calendar.
  if (!to_stream && same_file(output, name))
    return fail(output, "is the file being drawn; name another output");

  // Covers rendering, writing and printing alike, so a PrinterError from print_pdf also becomes a
  // refusal with its status.
  try {
    if (as_text) {
      const auto lines = calendar_text(*cal);
      if (to_stream) {
        for (const auto& line : lines) out << line << "\n";
      } else {
        // The lines are joined into one buffer, a newline after each, so that the file is saved in
        // a single call and its size can be reported.
        std::vector<std::uint8_t> text;
        for (const auto& line : lines) {
          text.insert(text.end(), line.begin(), line.end());
          text.push_back('\n');
        }
        if (!write_named_file(output, text, reason)) return fail(output, reason);
        out << shown_name(output) << ": written, " << text.size() << " bytes\n";
      }
      // Runs for a file and for standard output alike; if the printer fails, what was written
      // before stays.
      if (print) print_lines(lines);
      return 0;
    }
    const auto pdf = calendar_pdf(*cal);
    if (to_stream) {
      // Whether standard output took it all is checked as the command ends.
      out.write(reinterpret_cast<const char*>(pdf.data()),
                static_cast<std::streamsize>(pdf.size()));
      return 0;
    }
    if (!write_named_file(output, pdf, reason)) return fail(output, reason);
    out << shown_name(output) << ": written, " << pdf.size() << " bytes\n";
    // The PDF is complete under its name by now, as lp opens it by that name. When lp refuses, the
    // command fails but the file is kept.
    if (print) print_pdf(output, "LAMPCOM calendar", "calendar");
  } catch (const std::exception& e) {
    // With the default text output there is no output name to blame, so the message names the plan
    // instead.
    return fail(output.empty() ? name : output, e.what());
  }
  return 0;
}

}  // namespace lampcom
