// lampcom-year: `lampcom year`, a program of its own since it reads term
// dates with the libraries only the term-date programs link. The menus'
// program runs it with the arguments after "year".
#include <string_view>
#include <vector>

#include "commands/command_line.h"
#include "commands/command_run.h"
#include "commands/year_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.size() == 1 && args.front() == "--version")
    return lampcom::print_program_text(lampcom::version_text("lampcom-year"));
  return lampcom::run_year_command(args);
}
