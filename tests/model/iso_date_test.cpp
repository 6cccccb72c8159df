// The one reader of yyyy-mm-dd: a day the calendar has, written exactly so.
#include "model/iso_date.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/fakes/case_names.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using testing::PrintTo;

// Runs the date reader over a table of texts, each paired with the date it must give or with
// nullopt where the text must be refused. The refusals are of two kinds: days the calendar does
// not have, and real days written in another shape.
struct Case {
  const char* name;
  const char* text;
  std::optional<year_month_day> date;
};

// Takes its cases as parameters, so each row is a test that passes or fails by itself.
class IsoDate : public ::testing::TestWithParam<Case> {};

// Comparing the optionals covers both outcomes: a refusal equals only nullopt, and a date must
// agree in year, month and day.
TEST_P(IsoDate, ReadsADayTheCalendarHasAndNothingElse) {
  EXPECT_EQ(parse_iso_date(GetParam().text), GetParam().date);
}

// A year_month_day can hold a day that does not exist, so 2026-02-31 is refused only if the reader
// checks it. 2100 divides by 100 but not by 400 and has no 29 February.
INSTANTIATE_TEST_SUITE_P(Texts, IsoDate,
                         ::testing::Values(Case{"ADay", "2026-09-03", 2026y / September / 3},
                                           Case{"ALeapDay", "2024-02-29", 2024y / February / 29},
                                           Case{"NoThirtyFirstOfFebruary", "2026-02-31",
                                                std::nullopt},
                                           Case{"NoLeapDayIn2100", "2100-02-29", std::nullopt},
                                           Case{"NoThirteenthMonth", "2026-13-01", std::nullopt},
                                           Case{"NoDayNought", "2026-09-00", std::nullopt},
                                           Case{"OneDigitMonth", "2026-9-03", std::nullopt},
                                           Case{"DayFirst", "03-09-2026", std::nullopt},
                                           Case{"Slashes", "2026/09/03", std::nullopt},
                                           Case{"ATimeAfterIt", "2026-09-03 08:15", std::nullopt},
                                           Case{"ASpaceAfterIt", "2026-09-03 ", std::nullopt},
                                           Case{"ASignInIt", "2026-+9-03", std::nullopt},
                                           Case{"Empty", "", std::nullopt}),
                         testing::case_name<Case>);

}  // namespace
}  // namespace lampcom
