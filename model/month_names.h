#pragma once
// The month name table the schedule view and the FROM/TO extraction share:
// twelve fields of exactly 10 characters.

#include <array>
#include <string_view>

namespace lampcom {

inline constexpr std::array<std::string_view, 12> kMonthNameFields = {
    "JANUARY  >", "FEBRUARY >", "MARCH    >", "APRIL    >", "MAY      >", "JUNE     >",
    "JULY     >", "AUGUST   >", "SEPTEMBER>", "OCTOBER  >", "NOVEMBER >", "DECEMBER >",
};

// The field of month 1-12.
inline std::string_view month_name_field(int month) {
  return kMonthNameFields.at(month - 1);
}

}  // namespace lampcom
