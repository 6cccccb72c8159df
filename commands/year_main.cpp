// lampcom-year: `lampcom year`, a program of its own since it reads term
// dates with the library that links libical. The menus' program runs it
// with the arguments after "year".
#include <string_view>
#include <vector>

#include "commands/year_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return lampcom::run_year_command(args);
}
