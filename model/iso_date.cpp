/*
 * A fixed-width date is checked for shape, read digit by digit and then held against the calendar,
 * so signs and blanks fail as non-digits.
 */
#include "model/iso_date.h"

namespace lampcom {

std::optional<std::chrono::year_month_day> parse_iso_date(std::string_view text) {
  // The size test comes first: it keeps the indexes here and below in range.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {};
  const std::size_t from[3] = {0, 5, 8}, len[3] = {4, 2, 2};
  for (int i = 0; i < 3; ++i) {
    for (std::size_t k = 0; k < len[i]; ++k) {
      const char c = text[from[i] + k];
      if (c < '0' || c > '9') return std::nullopt;
      parts[i] = parts[i] * 10 + (c - '0');
    }
  }
  const std::chrono::year_month_day d{std::chrono::year{parts[0]},
                                      std::chrono::month{static_cast<unsigned>(parts[1])},
                                      std::chrono::day{static_cast<unsigned>(parts[2])}};
  if (!d.ok()) return std::nullopt;
  return d;
}

}  // namespace lampcom
