#pragma once
// A year's schedule from term dates: the open days less the closed ones,
// filled into the day grid period by period with the schedule
// construction's own period fill, the changeover dates by the automatic
// rule, and the switch tables of a file given.

#include <optional>
#include <string>
#include <vector>

#include "model/control_data.h"
#include "model/period_fill.h"
#include "terms/term_year.h"

namespace lampcom {

inline constexpr WeekProfile kSchoolWeek = {1, 1, 1, 1, 1, 0, 0};

struct TermSchedule {
  ControlData data;  // packed: the file's bytes are control_data_file_bytes(data)
  // The FROM/TO periods filled, as dd:mm:yy texts: what an operator would
  // type into the schedule construction for the same year.
  std::vector<std::pair<std::string, std::string>> periods;
};

// Throws TermDatesError (with the line) for an open span reaching outside
// the schedule's year, which runs from the year's start to the day before
// its first anniversary.
TermSchedule build_term_schedule(const TermYear& year, const WeekProfile& profile,
                                 const SwitchRecords& records);

}  // namespace lampcom
