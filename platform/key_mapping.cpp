#include "platform/key_mapping.h"

#include <ncurses.h>

namespace lampcom {
namespace {

std::string extended(int scan_code) {
  return std::string{'\0', static_cast<char>(scan_code)};
}

}  // namespace

std::optional<std::string> map_terminal_key(int code) {
  switch (code) {
    case KEY_UP:
      return extended(72);
    case KEY_DOWN:
      return extended(80);
    case KEY_LEFT:
      return extended(75);
    case KEY_RIGHT:
      return extended(77);
    case KEY_HOME:
      return extended(71);
    case KEY_END:
      return extended(79);
    case KEY_PPAGE:
      return extended(73);
    case KEY_NPAGE:
      return extended(81);
    case KEY_IC:
      return extended(82);
    case KEY_DC:
      return extended(83);
    case KEY_ENTER:
    case '\n':
    case '\r':
      return std::string("\r");
    case KEY_BACKSPACE:
    case 127:
    case 8:
      return std::string("\b");
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) return extended(59 + (code - KEY_F(1)));
  if (code >= 0 && code < 256) return std::string(1, static_cast<char>(code));
  return std::nullopt;
}

}  // namespace lampcom
