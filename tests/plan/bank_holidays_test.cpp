// The bank holidays of England and Wales as the rules give them, with the
// substitute days when Christmas, Boxing Day or New Year's Day fall at a
// weekend.
#include "plan/bank_holidays.h"

#include <gtest/gtest.h>

#include "plan/plan_file.h"

namespace lampcom {
namespace {

using namespace std::chrono;

struct YearCase {
  const char* name;
  int year;
  year_month_day easter;
  std::vector<std::string> expected;  // "Fri 3 Apr 2026 Good Friday"
};

std::vector<std::string> listed(int year) {
  std::vector<std::string> out;
  for (const Holiday& h : bank_holidays(year))
    out.push_back(weekday_date_text(h.date) + " " + h.name);
  return out;
}

class BankHolidays : public ::testing::TestWithParam<YearCase> {};

TEST_P(BankHolidays, DatesOfTheYear) {
  const YearCase& c = GetParam();
  EXPECT_EQ(easter_sunday(c.year), c.easter);
  EXPECT_EQ(listed(c.year), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    EnglandAndWales, BankHolidays,
    ::testing::Values(
        // Boxing Day on a Saturday moves to Monday 28 December.
        YearCase{"Y2026",
                 2026,
                 2026y / April / 5,
                 {"Thu 1 Jan 2026 New Year's Day", "Fri 3 Apr 2026 Good Friday",
                  "Mon 6 Apr 2026 Easter Monday", "Mon 4 May 2026 Early May bank holiday",
                  "Mon 25 May 2026 Spring bank holiday", "Mon 31 Aug 2026 Summer bank holiday",
                  "Fri 25 Dec 2026 Christmas Day", "Mon 28 Dec 2026 Boxing Day (substitute day)"}},
        // Christmas on a Saturday and Boxing Day on a Sunday: Monday and Tuesday.
        YearCase{"Y2027",
                 2027,
                 2027y / March / 28,
                 {"Fri 1 Jan 2027 New Year's Day", "Fri 26 Mar 2027 Good Friday",
                  "Mon 29 Mar 2027 Easter Monday", "Mon 3 May 2027 Early May bank holiday",
                  "Mon 31 May 2027 Spring bank holiday", "Mon 30 Aug 2027 Summer bank holiday",
                  "Mon 27 Dec 2027 Christmas Day (substitute day)",
                  "Tue 28 Dec 2027 Boxing Day (substitute day)"}},
        // New Year's Day on a Saturday moves to Monday 3 January.
        YearCase{"Y2028",
                 2028,
                 2028y / April / 16,
                 {"Mon 3 Jan 2028 New Year's Day (substitute day)", "Fri 14 Apr 2028 Good Friday",
                  "Mon 17 Apr 2028 Easter Monday", "Mon 1 May 2028 Early May bank holiday",
                  "Mon 29 May 2028 Spring bank holiday", "Mon 28 Aug 2028 Summer bank holiday",
                  "Mon 25 Dec 2028 Christmas Day", "Tue 26 Dec 2028 Boxing Day"}},
        // Christmas on a Sunday: Boxing Day keeps Monday, Christmas takes Tuesday.
        YearCase{"Y2022",
                 2022,
                 2022y / April / 17,
                 {"Mon 3 Jan 2022 New Year's Day (substitute day)", "Fri 15 Apr 2022 Good Friday",
                  "Mon 18 Apr 2022 Easter Monday", "Mon 2 May 2022 Early May bank holiday",
                  "Mon 30 May 2022 Spring bank holiday", "Mon 29 Aug 2022 Summer bank holiday",
                  "Mon 26 Dec 2022 Boxing Day", "Tue 27 Dec 2022 Christmas Day (substitute day)"}}),
    [](const ::testing::TestParamInfo<YearCase>& info) { return std::string(info.param.name); });

// Scotland and Northern Ireland: the days of their own, each with its
// substitute day, in the years where one falls at a weekend.
TEST(BankHolidays, ScotlandAndNorthernIrelandHaveDaysOfTheirOwn) {
  struct Case {
    Nation nation;
    int year;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // 2 January on a Sunday moves past the substitute New Year's Day.
      {Nation::kScotland,
       2022,
       {"Mon 3 Jan 2022 New Year's Day (substitute day)",
        "Tue 4 Jan 2022 2nd January (substitute day)", "Fri 15 Apr 2022 Good Friday",
        "Mon 2 May 2022 Early May bank holiday", "Mon 30 May 2022 Spring bank holiday",
        "Mon 1 Aug 2022 Summer bank holiday", "Wed 30 Nov 2022 St Andrew's Day",
        "Mon 26 Dec 2022 Boxing Day", "Tue 27 Dec 2022 Christmas Day (substitute day)"}},
      // New Year's Day on a Sunday: 2 January is its own day, then the substitute.
      {Nation::kScotland,
       2023,
       {"Mon 2 Jan 2023 New Year's Day (substitute day)",
        "Tue 3 Jan 2023 2nd January (substitute day)", "Fri 7 Apr 2023 Good Friday",
        "Mon 1 May 2023 Early May bank holiday", "Mon 29 May 2023 Spring bank holiday",
        "Mon 7 Aug 2023 Summer bank holiday", "Thu 30 Nov 2023 St Andrew's Day",
        "Mon 25 Dec 2023 Christmas Day", "Tue 26 Dec 2023 Boxing Day"}},
      // St Andrew's Day on a Sunday.
      {Nation::kScotland,
       2025,
       {"Wed 1 Jan 2025 New Year's Day", "Thu 2 Jan 2025 2nd January",
        "Fri 18 Apr 2025 Good Friday", "Mon 5 May 2025 Early May bank holiday",
        "Mon 26 May 2025 Spring bank holiday", "Mon 4 Aug 2025 Summer bank holiday",
        "Mon 1 Dec 2025 St Andrew's Day (substitute day)", "Thu 25 Dec 2025 Christmas Day",
        "Fri 26 Dec 2025 Boxing Day"}},
      // St Patrick's Day on a Sunday, 12 July on a Saturday.
      {Nation::kNorthernIreland,
       2024,
       {"Mon 1 Jan 2024 New Year's Day", "Mon 18 Mar 2024 St Patrick's Day (substitute day)",
        "Fri 29 Mar 2024 Good Friday", "Mon 1 Apr 2024 Easter Monday",
        "Mon 6 May 2024 Early May bank holiday", "Mon 27 May 2024 Spring bank holiday",
        "Fri 12 Jul 2024 Battle of the Boyne (Orangemen's Day)",
        "Mon 26 Aug 2024 Summer bank holiday", "Wed 25 Dec 2024 Christmas Day",
        "Thu 26 Dec 2024 Boxing Day"}},
      {Nation::kNorthernIreland,
       2026,
       {"Thu 1 Jan 2026 New Year's Day", "Tue 17 Mar 2026 St Patrick's Day",
        "Fri 3 Apr 2026 Good Friday", "Mon 6 Apr 2026 Easter Monday",
        "Mon 4 May 2026 Early May bank holiday", "Mon 25 May 2026 Spring bank holiday",
        "Mon 13 Jul 2026 Battle of the Boyne (Orangemen's Day) (substitute day)",
        "Mon 31 Aug 2026 Summer bank holiday", "Fri 25 Dec 2026 Christmas Day",
        "Mon 28 Dec 2026 Boxing Day (substitute day)"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> out;
    for (const Holiday& h : bank_holidays(c.year, c.nation))
      out.push_back(weekday_date_text(h.date) + " " + h.name);
    EXPECT_EQ(out, c.expected) << nation_name(c.nation) << " " << c.year;
  }
  EXPECT_EQ(bank_holidays(2026, Nation::kWales).size(), bank_holidays(2026).size());
  EXPECT_EQ(nation_named("northern-ireland"), Nation::kNorthernIreland);
  EXPECT_EQ(nation_named("ulster"), std::nullopt);
}

}  // namespace
}  // namespace lampcom
