#pragma once
// What the entries of a term-dates file make of one school year: the spans
// the school is open and closed, the table of how each entry was read, and
// the doubts (findings) about the file's shape. Nothing is decided by
// default: what cannot be told is a doubt.

#include <optional>
#include <string>
#include <vector>

#include "plan/bank_holidays.h"
#include "terms/term_dates.h"

namespace lampcom {

struct TermSpan {
  CivilDate from;  // both days belong to the span
  CivilDate to;
  bool closed = false;
  int line = 0;         // the entry it came from; 0 for one the options made
  bool forced = false;  // --open or --close: over every line of the file
};

// One line of the classification table.
struct TermRow {
  int line = 0;
  CivilDate from;
  CivilDate to;
  std::string kind;   // "open", "closed", "start", "end", "note", "unknown"
  std::string by;     // the words that decided it
  std::string text;   // the entry's own words
  std::string where;  // "table 1, row 3, cell 2" where more than a line number
};

struct TermYearOptions {
  std::optional<CivilDate> start;      // the schedule's first day; else 1 September of the year
  std::optional<CivilDate> from_date;  // the year's first and last school days, for a
  std::optional<CivilDate> to_date;    // file of closures alone
  bool close_bank_holidays = false;    // the nation's bank holidays in a term are closed
  // The school year (from August or September of it) the file is read for.
  std::optional<int> school_year;
  // England and Wales close every bank holiday in a term, named or not;
  // Scotland and Northern Ireland only those the page (or the option) closes.
  Nation nation = Nation::kEngland;
  // The operator's corrections: days open or closed whatever the file says.
  std::vector<std::pair<CivilDate, CivilDate>> open;
  std::vector<std::pair<CivilDate, CivilDate>> close;
};

struct TermYear {
  CivilDate start;
  std::vector<TermSpan> spans;
  std::vector<TermRow> rows;
  std::vector<std::string> doubts;  // one line each, with the line of the file
  std::size_t left_out = 0;         // entries outside the year
};

// Throws TermDatesError when no year can be made: several school years and
// no start to pick one, closures alone without --from-date/--to-date, no
// term at all.
TermYear resolve_term_year(const TermDates& dates, const TermYearOptions& options);

// 1 September of the school year a day belongs to.
CivilDate school_year_start(const CivilDate& day);

// A weekday that is not its date's: read as the date where both readings
// give the same school days; where they differ, the reading that leaves no
// lone school day between closures that the other leaves is taken (its
// finding says which and why, and is marked chosen). Throws TermDatesError
// where no reading is safe.
void take_safe_readings(TermDates& dates, const TermYearOptions& options, TermYear& year);

// The days of the year (from its start) the entries make school days.
std::vector<bool> open_days(const TermYear& year);

// The school days (of `open`, from `start`) that stand alone between closed
// weekdays inside the year's terms: a single pupil day between an INSET day
// and a holiday, which pages hardly ever mean.
std::vector<CivilDate> lone_school_days(const CivilDate& start, const std::vector<bool>& open);

}  // namespace lampcom
