// lampcom-terms: `lampcom terms`, a program of its own so that only it loads
// libical. The menus' program runs it with the arguments after "terms".
#include <string_view>
#include <vector>

#include "commands/terms_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  return lampcom::run_terms_command(args);
}
