#pragma once
// lampcom diff A B: the differences of two plans, one line each.

#include <ostream>
#include <span>
#include <string_view>

namespace lampcom {

// Exit status 0 when the files hold the same, 1 when they differ, 2 when a
// file could not be read or the arguments are wrong.
int diff_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err);

}  // namespace lampcom
