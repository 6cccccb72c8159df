// The judge of a school year: a year of the right shape passes; each kind of
// misreading leaves a year of another shape, and that is a finding.
#include "terms/year_judge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lampcom {
namespace {

using namespace std::chrono;

// The fields start at zero and the result of sscanf is not checked, so a mistyped literal gives
// month 0 or day 0, which is no calendar date, instead of stopping the test.
CivilDate iso(const char* text) {
  int y = 0;
  unsigned m = 0, d = 0;
  std::sscanf(text, "%d-%u-%u", &y, &m, &d);
  return year{y} / month{m} / day{d};
}

// Both ends count: a single closed day has the same date twice. A closed span is laid over an open
// one and takes its days out, so a half term sits inside its term instead of splitting it in two.
struct Span {
  const char* from;
  const char* to;
  bool closed;
};

// England 2025-26: three terms, three half terms, five INSET days, May Day.
const std::vector<Span> kEngland = {
    {"2025-09-03", "2025-12-19", false}, {"2026-01-05", "2026-03-27", false},
    {"2026-04-13", "2026-07-22", false}, {"2025-10-27", "2025-10-31", true},
    {"2026-02-16", "2026-02-20", true},  {"2026-05-25", "2026-05-29", true},
    {"2026-05-04", "2026-05-04", true},  {"2025-09-03", "2025-09-03", true},
    {"2026-01-05", "2026-01-05", true},  {"2026-04-13", "2026-04-13", true},
    {"2026-07-22", "2026-07-22", true},  {"2025-12-01", "2025-12-01", true},
};

// Spans make the year that is counted. Entries go to the judge beside it as the lines read from
// the page, so a test can add an entry without changing the pupil days.
YearJudgement judged(const std::vector<Span>& spans, Nation nation = Nation::kEngland,
                     const std::vector<TermEntry>& entries = {}) {
  TermYear y;
  // The start decides which days count: school days before it are left out, as the Scottish dates
  // judged as England's show further down.
  y.start = iso(nation == Nation::kScotland ? "2025-08-01" : "2025-09-01");
  int line = 0;
  // Lines are numbered from 1 in the order of the vector.
  for (const Span& s : spans) y.spans.push_back({iso(s.from), iso(s.to), s.closed, ++line});
  TermDates dates;
  dates.entries = entries;
  return judge_year(y, dates, nation);
}

// Keeps the order of the findings, so each expected list must follow the order in which the judge
// reports them. What the judge merely leaves out is not in here and needs its own check.
std::vector<std::string> texts(const YearJudgement& j) {
  std::vector<std::string> out;
  for (const YearFinding& f : j.findings) out.push_back(f.text);
  return out;
}

// The weekdays of the terms are 78, 60 and 73. The closures inside them take 7, 6 and 8, which
// leaves 71 + 54 + 65 = 190.
TEST(YearJudge, AYearOfTheRightShapePasses) {
  const YearJudgement j = judged(kEngland);
  EXPECT_EQ(j.pupil_days, 190);
  EXPECT_EQ(texts(j), std::vector<std::string>{});
}

// Each case changes one good year and lists every finding expected, so a surplus finding fails as
// well as a lacking one.
TEST(YearJudge, EachMisreadingShowsInTheYearsShape) {
  struct Case {
    const char* name;
    std::vector<Span> spans;
    std::vector<std::string> expected;
  };
  // Works on a copy and removes by position in kEngland: 1 is the spring term, 4 the February half
  // term. Reordering that table changes what these cases mean.
  auto without = [](std::size_t i) {
    std::vector<Span> s = kEngland;
    s.erase(s.begin() + static_cast<std::ptrdiff_t>(i));
    return s;
  };
  auto with = [](Span extra) {
    std::vector<Span> s = kEngland;
    s.push_back(extra);
    return s;
  };
  // Without the February half term the count is 190 + 5 = 195, still allowed, so only the shape
  // gives it away. Without the spring term 54 days go, leaving 136. Of the 81 dark weekdays the
  // half term and two single days close 7, so 74 stay unexplained; with the term read as a
  // closure, 61 are closed and 20 stay. Christmas read as a term adds its ten weekdays, giving
  // 200.
  const Case cases[] = {
      {"a half term read as school days",
       without(4),
       {"no half term in the spring term (Tue 06/01/2026 to Sun 29/03/2026)"}},
      {"a term lost",
       without(1),
       {"136 pupil days, from Thu 04/09/2025 to Tue 21/07/2026: a school year in England has "
        "190 (up to 195 where the INSET days are left to the school)",
        "dark for 81 weekdays, Mon 22/12/2025 to Mon 13/04/2026, and no line closes 74 of them: "
        "a gap between terms is at most three weeks",
        "no spring break near Easter (05/04/2026)"}},
      {"a term read as a closure",
       with({"2026-01-05", "2026-03-27", true}),
       {"136 pupil days, from Thu 04/09/2025 to Tue 21/07/2026: a school year in England has "
        "190 (up to 195 where the INSET days are left to the school)",
        "dark for 81 weekdays, Mon 22/12/2025 to Mon 13/04/2026, and no line closes 20 of them: "
        "a gap between terms is at most three weeks",
        "no spring break near Easter (05/04/2026)"}},
      {"a spring term read as a closure, Easter named",
       [] {
         std::vector<Span> s = kEngland;
         // This closure and the two holidays after it cover, with the closed 13 April, all 81
         // weekdays (60 + 10 + 10 + 1). No day is left unexplained, so the finding must come from
         // the length of the closure itself.
         s.push_back({"2026-01-05", "2026-03-27", true});
         s.push_back({"2025-12-22", "2026-01-02", true});
         s.push_back({"2026-03-30", "2026-04-10", true});
         return s;
       }(),
       {"136 pupil days, from Thu 04/09/2025 to Tue 21/07/2026: a school year in England has "
        "190 (up to 195 where the INSET days are left to the school)",
        "closed for 81 weekdays in the middle of the year, Mon 22/12/2025 to Mon 13/04/2026: no "
        "holiday between terms is so long",
        "no spring break near Easter (05/04/2026)"}},
      {"the Christmas holiday read as a term",
       with({"2025-12-22", "2026-01-02", false}),
       {"200 pupil days, from Thu 04/09/2025 to Tue 21/07/2026: a school year in England has "
        "190 (up to 195 where the INSET days are left to the school)",
        "no Christmas break over 25/12/2025: the days about it are school days"}},
  };
  for (const Case& c : cases) EXPECT_EQ(texts(judged(c.spans)), c.expected) << c.name;
}

// The spans stay those of the good year, so whatever is found here comes from the entries alone.
TEST(YearJudge, DatesNoRuleTookAndOtherYearsAreFindings) {
  TermEntry note;
  note.line = 7;
  note.from = iso("2025-11-10");
  note.to = iso("2025-11-14");
  note.text = "Anti-bullying week";
  note.kind = TermClass::kNote;
  TermEntry other;
  other.line = 30;
  // Two days after the school year's last day, 31/08/2026, so the whole entry falls outside.
  other.from = iso("2026-09-02");
  other.to = iso("2026-12-18");
  other.text = "Autumn term 2026";
  other.kind = TermClass::kOpen;
  EXPECT_EQ(texts(judged(kEngland, Nation::kEngland, {note, other})),
            (std::vector<std::string>{
                "line 7: \"Anti-bullying week\" is a note over 5 school days (Mon 10/11/2025 to "
                "Fri 14/11/2025): neither a term nor a closure",
                "line 30: \"Autumn term 2026\" (Wed 02/09/2026 to Fri 18/12/2026) lie outside "
                "the school year 01/09/2025 to 31/08/2026: another school year on the page, left "
                "out"}));
  // A whole other year (two term dates of its own or more) is the page's
  // next year, left out as --year asked: said, no finding. One date alone
  // may be a year written wrong, so it stays a finding above.
  TermEntry spring = other;
  spring.line = 31;
  spring.from = iso("2027-01-04");
  spring.to = iso("2027-03-26");
  spring.text = "Spring term 2027";
  // The message names the first entry of the other year and only counts the rest, hence "1 more
  // term date" for two entries.
  const YearJudgement j = judged(kEngland, Nation::kEngland, {other, spring});
  EXPECT_EQ(texts(j), std::vector<std::string>{});
  EXPECT_EQ(j.left_out, (std::vector<std::string>{
                            "the school year 2026-27 on the page (line 30: \"Autumn term 2026\" "
                            "and 1 more term date) is left out"}));
}

// A day a line closes as a bank holiday is one of the nation's, else said.
TEST(YearJudge, ABankHolidayOnADayThatIsNoneIsAFinding) {
  TermEntry may;
  may.line = 12;
  may.from = may.to = iso("2026-05-04");
  may.text = "Early May bank holiday: Monday 4 May 2026";
  may.kind = TermClass::kClosed;
  // Besides being closed, both entries carry this rule name, and the copy below keeps it. 4 May
  // 2026 is a bank holiday in England and passes; 18 May is not, and the finding names the 25th as
  // the nearest.
  may.by = "bank holiday";
  TermEntry spring = may;
  spring.line = 13;
  spring.from = spring.to = iso("2026-05-18");
  spring.text = "Spring bank holiday: Monday 18 May 2026";
  EXPECT_EQ(texts(judged(kEngland, Nation::kEngland, {may, spring})),
            (std::vector<std::string>{
                "line 13: \"Spring bank holiday: Monday 18 May 2026\" closes Mon 18/05/2026 as a "
                "bank holiday, but England has none that day (the nearest is Mon 25/05/2026): "
                "closed as the page gives it; if the school is open, give --open 18/05/2026"}));
}

// The same spans are judged twice, so the differing results come from the nation and the start of
// year that goes with it.
TEST(YearJudge, ScotlandHasAShortMidTermAndNoSummerHalfTerm) {
  const std::vector<Span> scotland = {
      {"2025-08-14", "2025-12-19", false}, {"2026-01-06", "2026-04-02", false},
      {"2026-04-20", "2026-06-26", false}, {"2025-10-13", "2025-10-17", true},
      {"2025-09-26", "2025-09-29", true},  {"2026-02-16", "2026-02-17", true},
      {"2026-05-04", "2026-05-04", true},  {"2025-11-28", "2025-11-28", true},
  };
  const YearJudgement j = judged(scotland, Nation::kScotland);
  // The three terms give 84 + 61 + 49 pupil days.
  EXPECT_EQ(j.pupil_days, 194);
  EXPECT_EQ(texts(j), std::vector<std::string>{});
  // England wants a week in each term (and its year starts in September).
  EXPECT_EQ(texts(judged(scotland, Nation::kEngland)),
            (std::vector<std::string>{
                "182 pupil days, from Mon 01/09/2025 to Fri 26/06/2026: a school year in England "
                "has 190 (up to 195 where the INSET days are left to the school)",
                "no half term in the spring term (Tue 06/01/2026 to Thu 02/04/2026)",
                "no half term in the summer term (Sat 18/04/2026 to Fri 26/06/2026)"}));
}

}  // namespace
}  // namespace lampcom
