#pragma once
// The judge of a school year, apart from the readers that made it: it looks
// only at the days that came out and the entries they came from, so that a
// misreading of any kind (a term read as a closure, a holiday never closed,
// a date no rule took) shows as a year that is not the shape of one.
//
// - the count of pupil days against the nation's 190 (up to 195 where a
//   page leaves the INSET days to the school);
// - every dark weekday between the first and last school days is closed by
//   a line, or lies in a gap between terms of at most three weeks;
// - every date read is used: a note over several weekdays, a date no rule
//   took, a closure or a term outside the year are findings;
// - a day a line closes as a bank holiday is one of the nation's;
// - the year's shape: a Christmas break over 25 December, a spring break
//   near Easter, a half term in each term that has one in the nation.

#include <string>
#include <vector>

#include "plan/bank_holidays.h"
#include "terms/term_dates.h"
#include "terms/term_year.h"

namespace lampcom {

struct YearFinding {
  std::string text;             // one line
  std::vector<CivilDate> days;  // the days it concerns, for the calendar
};

struct YearJudgement {
  int pupil_days = 0;
  std::vector<YearFinding> findings;
  // Other whole school years on the page, left out because the operator
  // asked for this one: said, one line each, but no finding.
  std::vector<std::string> left_out;
};

// A year has 190 pupil days; where the school sets its own INSET days a
// council's page gives 195.
inline constexpr int kPupilDays = 190;
inline constexpr int kMostPupilDays = 195;
// Weekdays in a row a holiday between terms may leave unnamed: three weeks.
inline constexpr int kLongestUnnamedGap = 15;

YearJudgement judge_year(const TermYear& year, const TermDates& dates, Nation nation);

}  // namespace lampcom
