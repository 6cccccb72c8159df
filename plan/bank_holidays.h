#pragma once
// The bank holidays of England and Wales, computed for any year from their
// rules: the fixed days with their substitute Mondays and Tuesdays, Easter,
// and the Mondays of May and August. One-off days (jubilees, a moved May
// holiday) are not rules; the operator adds them with a holiday list.

#include <chrono>
#include <string>
#include <vector>

namespace lampcom {

struct Holiday {
  std::chrono::year_month_day date;
  std::string name;  // "Christmas Day (substitute day)"
};

// In date order.
std::vector<Holiday> bank_holidays(int year);
// Easter Sunday of the Gregorian calendar.
std::chrono::year_month_day easter_sunday(int year);

}  // namespace lampcom
