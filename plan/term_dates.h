#pragma once
// Published term dates, as a local authority gives them: a table saved by a
// spreadsheet (CSV or tab-separated) or an iCalendar file. Both readers give
// the same thing: the spans the school is open and the spans it is closed,
// each with the line it came from.

#include <chrono>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom {

using CivilDate = std::chrono::year_month_day;

struct TermSpan {
  CivilDate from;  // both days belong to the span
  CivilDate to;
  bool closed = false;
  int line = 0;  // where the file gives it, counted from 1
};

struct TermDates {
  std::vector<TermSpan> spans;
  // What was read but is neither open nor closed ("line 64: "Sports day"").
  std::vector<std::string> ignored;
};

// Input that gives no term dates: the message is one line, with the line of
// the file when there is one ("line 12: 31/02/2027 is not a date ...").
class TermDatesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A year's term dates are a few kilobytes; anything near these is not one.
inline constexpr std::size_t kLargestDatesFile = 1024 * 1024;
inline constexpr std::size_t kLongestDatesLine = 4096;

// The table or the iCalendar file, told apart by the text itself: an
// iCalendar file begins with BEGIN:VCALENDAR.
TermDates read_term_dates(std::string_view text);
TermDates read_term_table(std::string_view text);

// dd/mm/yyyy (one or two digits for the day and month) or yyyy-mm-dd; a
// form it does not know, or a day the calendar does not have, is an error.
CivilDate parse_term_date(std::string_view text);
// 03/09/2026, the way the tables write them, for messages.
std::string term_date_text(const CivilDate& d);

// The checks every dates file passes first: not empty, text (no NUL or
// other control bytes), no line longer than kLongestDatesLine. Returns the
// text without a UTF-8 byte order mark.
std::string_view checked_text(std::string_view text);

}  // namespace lampcom
