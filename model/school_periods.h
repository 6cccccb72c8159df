#pragma once
// The school periods of a schedule as the FROM/TO extraction lists them: the
// walk over the twelve months from the start date, free of the screen, and
// the texts each period is shown and printed with.

#include <optional>
#include <string>
#include <vector>

#include "model/control_data.h"

namespace lampcom {

// A calendar date; the year is the walk's year number, which passes 99 to
// 100 at the turn of the century.
struct PeriodDate {
  int day;
  int month;
  int year;
};

struct SchoolPeriod {
  PeriodDate from;
  PeriodDate to;
};

// The start date of the text when it is a real date (a month from 1 to 12
// and a day within that month), else nothing.
std::optional<PeriodDate> real_start_date(const std::string& start_date_text);
// The runs of school days (Monday to Friday with a table 1-4), in order.
std::vector<SchoolPeriod> school_periods(const ControlData& d, PeriodDate start);

// "FROM 02  SEPTEMBER 2026" (23 characters).
std::string period_from_text(const PeriodDate& d);
// "---------------->TO  18  DECEMBER  2026" (39 characters).
std::string period_screen_to_text(const PeriodDate& d);
// The printer's TO text: one dash fewer (38 characters).
std::string period_paper_to_text(const PeriodDate& d);

}  // namespace lampcom
