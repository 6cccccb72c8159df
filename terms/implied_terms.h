#pragma once
// The terms a file leaves implied: where the year opens when the file gives
// closures and no start, where its known days stop, the return after a
// holiday it never gives, and one line's several ends for year groups. Each
// reading is a finding the year's doubts carry.

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "plan/bank_holidays.h"
#include "terms/term_dates.h"
#include "terms/term_year.h"

namespace lampcom {

// Where a year opens that the file gives no term start for.
struct Opening {
  CivilDate day;
  std::string why;  // for the finding and the table
};

// A file of closures alone, or one whose first term marker of the year is
// an end: the year opens the day after a summer holiday the file gives
// (past any closure on that day), else on the schedule's first weekday.
// Scotland's year opens in August on a day each council sets: with nothing
// to bound it there is no safe first day (TermDatesError).
std::optional<Opening> implied_opening(const TermDates& dates, const CivilDate& start,
                                       Nation nation);

// A holiday the file's last line gives, running past anything else it
// dates: the known days stop the day before it. Null where there is none.
const TermEntry* trailing_holiday(const std::vector<const TermEntry*>& entries);

// One line's several ends of a term (or starts) for different year groups:
// the term ends on the latest and starts on the earliest; the others leave
// the markers, with a note for the table and a doubt.
void take_staggered(std::vector<const TermEntry*>& markers,
                    std::vector<std::pair<const TermEntry*, std::string>>& notes,
                    std::vector<std::string>& doubts);

// After the year's last term end, a holiday with no return: pupils return
// on the first weekday after it that is not marked, to the end of what the
// file covers. Adds the span, its row and the doubt to the year.
void holiday_with_no_return(const TermDates& dates, const std::vector<const TermEntry*>& inside,
                            const std::vector<const TermEntry*>& term_markers,
                            std::chrono::sys_days end, TermYear& y, std::vector<TermRow>& rows);

// A season a term is named by ("Autumn", "Summer"): never read as a holiday.
bool term_season_word(std::string_view by);

}  // namespace lampcom
