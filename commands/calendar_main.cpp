// lampcom-calendar: `lampcom calendar`, a program of its own so that only it
// loads cairo. The menus' program runs it with the arguments after
// "calendar", and `lampcom units --sheet` as "--units-sheet" and the
// arguments after "units".
#include <span>
#include <string_view>
#include <vector>

#include "commands/calendar_command.h"
#include "commands/command_line.h"
#include "commands/command_run.h"
#include "commands/fleet_sheet_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.size() == 1 && args.front() == "--version")
    return lampcom::print_program_text(lampcom::version_text("lampcom-calendar"));
  if (!args.empty() && args.front() == lampcom::kUnitsSheet)
    return lampcom::run_command("units", lampcom::fleet_sheet_command, std::span(args).subspan(1));
  return lampcom::run_command("calendar", lampcom::calendar_command, args);
}
