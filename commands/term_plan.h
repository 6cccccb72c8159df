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
#include "plan/bank_holidays.h"
#include "terms/term_schedule.h"
#include "terms/year_judge.h"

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
  YearJudgement judgement;  // the pupil days, and what the year's shape calls into doubt
  TermSchedule made;
  Nation nation = Nation::kEngland;
  std::string nation_line;                 // which nation, and what told it
  std::vector<PageFinding> page_findings;  // of the file, none of them a refusal
  std::string name;                        // NAME.MYY
  std::vector<std::uint8_t> bytes;         // the control data file
  // The checks' findings of the file, each without "NAME: " in front.
  std::vector<std::string> checks;

  // Nothing doubted or found.
  bool clean() const;
  // Every finding as the command prints it: "DATES: ..." and "NAME: ...".
  std::vector<std::string> finding_lines(const std::string& dates_name) const;
};

// The plan of `dates` (read from the file `dates_name`) for the year and the
// nation the options give (else the nation the file's words tell, else
// England), named `typed`; checked unless `checked` is false (a year shown
// without its switch tables). Throws PlanRefusal.
TermPlan make_term_plan(const TermDates& dates, const std::string& dates_name,
                        const TermFileOptions& options, const WeekProfile& profile,
                        const SwitchRecords& records, const std::string& typed,
                        bool checked = true);

}  // namespace lampcom
