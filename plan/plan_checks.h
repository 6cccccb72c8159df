#pragma once
// The checks of `lampcom check`: what an operator gets wrong in a year's
// plan, found in the bytes of a control data file or a partial schedule file.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "plan/bank_holidays.h"
#include "plan/clock_changes.h"

namespace lampcom {

// The school days of a year of term dates, from its first day on.
struct SchoolDays {
  std::chrono::year_month_day start;
  std::vector<bool> open;  // one a day from start
};

struct CheckOptions {
  // Extra closed days (one-off holidays, other nations), as yyyy-mm-dd,
  // optionally followed by a blank and the day's name.
  std::vector<std::string> extra_holidays;
  // The time zone whose clock changes the BST/GMT dates must match.
  std::string zone = "Europe/London";
  // Where the zone is read, once for all the files checked with these
  // options (copies share it).
  std::shared_ptr<const ZoneDatabase> zones = std::make_shared<const ZoneDatabase>();
  // Whether the start date must match the name's .MYY (a name that is not a
  // control data file name, such as a file saved from a unit, may skip it).
  bool check_name = true;
  // The school year of a term-dates file: its school days must have a switch
  // table and its other weekdays none.
  const SchoolDays* terms = nullptr;
  // Whose bank holidays are closed days.
  Nation nation = Nation::kEngland;
  // Whether the nation's bank holidays are checked at all: Scottish and
  // Northern Irish schools keep some of them as school days.
  bool bank_holidays = true;
};

// The findings of one file, each a line without the "FILE: " in front of it
// (for example "Sat 10 Oct 2026: table 1 runs on a Saturday"). A damaged
// file gives findings, never an exception.
std::vector<std::string> check_plan(std::string_view file_name, std::span<const std::uint8_t> bytes,
                                    const CheckOptions& options);

// The closed days of the years first_year and first_year + 1: the bank
// holidays and the extra ones, each with its name ("Christmas Day", or the
// name on the holiday line, empty when it has none).
struct ClosedDay {
  std::string name;
  bool bank_holiday;
};
std::map<std::chrono::sys_days, ClosedDay> closed_days(int first_year, const CheckOptions& options);

// "2027-06-04" or "2027-06-04 Jubilee": whether it is a holiday line that
// check_plan understands.
bool is_holiday_entry(std::string_view entry);

}  // namespace lampcom
