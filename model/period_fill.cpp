#include "model/period_fill.h"

#include "model/calendar.h"
#include "model/text_values.h"

namespace lampcom {
namespace {

// No period spans more days than a grid has slots: a safety net for dates
// that came from outside in a form the cursor keys never make.
constexpr int kMostDays = 12 * 32;

struct Date {
  int day, month, year;
};

Date date_of(const std::string& text) {
  return {static_cast<int>(decimal_value(mid(text, 1, 2))),
          static_cast<int>(decimal_value(mid(text, 4, 2))),
          static_cast<int>(decimal_value(mid(text, 7, 2)))};
}

}  // namespace

void period_fill(ControlData& data, const WeekProfile& profile, const std::string& from_text,
                 const std::string& to_text) {
  auto [d, m, y] = date_of(from_text);
  const Date to = date_of(to_text);
  const std::string to_key = date_key(to_text);
  int w = weekday(d, m, y);
  for (int days = 0; days < kMostDays; ++days) {
    if (d > month_length(m, y)) {
      d = 1;
      if (++m > 12) {
        m = 1;
        y = (y + 1) % 100;
      }
    }
    // A TO date that is no calendar date (month 13 from a damaged file) is
    // never met on the way: stop once the walk has passed it.
    if (date_key(date_text(d, m, y)) > to_key) return;
    if (m >= 1 && m <= 12 && d >= 1 && d <= 32) data.day_grid[m][d] = profile[w - 1];
    if (m == to.month && y == to.year && d >= to.day) return;
    w = w % 7 + 1;
    ++d;
  }
}

}  // namespace lampcom
