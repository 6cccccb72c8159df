/*
 * Reads numbers and cuts pieces out of texts; input that does not fit gives 0 or a shorter text,
 * not an error.
 */
#include "model/text_values.h"

#include <cctype>

namespace lampcom {

long decimal_value(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // Later digits are passed over once nine significant ones are held, so the value stays below
    // 1000000000 and fits a 32-bit long.
    if (value < 100000000) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

long hex_value(std::string_view text) {
  long value = 0;
  for (char ch : text) {
    int digit;
    if (ch >= '0' && ch <= '9')
      digit = ch - '0';
    else if (ch >= 'A' && ch <= 'F')
      digit = ch - 'A' + 10;
    else if (ch >= 'a' && ch <= 'f')
      digit = ch - 'a' + 10;
    else
      break;
    // The same guard for hex: the result is 0xFFFFFFF at most.
    if (value < 0x1000000) value = value * 16 + digit;
  }
  return value;
}

std::string mid(std::string_view text, std::size_t from, std::size_t len) {
  if (from == 0) from = 1;
  if (from > text.size()) return {};
  return std::string(text.substr(from - 1, len));
}

std::string right(std::string_view text, std::size_t n) {
  if (n >= text.size()) return std::string(text);
  return std::string(text.substr(text.size() - n));
}

std::string two_digits(int value) {
  std::string s = std::to_string(value);
  // 5 gives 05; 100 and above keep all their digits.
  if (s.size() < 2) s.insert(0, 1, '0');
  return s;
}

std::string number_field(long value) {
  // The minus sign takes the place of the leading blank.
  return (value < 0 ? "" : " ") + std::to_string(value) + " ";
}

}  // namespace lampcom
