#pragma once
// How the year's readings write a day, a span and a line in their findings,
// and the few facts of days they share.

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "terms/term_dates.h"
#include "terms/term_year.h"

namespace lampcom::year_text {

// A holiday a term may be read to: at least three weekdays closed.
inline constexpr int kShortestHoliday = 3;

inline std::string at(int line) {
  return line > 0 ? "line " + std::to_string(line) + ": " : "";
}

inline std::string day_text(const CivilDate& d) {
  static constexpr std::array<std::string_view, 7> kNames = {
      "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  return std::string(kNames[std::chrono::weekday{std::chrono::sys_days{d}}.c_encoding()]) + " " +
         term_date_text(d);
}

inline bool is_weekday(std::chrono::sys_days d) {
  return std::chrono::weekday{d}.iso_encoding() <= 5;
}

// "2025-26": the school year that begins in `first_year`.
inline std::string school_year_name(int first_year) {
  char text[16];
  std::snprintf(text, sizeof text, "%d-%02d", first_year, (first_year + 1) % 100);
  return text;
}

// Whether a span of the year that is closed (or, with `closed` false, open)
// holds the day.
inline bool span_holds(const TermYear& y, std::chrono::sys_days d, bool closed = true) {
  return std::any_of(y.spans.begin(), y.spans.end(), [&](const TermSpan& s) {
    return s.closed == closed && std::chrono::sys_days{s.from} <= d &&
           d <= std::chrono::sys_days{s.to};
  });
}

inline bool term_marker(const TermEntry& e) {
  return (e.kind == TermClass::kStart || e.kind == TermClass::kEnd) && !e.closure;
}

inline std::string span_text(const CivilDate& from, const CivilDate& to) {
  return from == to ? term_date_text(from) : term_date_text(from) + " to " + term_date_text(to);
}

inline int weekdays_of(std::chrono::sys_days from, std::chrono::sys_days to) {
  int n = 0;
  for (std::chrono::sys_days d = from; d <= to; d += std::chrono::days{1}) n += is_weekday(d);
  return n;
}

// Whether a line of the file closes the day.
inline bool closed_by_file(const TermDates& dates, std::chrono::sys_days d) {
  return std::any_of(dates.entries.begin(), dates.entries.end(), [&](const TermEntry& e) {
    return e.kind == TermClass::kClosed && std::chrono::sys_days{e.from} <= d &&
           d <= std::chrono::sys_days{e.to};
  });
}

}  // namespace lampcom::year_text
