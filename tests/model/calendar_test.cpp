// Month lengths, weekdays and date keys.
#include "model/calendar.h"

#include <gtest/gtest.h>

#include <chrono>

namespace lampcom {
namespace {

// Checks the calendar functions on small tables of worked cases and, for weekdays, against
// std::chrono over a hundred years. Years are passed as two digits, so the tests also settle which
// century a number belongs to. Months outside 1 to 12 have length 0, and year 0 is a leap year, as
// 2000 was.
TEST(ModelCalendar, MonthLengthsWithTheTwoDigitLeapRule) {
  struct Case {
    int month, year, length;
  } cases[] = {{2, 96, 29}, {2, 0, 29},  {2, 97, 28},  {2, 99, 28}, {2, 84, 29}, {1, 97, 31},
               {4, 97, 30}, {9, 94, 30}, {12, 99, 31}, {13, 99, 0}, {0, 99, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(month_length(c.month, c.year), c.length) << c.month << "/" << c.year;
}

TEST(ModelCalendar, WeekdaysOfTheWorkedDates) {
  struct Case {
    int d, m, y, weekday;
  } cases[] = {{1, 1, 84, 7}, {27, 3, 94, 7}, {23, 10, 94, 7}, {1, 1, 0, 6}, {31, 3, 96, 7}};
  for (const auto& c : cases) EXPECT_EQ(weekday(c.d, c.m, c.y), c.weekday) << c.d << c.m << c.y;
}

// The span holds each two-digit year once: 84 to 99 are 1984 to 1999, and 0 to 83 are 2000 to
// 2083. Weekdays use the ISO numbers, Monday 1 to Sunday 7.
TEST(ModelCalendar, WeekdayIsExactFrom1984To2083) {
  using namespace std::chrono;
  for (sys_days day = year{1984} / January / 1; day <= year{2083} / December / 31; day += days{1}) {
    const year_month_day ymd{day};
    const int expected = static_cast<int>(std::chrono::weekday{day}.iso_encoding());
    ASSERT_EQ(weekday(static_cast<int>(unsigned(ymd.day())),
                      static_cast<int>(unsigned(ymd.month())), static_cast<int>(ymd.year()) % 100),
              expected)
        << static_cast<int>(ymd.year()) << "-" << unsigned(ymd.month()) << "-"
        << unsigned(ymd.day());
  }
}

// The century changes at 50 here, not at 84: 49 gives 2049 and 50 gives 1950, so the keys sort as
// plain text.
TEST(ModelCalendar, DateKeysOrderThe1900sBeforeThe2000s) {
  EXPECT_EQ(date_key("05:09:94"), "19940905");
  EXPECT_EQ(date_key("15:01:00"), "20000115");
  EXPECT_EQ(date_key("31:12:49"), "20491231");
  EXPECT_EQ(date_key("01:01:50"), "19500101");
  EXPECT_LT(date_key("05:09:94"), date_key("15:01:00"));
}

}  // namespace
}  // namespace lampcom
