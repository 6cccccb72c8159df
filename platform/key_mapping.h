#pragma once
// ncurses key codes to the keys the PC gave: the cursor keys as extended keys
// (a 0 byte and the scan code), RETURN as 13, BACKSPACE as 8.

#include <optional>
#include <string>

namespace lampcom {

// The PC key for a key code from wgetch; nothing for codes without one.
std::optional<std::string> map_terminal_key(int code);

}  // namespace lampcom
