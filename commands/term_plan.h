#pragma once
// One school year's plan from term dates already read: the year they make,
// the control data file's name and bytes, and what the checks find. The one
// path `lampcom terms` and `lampcom year` share, so that a file a fleet run
// makes is the file the command makes for that site alone.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "commands/term_options.h"
#include "model/control_data.h"
#include "model/period_fill.h"
#include "terms/term_schedule.h"

namespace lampcom {

// Nothing can be made: one line saying why.
class PlanRefusal : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The four switch tables of a control data file (as they are) or of a
// partial switch table file; `name` is for the refusal.
SwitchRecords tables_of_control_data(const std::vector<std::uint8_t>& bytes,
                                     const std::string& name);
SwitchRecords tables_of_switch_table_file(const std::vector<std::uint8_t>& bytes,
                                          const std::string& name);

// NAME or NAME.MYY, with the extension the start date gives: the name the
// program's own builds would give the file. `option` names what was typed
// in a refusal ("-o NORTH").
std::string plan_file_name(const std::string& typed, const std::string& start_date_text,
                           const std::string& option);

struct TermPlan {
  TermYear year;
  TermSchedule made;
  std::string name;                 // NAME.MYY
  std::vector<std::uint8_t> bytes;  // the control data file
  // The checks' findings of the file, each without "NAME: " in front.
  std::vector<std::string> findings;
};

// The plan of `dates` (read from the file `dates_name`) for the year the
// options pick, named `typed`. Throws PlanRefusal.
TermPlan make_term_plan(const TermDates& dates, const std::string& dates_name,
                        const TermFileOptions& options, const WeekProfile& profile,
                        const SwitchRecords& records, const std::string& typed);

// The weekdays the year's terms leave open: its pupil days.
std::size_t pupil_days(const TermYear& year);

}  // namespace lampcom
