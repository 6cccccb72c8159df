/*
 * Compares two plan files and turns the result into output lines and an exit status. Options are
 * parsed first, then both files are read into plans, then the pair is checked for a part they
 * share, and only then does diff_plans run. A stage that fails returns 2 before the next one
 * starts, which is why the later code can dereference both plans without asking again.
 */
#include "commands/diff_command.h"

#include <array>

#include "commands/command_files.h"
#include "commands/command_run.h"
#include "options/command_args.h"
#include "plan/plan_diff.h"
#include "plan/plan_file.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

constexpr std::string_view kHelpHead =
    "Usage: lampcom diff [--quiet] A B\n"
    "\n"
    "Compares two control data files (or partial files) and prints each\n"
    "difference on a line: the days whose switch table differs (days in a row\n"
    "on one line), each switch table cycle, the start date and the BST/GMT\n"
    "dates. A partial file is compared in what it holds, and the first line\n"
    "then says which part was compared.\n"
    "\n";
constexpr std::string_view kHelpTail =
    "\n"
    "Exit status: 0 the same, 1 different, 2 a file could not be read.\n";

}  // namespace

int diff_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  bool quiet = false;
  const std::array<BoundOption, 3> table = {
      flag({"--quiet", 'q', false, {}, "print nothing; only the exit status tells"}, quiet),
      answered(kHelpOption),
      answered(kVersionOption),
  };
  const ParsedArgs p = parse_options(args, table);
  CommandRun run("diff", err);
  if (auto status = run.usage_or_help(p, help_text(kHelpHead, table, kHelpTail), out))
    return *status;
  if (p.operands.size() != 2) return run.usage("two files to compare are needed");
  // Set after the usage checks and before the files are read, so --quiet silences the refusals
  // below while their status 2 stays.
  run.set_quiet(quiet);

  std::array<std::optional<Plan>, 2> plans;
  bool unreadable = false;
  // Both files are tried even when the first one fails, so a single run names each unreadable
  // file.
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string& name = p.operands[i];
    std::string reason;
    const auto bytes = read_plan_file(name, reason);
    if (bytes) plans[i] = plan_from_bytes(name, *bytes);
    if (!plans[i]) {
      run.refuse(name, reason);
      unreadable = true;
    }
  }
  if (unreadable) return 2;
  // One part held by both is enough: a full file against a schedule alone goes on, while a
  // schedule alone against tables alone is refused.
  if (!(plans[0]->has_schedule() && plans[1]->has_schedule()) &&
      !(plans[0]->has_tables() && plans[1]->has_tables()))
    return run.refuse(p.operands[0] + " and " + p.operands[1],
                      "a schedule and switch tables have nothing in common");
  const auto lines = diff_plans(*plans[0], p.operands[0], *plans[1], p.operands[1]);
  if (!quiet) {
    // A full file beside a partial one is compared in the part both hold:
    // said first, so "no differences" is never read as "the same file".
    for (std::size_t i = 0; i < 2; ++i) {
      const Plan& other = *plans[1 - i];
      if (!plans[i]->has_tables() && other.has_tables())
        out << "compared the schedule and its dates only: " << shown_name(p.operands[i])
            << " holds no switch tables\n";
      if (!plans[i]->has_schedule() && other.has_schedule())
        out << "compared the switch tables only: " << shown_name(p.operands[i])
            << " holds no schedule\n";
    }
    for (const auto& line : lines) out << line << "\n";
  }
  // The notes about partial files do not count: a full file whose schedule equals that of a
  // schedule-only file gives 0.
  return lines.empty() ? 0 : 1;
}

}  // namespace lampcom
