/*
 * Draws short stretches of a school year as text patterns and checks which single open days
 * lone_school_days picks out of them, each expected day written as its offset from the pattern's
 * first Monday.
 */
#include "terms/term_year.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lampcom {
namespace {

using namespace std::chrono;

// A run of days from Monday 31 August 2026: '#' a school day, '-' a closed
// weekday, '.' a weekend.
std::vector<bool> days_of(const std::string& pattern) {
  std::vector<bool> open;
  // Closed weekdays and weekends both become false, so only the start date still tells them apart:
  // a pattern has to begin on a Monday.
  for (char c : pattern) open.push_back(c == '#');
  return open;
}

TEST(TermYear, LoneSchoolDaysAreThoseBetweenClosedWeekdays) {
  const CivilDate start{year{2026} / August / 31};
  struct Case {
    const char* name;
    const char* pattern;
    std::vector<int> lone;  // offsets from the start
  };
  // Offset 11 in the second row is Friday 11 September: Thursday 10th is closed and so, past the
  // weekend, is Monday 14th.
  const Case cases[] = {
      {"an INSET day on the Friday before a holiday", "#####..####-..-----..#####", {}},
      {"an INSET day on the Thursday before it", "#####..###-#..-----..#####", {11}},
      {"a Monday between a closed Friday and Tuesday", "####-..#-----..#####", {7}},
      {"the first school day after a closure", "-#-##..#####", {}},
      {"the last school day after a holiday", "#####..-----..#", {}},
      {"two school days together", "#####..##-##-..#####", {}},
      {"nothing open", "-----..", {}},
  };
  for (const auto& c : cases) {
    std::vector<CivilDate> lone;
    for (int i : c.lone) lone.push_back(CivilDate{sys_days{start} + days{i}});
    EXPECT_EQ(lone_school_days(start, days_of(c.pattern)), lone) << c.name;
  }
}

}  // namespace
}  // namespace lampcom
