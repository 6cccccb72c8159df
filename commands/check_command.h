#pragma once
// lampcom check FILE...: the findings of each plan, one line each.

#include <ostream>
#include <span>
#include <string_view>

namespace lampcom {

// Exit status 0 when nothing was found, 1 when something was, 2 when a file
// could not be read or the arguments are wrong.
int check_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace lampcom
