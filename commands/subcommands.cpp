#include "commands/subcommands.h"

#include <array>
#include <iostream>

#include "commands/check_command.h"
#include "commands/diff_command.h"

namespace lampcom {
namespace {

int run_check(std::span<const std::string_view> args) {
  return check_command(args, std::cout, std::cerr);
}
int run_diff(std::span<const std::string_view> args) {
  return diff_command(args, std::cout, std::cerr);
}

// One entry per command; the table is the only list of them. The calendar
// (cairo) and the term dates (libical) are programs of their own, so that
// the menus start without those libraries.
constexpr std::array<Subcommand, 4> kSubcommands = {{
    {"check", "find weekend, holiday, switch time and BST/GMT faults in plans", run_check, {}},
    {"diff", "name every difference between two control data files", run_diff, {}},
    {"calendar", "draw the schedule's year as an A4 PDF (or --text)", nullptr, "lampcom-calendar"},
    {"terms", "a school year's control data file from its term dates", nullptr, "lampcom-terms"},
}};

}  // namespace

std::span<const Subcommand> subcommands() {
  return kSubcommands;
}

const Subcommand* find_subcommand(std::string_view name) {
  for (const auto& c : kSubcommands)
    if (c.name == name) return &c;
  return nullptr;
}

}  // namespace lampcom
