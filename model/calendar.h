#pragma once
// Dates as the program holds them: dd:mm:yy texts with two-digit years, the
// month lengths, weekdays (1 = Monday .. 7 = Sunday) and date keys.

#include <string>

namespace lampcom {

// Two-digit years divisible by 4 are leap years (00 included): no century
// rule. A month outside 1-12 has length 0.
int month_length(int month, int two_digit_year);
// The four-digit year of a two-digit one, wherever the program needs a real
// date (the weekday count, a plan's start as the commands and the register
// read it): 84-99 are the 1900s, 00-83 the 2000s. The units came in 1984 and
// the count of days starts there, so no plan's year lies before it; a date
// key (below) puts 50-83 in the 1900s instead, but the years a plan can hold
// (1984 to 2049) read the same either way.
int weekday_year(int two_digit_year);
// Exact for 1984 to 2083: days counted from Sunday 1 January 1984.
int weekday(int day, int month, int two_digit_year);
// Century ("20" below 50, else "19") + yy + mm + dd of a dd:mm:yy text.
std::string date_key(const std::string& date_text);
// dd:mm:yy, two digits each.
std::string date_text(int day, int month, int two_digit_year);

}  // namespace lampcom
