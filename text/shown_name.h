#pragma once
// Text from outside (a file's name, an argument, a register's field) as it
// can be shown on one line: a control character could clear the terminal,
// move its cursor or end the line, so each is written as \n, \t or \xNN;
// so are the C1 controls and bytes that are not UTF-8. UTF-8 stays as it is.

#include <string>
#include <string_view>

namespace lampcom {

std::string shown_name(std::string_view name);
// A C0 control or DEL: a name holding one is refused, not only shown.
bool has_control_characters(std::string_view name);

}  // namespace lampcom
