#pragma once
// Published term dates, as schools, councils and their calendar programs
// give them: a table saved by a spreadsheet (CSV, `;`-separated or
// tab-separated) or an iCalendar file. Both readers give the same thing:
// every event or dated row, with its days, its words and what the words
// say (term_words.h). What the entries make of a school year is worked out
// by term_year.h.

#include <chrono>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "plan/bank_holidays.h"
#include "terms/term_words.h"

namespace lampcom {

using CivilDate = std::chrono::year_month_day;

struct TermEntry {
  int line = 0;    // where the file gives it, counted from 1; 0 when not known
  CivilDate from;  // both days belong to the entry
  CivilDate to;
  std::string text;  // the summary, or the row's words, on one line
  TermClass kind = TermClass::kNote;
  bool closure = false;     // a start or end marker of a closure
  bool season = false;      // names only a season
  std::string by;           // the words that decided it, or why it could not be told
  bool from_dtend = false;  // an all-day event whose last day came from its DTEND
  bool dtend_same = false;  // ... whose DTEND was its DTSTART
  std::string where;        // "line 4", "table 1, row 3, cell 2"; empty: "line N"
};

// What a reader found on the page that is not as it should be (a weekday
// that is not its date's, a year that cannot be one, a date no rule took):
// each quotes the line, and names the reading taken.
struct PageFinding {
  std::string where;
  std::string text;
  // No reading is safe: nothing is made.
  bool refuse = false;
  // A day read one way that the page may mean another (a weekday that is
  // not its date's): the reading is safe only where both give the same year.
  std::optional<CivilDate> taken;
  std::optional<CivilDate> other;
  // The days differ between the two readings, and one was taken.
  bool chosen = false;
};

struct TermDates {
  std::vector<TermEntry> entries;  // in the order of the file
  bool calendar = false;           // read from an iCalendar file
  bool dtend_inclusive = false;    // its DTENDs were read as the last day
  std::vector<PageFinding> findings;
  // The nation the file's words tell (Welsh text, "in-service", "School
  // Development Day"), and the words that told it.
  std::optional<Nation> nation;
  std::string nation_by;
  std::vector<CivilDate> found;  // every day the reader saw written, for the judge
  // The school years the page's headings name ("Session 2026-27").
  std::vector<int> named_years;
};

// Input that gives no term dates: the message is one line, naming the line
// of the file, quoting what is there and saying what would be accepted.
class TermDatesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A year's term dates are a few kilobytes, but they come inside the pages
// that publish them: a saved web page with its scripts and styles runs to a
// few megabytes, a PDF booklet to more. Anything near this is not one.
inline constexpr std::size_t kLargestDatesFile = 16 * 1024 * 1024;
// The longest line of pasted text or a table (a saved page's lines are
// markup and are not held to it).
inline constexpr std::size_t kLongestDatesLine = 4096;

struct TermReadOptions {
  // The file's all-day events give their last day as DTEND (as some
  // programs write them), not the day after it.
  bool dtend_inclusive = false;
  // The year the school year begins in, for dates a page writes without one.
  std::optional<int> school_year;
};

// A table (plan/term_table.cpp). The iCalendar files are read apart, in
// plan/term_reading.h, since only lampcom-terms links libical.
TermDates read_term_table(std::string_view text);

// A date as the tables write them: dd/mm/yyyy (also with - or .), yyyy-mm-dd,
// or in words, "Thursday 3 September 2026", "3 Sep 2026", "3rd September
// 2026" (Welsh month names too); a weekday given must be the date's.
// Month-first dates (09/13/2026, September 3 2026) are refused.
CivilDate parse_term_date(std::string_view text);

enum class DateField { kNone, kDate, kBad };
struct DateRead {
  DateField field = DateField::kNone;  // kNone: not meant as a date at all
  CivilDate date;
  std::string error;  // kBad: why it is not a date, and what is
};
DateRead read_date_field(std::string_view text);

// 03/09/2026, the way the tables write them, for messages.
std::string term_date_text(const CivilDate& d);
// A text in a message: quoted, on one line, not too long to read.
std::string quoted_text(std::string_view text);

// The checks every dates file passes first: not empty, text (no NUL or
// other control bytes), no line longer than kLongestDatesLine. Returns the
// text without a UTF-8 byte order mark.
std::string_view checked_text(std::string_view text);

}  // namespace lampcom
