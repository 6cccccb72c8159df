/*
 * Works on two-digit years and dd:mm:yy texts without any state. weekday adds up month_length and
 * whole years from 1984, with weekday_year fixing the century, while date_key sets its own century
 * and puts the year first so that keys compare as text. Positions given to mid count from 1.
 */
#include "model/calendar.h"

#include "model/text_values.h"

namespace lampcom {
namespace {

// The month lengths as the program keeps them: month m at character 2(m-1)+3.
constexpr std::string_view kLeapLengths = "00312931303130313130313031";
constexpr std::string_view kOtherLengths = "00312831303130313130313031";

bool is_leap(int two_digit_year) {
  return two_digit_year % 4 == 0;
}

}  // namespace

int month_length(int month, int two_digit_year) {
  if (month < 1 || month > 12) return 0;
  const std::string_view lengths = is_leap(two_digit_year) ? kLeapLengths : kOtherLengths;
  return static_cast<int>(decimal_value(mid(lengths, 2 * (month - 1) + 3, 2)));
}

int weekday_year(int two_digit_year) {
  return two_digit_year >= 84 ? 1900 + two_digit_year : 2000 + two_digit_year;
}

int weekday(int day, int month, int two_digit_year) {
  long n = day;
  for (int m = 1; m < month && m <= 12; ++m) n += month_length(m, two_digit_year);
  for (int year = 1984; year < weekday_year(two_digit_year); ++year) n += year % 4 == 0 ? 366 : 365;
  // With 1 January 1984 as day 1, a remainder of 0 is a Sunday and is returned as 7. 1 January
  // 1985 is day 367: 373 leaves 2, a Tuesday.
  const int w = static_cast<int>(((n + 6) % 7 + 7) % 7);
  return w == 0 ? 7 : w;
}

std::string date_key(const std::string& date_text) {
  const std::string century = decimal_value(mid(date_text, 7, 2)) < 50 ? "20" : "19";
  return century + mid(date_text, 7, 2) + mid(date_text, 4, 2) + mid(date_text, 1, 2);
}

std::string date_text(int day, int month, int two_digit_year) {
  return two_digits(day) + ":" + two_digits(month) + ":" + two_digits(two_digit_year);
}

}  // namespace lampcom
