#pragma once
// The nation a term-dates page is from, where its words tell: Welsh text or
// "HMS" for Wales; "in-service", "September weekend", "mid-term" for
// Scotland; "School Development Day", "St Patrick's Day", Halloween as a
// holiday of days for Northern Ireland. Nothing for a page that does not tell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/bank_holidays.h"
#include "terms/term_dates.h"

namespace lampcom {

struct NationTold {
  std::optional<Nation> nation;
  std::string by;  // the words that told it
};

NationTold nation_told(const std::vector<std::string>& lines);

// Days the word table leaves to the nation: in Northern Ireland St
// Patrick's Day is a holiday, and so is Halloween where the page gives it
// over school days in a row (a break, not a disco). Such an entry becomes
// a closure, its words saying so; elsewhere it stays as it was.
void close_nation_holidays(TermDates& dates, Nation nation);

}  // namespace lampcom
