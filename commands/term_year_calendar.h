#pragma once
// The school year as the terminal shows it: twelve months, a line each, a
// character for each day, with a key. School days, weekends, days a line
// closes, bank holidays, other dark weekdays and the days of the findings
// are told apart.

#include <string>

#include "terms/term_year.h"
#include "terms/year_judge.h"

namespace lampcom {

std::string term_year_calendar(const TermYear& year, const YearJudgement& judgement);

}  // namespace lampcom
