#include "terminal/key_mapping.h"

#include <charconv>

#include "terminal/keys.h"

namespace lampcom {
namespace {

// PC scan codes of the keys a terminal can send.
constexpr int kScanF1 = 59;  // F1 to F10 are 59 to 68
constexpr int kScanF11 = 133;
constexpr int kScanF12 = 134;
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPageUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPageDown = 81;
constexpr int kScanInsert = 82;
constexpr int kScanDelete = 83;
constexpr int kScanShiftTab = 15;

std::optional<std::string> cursor_or_function(char final_byte) {
  switch (final_byte) {
    case 'A':
      return keys::extended(kScanUp);
    case 'B':
      return keys::extended(kScanDown);
    case 'C':
      return keys::extended(kScanRight);
    case 'D':
      return keys::extended(kScanLeft);
    case 'H':
      return keys::extended(kScanHome);
    case 'F':
      return keys::extended(kScanEnd);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return keys::extended(kScanF1 + (final_byte - 'P'));
    default:
      return std::nullopt;
  }
}

// The first number of a parameter list ("15;2" gives 15); 0 when there is none.
int first_param(std::string_view params) {
  int value = 0;
  std::from_chars(params.data(), params.data() + params.size(), value);
  return value;
}

// ESC [ n ~, the VT220 editing and function keys.
std::optional<std::string> vt_key(int n) {
  switch (n) {
    case 1:
    case 7:
      return keys::extended(kScanHome);
    case 2:
      return keys::extended(kScanInsert);
    case 3:
      return keys::extended(kScanDelete);
    case 4:
    case 8:
      return keys::extended(kScanEnd);
    case 5:
      return keys::extended(kScanPageUp);
    case 6:
      return keys::extended(kScanPageDown);
    case 23:
      return keys::extended(kScanF11);
    case 24:
      return keys::extended(kScanF12);
    default:
      break;
  }
  if (n >= 11 && n <= 15) return keys::extended(kScanF1 + (n - 11));
  if (n >= 17 && n <= 21) return keys::extended(kScanF1 + 5 + (n - 17));
  return std::nullopt;
}

}  // namespace

std::string map_plain_byte(unsigned char byte) {
  switch (byte) {
    case '\r':
    case '\n':
      return keys::kReturn;
    case 127:
    case 8:
      return keys::kBackspace;
    default:
      return std::string(1, static_cast<char>(byte));
  }
}

std::optional<std::string> map_csi(std::string_view params, char final_byte) {
  // Private parameters (ESC [ ? ..., ESC [ < ... of mouse reports) and
  // intermediates are never keys.
  for (char c : params) {
    if (!((c >= '0' && c <= '9') || c == ';')) return std::nullopt;
  }
  if (final_byte == '~') return vt_key(first_param(params));
  if (final_byte == 'Z') return keys::extended(kScanShiftTab);
  // A modifier (ESC [ 1 ; 5 A for Ctrl+Up) leaves the key itself.
  return cursor_or_function(final_byte);
}

std::optional<std::string> map_ss3(char final_byte) {
  if (auto key = cursor_or_function(final_byte)) return key;
  // The keypad in application mode: ESC O p to ESC O y are its digits.
  if (final_byte >= 'p' && final_byte <= 'y') return std::string(1, '0' + (final_byte - 'p'));
  switch (final_byte) {
    case 'M':
      return keys::kReturn;
    case 'j':
      return std::string("*");
    case 'k':
      return std::string("+");
    case 'l':
      return std::string(",");
    case 'm':
      return std::string("-");
    case 'n':
      return std::string(".");
    case 'o':
      return std::string("/");
    case 'X':
      return std::string("=");
    default:
      return std::nullopt;
  }
}

std::optional<std::string> map_linux_function_key(char letter) {
  if (letter >= 'A' && letter <= 'E') return keys::extended(kScanF1 + (letter - 'A'));
  return std::nullopt;
}

}  // namespace lampcom
