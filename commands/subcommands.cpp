/*
 * Looks up a command by name in one constant table and decides whether it runs in this process or
 * in another program. A null `run` always means the other program; a command with `run` goes there
 * when its program_option is among the arguments.
 */
#include "commands/subcommands.h"

#include <array>

#include "commands/check_command.h"
#include "commands/command_run.h"
#include "commands/diff_command.h"
#include "commands/sites_command.h"
#include "commands/units_command.h"

namespace lampcom {
namespace {

int run_check(std::span<const std::string_view> args) {
  return run_command(
      "check",
      [](std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
        return check_command(args, out, err);
      },
      args);
}
int run_diff(std::span<const std::string_view> args) {
  return run_command("diff", diff_command, args);
}

// One entry per command; the table is the only list of them. The calendar
// (cairo) and the term dates (libical) are programs of their own, so that
// the menus start without those libraries.
constexpr std::array<Subcommand, 7> kSubcommands = {{
    {"check", "find weekend, holiday, switch time and BST/GMT faults in plans", run_check,
     "lampcom-terms", "--terms", kCheckWithTerms},
    {"diff", "name every difference between two control data files", run_diff, {}},
    {"calendar", "draw the schedule's year as an A4 PDF (or --text)", nullptr, "lampcom-calendar"},
    {"terms", "a school year's control data file from its term dates", nullptr, "lampcom-terms"},
    {"units", "the register's units: history, export, merge, due, fleet sheet", run_units_command,
     "lampcom-calendar", "--sheet", kUnitsSheetFirst},
    {"sites", "the fleet's sites: import a council's list, retire, rename", run_sites_command, {}},
    {"year", "every site's plan for a year in one run, checked and assigned", nullptr,
     "lampcom-year"},
}};

}  // namespace

std::span<const Subcommand> subcommands() {
  return kSubcommands;
}

// Exact match, case included. The pointer is into the static table, so it stays valid; null when
// no name matches.
const Subcommand* find_subcommand(std::string_view name) {
  for (const auto& c : kSubcommands)
    if (c.name == name) return &c;
  return nullptr;
}

// The views returned point at the caller's arguments and must not outlive them.
std::optional<std::vector<std::string_view>> program_arguments(
    const Subcommand& command, std::span<const std::string_view> args) {
  std::vector<std::string_view> out;
  if (!command.run) {
    out.assign(args.begin(), args.end());
    return out;
  }
  // An empty option has to stop here: the loop below would take an empty argument as a match for
  // it.
  if (command.program_option.empty()) return std::nullopt;
  for (std::string_view a : args) {
    if (a == "--") break;  // operands from here
    // "--terms" and "--terms=a.ics" match, "--termsx" does not. The size test keeps the index
    // inside the view.
    const bool given = a == command.program_option || (a.starts_with(command.program_option) &&
                                                       a.size() > command.program_option.size() &&
                                                       a[command.program_option.size()] == '=');
    if (!given) continue;
    out.push_back(command.program_first);
    // The option itself is passed on: `check --terms a.ics` becomes `--check --terms a.ics`.
    out.insert(out.end(), args.begin(), args.end());
    return out;
  }
  return std::nullopt;
}

}  // namespace lampcom
