// lampcom-terms: `lampcom terms`, a program of its own so that only it loads
// libical. The menus' program runs it with the arguments after "terms", and
// `lampcom check --terms` as "--check" and the arguments after "check".
#include <span>
#include <string_view>
#include <vector>

#include "commands/check_command.h"
#include "commands/command_line.h"
#include "commands/command_run.h"
#include "commands/subcommands.h"
#include "commands/terms_command.h"
#include "terms/term_reading.h"

int main(int argc, char** argv) {
  using namespace lampcom;
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.size() == 1 && args.front() == "--version")
    return print_program_text(version_text("lampcom-terms"));
  if (!args.empty() && args.front() == kCheckWithTerms) {
    return run_command(
        "check",
        [](std::span<const std::string_view> rest, std::ostream& out, std::ostream& err) {
          return check_command(rest, out, err, &read_term_dates);
        },
        std::span(args).subspan(1));
  }
  return run_terms_command(args);
}
