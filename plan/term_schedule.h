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
#include "plan/term_dates.h"

namespace lampcom {

inline constexpr WeekProfile kSchoolWeek = {1, 1, 1, 1, 1, 0, 0};

struct TermSchedule {
  ControlData data;  // packed: the file's bytes are control_data_file_bytes(data)
  // The FROM/TO periods filled, as dd:mm:yy texts: what an operator would
  // type into the schedule construction for the same year.
  std::vector<std::pair<std::string, std::string>> periods;
};

// Throws TermDatesError (with the line) for a period outside the schedule's
// year, which runs from the start date (by default 1 September on or before
// the first open day) to the day before its first anniversary.
TermSchedule build_term_schedule(const TermDates& dates, std::optional<CivilDate> start,
                                 const WeekProfile& profile, const SwitchRecords& records);

// 1 September of the school year a day belongs to.
CivilDate school_year_start(const CivilDate& day);

}  // namespace lampcom
