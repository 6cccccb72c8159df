#pragma once
// What a terminal sends for a key, as the key the PC gave: the cursor,
// editing and function keys as extended keys (a 0 byte and the scan code),
// RETURN as 13, BACKSPACE as 8. Terminals send the cursor keys in one of two
// forms, CSI (ESC [ A) in their normal mode and SS3 (ESC O A) in keypad
// transmit mode; both mean the same key here.

#include <optional>
#include <string>
#include <string_view>

namespace lampcom {

// A byte that is not part of an escape sequence.
std::string map_plain_byte(unsigned char byte);
// ESC [ params final: nothing for a sequence without a PC key (a mouse
// report, a key the PC did not have).
std::optional<std::string> map_csi(std::string_view params, char final_byte);
// ESC O final, the application form of the cursor keys, F1 to F4 and the
// keypad (whose Enter is ESC O M).
std::optional<std::string> map_ss3(char final_byte);
// ESC [ [ letter: F1 to F5 on the Linux console.
std::optional<std::string> map_linux_function_key(char letter);

}  // namespace lampcom
