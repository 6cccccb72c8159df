#pragma once
// The year of a schedule as the calendar draws it, on paper or as text:
// twelve months from the start month, each day with its switch table and
// marks.

#include <array>
#include <string>
#include <vector>

#include "plan/plan_checks.h"
#include "plan/plan_file.h"

namespace lampcom {

enum class ClockMark { kNone, kBst, kGmt };

struct CalendarDay {
  Date date;
  bool in_schedule = true;  // false for the start month's days before the start day
  int table = 0;            // the day grid value (above 4 in a damaged file)
  bool weekend = false;
  bool holiday = false;
  std::string holiday_name;
  ClockMark clock = ClockMark::kNone;  // the file's own BST/GMT dates
};

struct CalendarMonth {
  int month;  // 1-12
  int year;
  std::vector<CalendarDay> days;  // day 1 to the month's last day
};

struct CalendarYear {
  std::string file_name;
  Date start;
  std::string printed;  // the day it was printed, "Thu 24 Dec 2026"
  std::array<CalendarMonth, 12> months;
  std::array<std::string, kTables> table_times;  // "08:15-09:05, 15:00-15:45"
  std::string bst_text, gmt_text;                // "Sun 28 Mar 2027" or "none"
  std::vector<std::string> findings;             // of lampcom check
};

// Nothing when the plan has no schedule or no start date.
std::optional<CalendarYear> calendar_year(const Plan& plan, const std::string& file_name,
                                          const CheckOptions& options,
                                          std::vector<std::string> findings, const Date& today);

}  // namespace lampcom
