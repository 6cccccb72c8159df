#include "model/changeover_rule.h"

#include "model/calendar.h"
#include "model/text_values.h"

namespace lampcom {
namespace {

constexpr int kSunday = 7;
constexpr int kBstMonth = 3;
constexpr int kGmtMonth = 10;

// The day the search for the GMT date steps back from: the Sunday after the
// fourth Saturday is never later than the 29th.
int gmt_search_day(int two_digit_year) {
  return gmt_after_fourth_saturday(two_digit_year) ? 29 : 31;
}

int search_day(Changeover which, int two_digit_year) {
  return which == Changeover::kBst ? 31 : gmt_search_day(two_digit_year);
}

}  // namespace

// Since 1996 the clocks go back on the last Sunday of October; before that
// (from 1984, where the weekday count begins) on the Sunday after the fourth
// Saturday.
bool gmt_after_fourth_saturday(int two_digit_year) {
  const int year = weekday_year(two_digit_year);
  return year >= 1984 && year <= 1995;
}

std::string automatic_changeover_date(const std::string& start_date_text, Changeover which) {
  const std::string& start = start_date_text;
  int day = static_cast<int>(decimal_value(mid(start, 1, 2)));
  int month = static_cast<int>(decimal_value(mid(start, 4, 2)));
  int year = static_cast<int>(decimal_value(mid(start, 7, 2)));
  const int start_year = year;
  const int wanted = which == Changeover::kBst ? kBstMonth : kGmtMonth;
  while (month != wanted) {
    if (++month > 12) {
      month = 1;
      year = (year + 1) % 100;
    }
  }
  day = search_day(which, year);
  for (;;) {
    while (weekday(day, month, year) != kSunday) --day;
    const std::string found = date_text(day, month, year);
    // A date in the start year but before the start date: the next year's.
    // Only then, so a schedule that runs from 49 into 50, where the date keys
    // turn from the 2000s back to the 1900s, cannot search for ever.
    if (date_key(start) > date_key(found) && year == start_year) {
      year = (year + 1) % 100;
      day = search_day(which, year);
      continue;
    }
    return found;
  }
}

}  // namespace lampcom
