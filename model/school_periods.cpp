/*
 * Finds the school periods in the day grid and formats their dates as text. real_start_date turns
 * the start text into a valid date, school_periods walks on from it day by day, and the text
 * functions write the ends of the periods found. The walk moves date, weekday number and slot
 * count together, so a change to one step has to keep all three in line.
 */
#include "model/school_periods.h"

#include <string_view>

#include "model/calendar.h"
#include "model/month_names.h"
#include "model/text_values.h"

namespace lampcom {
namespace {

constexpr std::string_view kScreenArrow = "---------------->TO  ";
constexpr std::string_view kPaperArrow = "--------------->TO  ";
// The walk has used up the twelve months of 32 slots once it passes this.
constexpr int kLastSlot = 383;

// The remainder keeps the sign in C++, so adding 100 brings year -1, reached by stepping back from
// year 0, to 99.
int two_digit(int year) {
  return ((year % 100) + 100) % 100;
}
int days_of(int month, int year) {
  return month_length(month, two_digit(year));
}

PeriodDate previous_day(PeriodDate d) {
  if (--d.day >= 1) return d;
  if (--d.month < 1) {
    d.month = 12;
    --d.year;
  }
  d.day = days_of(d.month, d.year);
  return d;
}

PeriodDate days_before(PeriodDate d, int n) {
  for (int i = 0; i < n; ++i) d = previous_day(d);
  return d;
}

// The century follows the date key: two-digit years below 50 are in the
// 2000s, the others in the 1900s.
std::string year_text(int year) {
  const int yy = two_digit(year);
  return (yy < 50 ? "20" : "19") + two_digits(yy);
}

std::string date_part(const PeriodDate& d) {
  return two_digits(d.day) + "  " + std::string(month_name_field(d.month).substr(0, 9)) + " " +
         year_text(d.year);
}

}  // namespace

std::optional<PeriodDate> real_start_date(const std::string& text) {
  const PeriodDate d{static_cast<int>(decimal_value(mid(text, 1, 2))),
                     static_cast<int>(decimal_value(mid(text, 4, 2))),
                     static_cast<int>(decimal_value(right(text, 2)))};
  // The month is tested first, so days_of is not asked about a month outside 1 to 12.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > days_of(d.month, d.year))
    return std::nullopt;
  return d;
}

std::vector<SchoolPeriod> school_periods(const ControlData& d, PeriodDate current) {
  std::vector<SchoolPeriod> periods;
  int weekday_number = weekday(current.day, current.month, two_digit(current.year));
  int length = days_of(current.month, current.year);
  bool period_open = false;
  for (int slot = 1; slot <= kLastSlot; ++slot) {
    const int v = d.block(32 * (current.month - 1) + current.day);
    const bool school_day = weekday_number >= 1 && weekday_number <= 5;
    // A value above 4 neither opens a period nor closes one.
    if (!period_open && v >= 1 && v <= 4 && school_day) {
      periods.push_back({current, current});
      period_open = true;
    }
    // A 0 on a Saturday or Sunday does not count, so a period runs on across weekends.
    if (period_open && v == 0 && school_day) {
      // A Monday closes the week before: the TO date is that Friday.
      periods.back().to = days_before(current, weekday_number == 1 ? 3 : 1);
      period_open = false;
    }
    weekday_number = weekday_number % 7 + 1;
    if (++current.day > length) {
      current.day = 1;
      if (++current.month > 12) {
        current.month = 1;
        ++current.year;
      }
      // From day 1 a 30-day month ends at slot 30; 2 are added and the loop's step makes the next
      // month start at 33.
      slot += 32 - length;  // the slots the month just left does not have
      length = days_of(current.month, current.year);
    }
  }
  if (period_open) periods.back().to = current;
  return periods;
}

std::string period_from_text(const PeriodDate& d) {
  return "FROM " + date_part(d);
}
std::string period_screen_to_text(const PeriodDate& d) {
  return std::string(kScreenArrow) + date_part(d);
}
std::string period_paper_to_text(const PeriodDate& d) {
  return std::string(kPaperArrow) + date_part(d);
}

}  // namespace lampcom
