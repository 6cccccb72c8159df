// lampcom-terms: `lampcom terms`, a program of its own so that only it loads
// libical. The menus' program runs it with the arguments after "terms", and
// `lampcom check --terms` as "--check" and the arguments after "check".
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "commands/check_command.h"
#include "commands/command_line.h"
#include "commands/subcommands.h"
#include "commands/terms_command.h"
#include "terms/term_reading.h"

int main(int argc, char** argv) {
  using namespace lampcom;
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  if (args.size() == 1 && args.front() == "--version") {
    std::cout << version_text("lampcom-terms");
    return 0;
  }
  if (!args.empty() && args.front() == kCheckWithTerms) {
    const int status =
        check_command(std::span(args).subspan(1), std::cout, std::cerr, &read_term_dates);
    std::cout.flush();
    return status;
  }
  return run_terms_command(args);
}
