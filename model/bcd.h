#pragma once
// BCD: a two-digit decimal field kept in one byte whose hexadecimal digits are
// the decimal digits (25 is 0x25). The unit's clock, the switch times and the
// changeover dates are kept this way.

#include <cstdint>
#include <optional>

namespace lampcom {

// Two decimal digits as one BCD byte: 25 gives 0x25.
constexpr std::uint8_t bcd(int value) {
  return static_cast<std::uint8_t>(((value / 10) % 10) << 4 | (value % 10));
}

// The value of a BCD byte, or nothing when either digit is not decimal.
constexpr std::optional<int> bcd_value(std::uint8_t b) {
  if ((b >> 4) > 9 || (b & 0x0F) > 9) return std::nullopt;
  return (b >> 4) * 10 + (b & 0x0F);
}

}  // namespace lampcom
