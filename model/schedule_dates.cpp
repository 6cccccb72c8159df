/*
 * Cuts and compares dd:mm:yy texts by character position, without testing that they hold real
 * dates.
 */
#include "model/schedule_dates.h"

#include "model/calendar.h"
#include "model/text_values.h"

namespace lampcom {

bool has_start_date(const std::string& start_date_text) {
  return decimal_value(start_date_text) != 0;
}

std::string end_date_text(const std::string& start_date_text) {
  const int year = static_cast<int>(decimal_value(mid(start_date_text, 7, 2)));
  // The remainder wraps the century: 01:09:99 gives 01:09:00.
  return mid(start_date_text, 1, 6) + two_digits((year + 1) % 100);
}

bool date_range_check(const std::string& from_text, const std::string& to_text,
                      const std::string& start_text, const std::string& end_text) {
  // Keys are needed for the comparison: the raw texts would be ordered by day before month and
  // year.
  const std::string from = date_key(from_text), to = date_key(to_text);
  const std::string start = date_key(start_text), end = date_key(end_text);
  return !(from > to || to < start || from < start || to >= end || from >= end);
}

}  // namespace lampcom
