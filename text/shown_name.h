#pragma once
// Text from outside (a file's name, an argument, a register's field) as it
// can be shown on one line: a control character could clear the terminal,
// move its cursor or end the line, so each is written as \n, \t or \xNN.

#include <string>
#include <string_view>

namespace lampcom {

std::string shown_name(std::string_view name);
bool has_control_characters(std::string_view name);

}  // namespace lampcom
