#pragma once
// The dates in a line of text as pages write them: a weekday or none (full,
// short, Welsh), the day with or without its ordinal ("3rd", and the "27st"
// pages have), the month in English or Welsh, full or short, the year or
// none; numeric dates (03/09/2026, 3.9.26, 2026-09-03). Dates joined by a
// dash, "to", "until" ("until and including") are a range, by "and", "&",
// "+", "/" or commas a list; a date that leaves out its month or year takes
// it from the date after it ("Monday 22nd - Friday 2nd January 2026",
// "12 - 20 February 2026", "1 and 2 September"). A year still missing comes
// from the hints the reader gives (a heading's year, the school year).

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom {

struct FoundDay {
  std::chrono::year_month_day date;  // ok() only when resolved
  bool resolved = false;
  std::optional<unsigned> weekday;  // as written, ISO (1 Monday .. 7 Sunday)
  bool weekday_wrong = false;       // the weekday written is not the date's
  bool year_given = false;          // the year is written with the day
  bool year_guessed = false;        // from the hints, not from the text
  // A year that cannot be one (20256), or one its weekday does not fit where
  // the school year's does (then `date` is in the school year); else 0.
  int year_written = 0;
  bool impossible = false;   // day, month and year written, and no such day
  bool month_first = false;  // 12/18/2026: the month written first (US)
  std::size_t begin = 0;     // its bytes in the text
  std::size_t end = 0;
};

struct DatePhrase {
  std::vector<FoundDay> days;  // a range: its first and last day; else each day of a list
  bool range = false;
  std::size_t begin = 0;  // the phrase's bytes in the text
  std::size_t end = 0;
};

struct YearHints {
  std::optional<int> calendar_year;  // "Autumn Term 2025", "2026" above the line
  std::optional<int> school_year;    // the year the school year begins in
};

// In the order of the text. Never throws: what is not a date is left out.
std::vector<DatePhrase> find_date_phrases(std::string_view text, const YearHints& hints = {});

// The year of a school year written as "2025/26", "2025-2026", "2025 - 26",
// "2024 2025" (a first year and the next), or nullopt.
std::optional<int> school_year_named(std::string_view text);

// The calendar years written alone in a text (four digits, 1984 to 2049),
// not those of a school year or of a date.
std::vector<int> years_named(std::string_view text);

// Both at one reading: the school year, else the years written alone.
struct YearsWritten {
  std::optional<int> school_year;
  std::vector<int> years;
};
YearsWritten years_written(std::string_view text);

}  // namespace lampcom
