#pragma once
// How the program reads numbers out of texts: the value of the leading digits
// (blanks before them skipped), 0 when there are none, as the original did.

#include <string>
#include <string_view>

namespace lampcom {

// Decimal value of the leading digits; "No" gives 0, " 7x" gives 7.
long decimal_value(std::string_view text);
// Hexadecimal value of the leading hex digits; "31" gives 0x31.
long hex_value(std::string_view text);
// Characters from..from+len-1 counted from 1, cut at the end of the text.
std::string mid(std::string_view text, std::size_t from, std::size_t len = std::string::npos);
// The last n characters (all of them when shorter).
std::string right(std::string_view text, std::size_t n);
// Two digits with a leading zero.
std::string two_digits(int value);
// A number as the PC wrote it inside a text: a blank, the digits, a blank.
std::string number_field(long value);

}  // namespace lampcom
