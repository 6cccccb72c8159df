// A printed month calendar as a page's lines: what is a grid (strictly),
// the events under each day, and the runs one event makes over days in a
// row; then the same grids through the one reader of lines.
#include "terms/month_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sources/read_source.h"
#include "terms/term_lines.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using Lines = std::vector<std::string>;

// Cells are split at '|'; an empty string is a blank line, kept out of the
// document (as the text reader leaves it) but counted.
SourceDocument document(const Lines& lines) {
  SourceDocument doc;
  int n = 0;
  for (const std::string& text : lines) {
    ++n;
    if (text.empty()) continue;
    SourceLine line;
    line.number = n;
    line.where = "line " + std::to_string(n);
    std::size_t from = 0;
    for (;;) {
      const std::size_t bar = text.find('|', from);
      line.cells.push_back({text.substr(from, bar - from), std::nullopt});
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    doc.lines.push_back(std::move(line));
  }
  return doc;
}

// The month's days, one number a line, with events after the days named.
Lines grid_lines(const std::string& heading, const std::string& weekdays, int days,
                 const std::vector<std::pair<int, std::string>>& events) {
  Lines out = {heading};
  if (!weekdays.empty()) out.push_back(weekdays);
  for (int d = 1; d <= days; ++d) {
    out.push_back(std::to_string(d));
    bool any = false;
    for (const auto& [day, text] : events)
      if (day == d) {
        out.push_back(text);
        any = true;
      }
    if (!any) out.push_back("");
  }
  return out;
}

Lines joined(std::vector<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

std::string day_text(year_month_day d) {
  return std::to_string(static_cast<unsigned>(d.day())) + "/" +
         std::to_string(static_cast<unsigned>(d.month()));
}

// "3/9 INSET day" for each event of the grid at the first line.
std::vector<std::string> events_of(const Lines& lines, const GridYears& years = {}) {
  const auto grid = month_grid_at(document(lines).lines, 0, years);
  if (!grid) return {"no grid"};
  std::vector<std::string> out;
  if (grid->columns_wrong) out.push_back("columns wrong");
  for (const GridDay& d : grid->days) out.push_back(day_text(d.date) + " " + d.text);
  return out;
}

TEST(MonthGrid, AMonthsDaysInOrderWithTheirEventsIsAGrid) {
  struct Case {
    const char* name;
    Lines lines;
    GridYears years;
    std::vector<std::string> expected;
  };
  const std::string kFull = "Monday Tuesday Wednesday Thursday Friday Saturday Sunday";
  const Case cases[] = {
      {"a month of 30 days, weekdays in full names",
       grid_lines("September 2026", kFull, 30,
                  {{1, "Staff training day"}, {2, "Pupils return"}, {30, "Harvest assembly"}}),
       {},
       {"1/9 Staff training day", "2/9 Pupils return", "30/9 Harvest assembly"}},
      {"weekdays as letters, two events on one day",
       grid_lines("November 2026", "M T W T F S S", 30, {{5, "Bonfire night"}, {5, "Disco"}}),
       {},
       {"5/11 Bonfire night", "5/11 Disco"}},
      {"the year from the page's heading",
       grid_lines("March", "S M T W T F S", 31, {{19, "Closed"}}),
       {{}, 2027, {}},
       {"19/3 Closed"}},
      {"the year from the grid before, before the headings'",
       grid_lines("January", "", 31, {{4, "X"}}),
       {year{2026} / December, 2025, 2024},
       {"4/1 X"}},
      {"the year from the school year: January follows it",
       grid_lines("January", "", 31, {{4, "X"}}),
       {{}, {}, 2026},
       {"4/1 X"}},
      {"a 29th of February only in a leap year",
       grid_lines("February 2028", "", 29, {{29, "Leap"}}),
       {},
       {"29/2 Leap"}},
      {"days run together in a week's line",
       {"October 2026", "1 2 3 4", "5 6 7 8 9 10 11", "12", "Half term", "13 14 15 16 17 18",
        "19 20 21 22 23 24 25", "26 27 28 29 30 31"},
       {},
       {"12/10 Half term"}},
  };
  for (const Case& c : cases) EXPECT_EQ(events_of(c.lines, c.years), c.expected) << c.name;
  // A day's event beside its number, in a cell of its own.
  Lines beside = grid_lines("April 2027", "", 30, {});
  beside[3] = "2|Good Friday";
  EXPECT_EQ(events_of(beside), std::vector<std::string>{"2/4 Good Friday"});
}

TEST(MonthGrid, LoneNumbersOutOfOrderOrNotTheWholeMonthAreNoGrid) {
  struct Case {
    const char* name;
    Lines lines;
  };
  const Case cases[] = {
      {"a day left out", {"January 2026", "1", "2", "3", "5"}},
      {"past the month's end", grid_lines("April 2026", "", 31, {})},
      {"a 29th of February in a year that has none", grid_lines("February 2026", "", 29, {})},
      {"stopping short of the month's end", grid_lines("June 2026", "", 29, {})},
      {"short, then the next month", joined({grid_lines("June 2026", "", 29, {}), {"July 2026"}})},
      {"words before day 1", joined({{"May 2026", "Bank holiday"}, grid_lines("", "", 31, {})})},
      {"a heading with more than the month", grid_lines("January 2026 term dates", "", 31, {})},
      {"a year that is no year", grid_lines("January 20256", "", 31, {})},
      {"no year known", grid_lines("January", "", 31, {})},
      {"a weekday row out of order",
       grid_lines("March 2026", "Mon Wed Tue Thu Fri Sat Sun", 31, {})},
      {"a day written with its month", {"January 2026", "1 January", "2"}},
  };
  for (const Case& c : cases) {
    Lines lines = c.lines;
    // Lines made for "words before day 1" have an empty heading: drop it.
    lines.erase(std::remove(lines.begin(), lines.end(), std::string()), lines.end());
    EXPECT_EQ(events_of(lines), std::vector<std::string>{"no grid"}) << c.name;
  }
}

TEST(MonthGrid, WeekdayColumnsMustAgreeWithTheDates) {
  // 1 September 2026 is a Tuesday.
  const Lines right = {
      "September 2026",     "Mon|Tue|Wed|Thu|Fri|Sat|Sun", "|1 INSET day|2|3 Term starts|4|5|6",
      "7|8|9|10|11|12|13",  "14|15|16|17|18|19|20",        "21|22|23|24|25|26|27",
      "28|29|30 Harvest|||"};
  EXPECT_EQ(events_of(right),
            (std::vector<std::string>{"1/9 INSET day", "3/9 Term starts", "30/9 Harvest"}));
  Lines shifted = right;
  shifted[2] = "1 INSET day|2|3 Term starts|4|5|6|";
  EXPECT_EQ(events_of(shifted).front(), "columns wrong");
  const auto grid = month_grid_at(document(shifted).lines, 0);
  ASSERT_TRUE(grid && grid->columns_wrong);
  EXPECT_EQ(grid->columns_wrong->where, "line 3");
  EXPECT_EQ(grid->columns_wrong->text,
            "the month grid of September 2026 puts 1 under Monday, but 1 September 2026 "
            "is a Tuesday: the grid's month or year is wrong, not read");
}

TEST(MonthGrid, TheLastDaysEventsFollowItAndThePageResumesAfter) {
  const Lines lines =
      joined({grid_lines("July 2027", "", 31, {{21, "End of term"}, {31, "Summer fair"}}),
              {"", "Autumn term 2027 starts Thursday 2 September"}});
  const SourceDocument doc = document(lines);
  const auto grid = month_grid_at(doc.lines, 0);
  ASSERT_TRUE(grid);
  ASSERT_EQ(grid->days.size(), 2u);
  EXPECT_EQ(grid->days[1].text, "Summer fair");
  EXPECT_EQ(grid->days[1].where, "line " + std::to_string(lines.size() - 2));
  ASSERT_LT(grid->end, doc.lines.size());
  EXPECT_EQ(doc.lines[grid->end].cells[0].text, "Autumn term 2027 starts Thursday 2 September");

  // A dated line straight after the last day is the page's, not an event.
  const Lines dated =
      joined({grid_lines("July 2027", "", 31, {}), {"Term starts 2 September 2027"}});
  const SourceDocument doc2 = document(dated);
  const auto grid2 = month_grid_at(doc2.lines, 0);
  ASSERT_TRUE(grid2);
  EXPECT_TRUE(grid2->days.empty());
  EXPECT_EQ(grid2->end, doc2.lines.size() - 1);
}

TEST(MonthGrid, OneEventOverDaysInARowIsOneRun) {
  auto d = [](int m, int dd) {
    return year{2026} / std::chrono::month{static_cast<unsigned>(m)} / dd;
  };
  const std::vector<GridDay> days = {
      {d(10, 23), "Half term", "line 1", 1},  // a Friday
      {d(10, 26), "Half term", "line 2", 2},  // the Monday after: over the weekend
      {d(10, 27), "half-term", "line 3", 3},  // the same words, written otherwise
      {d(10, 29), "Half term", "line 4", 4},  // a weekday left blank between: a new run
      {d(10, 29), "Open evening", "line 5", 5},
      {d(10, 31), "Christmas break", "line 6", 6},  // a Saturday
      {d(11, 2), "Christmas break", "line 7", 7},   // across the month's end
  };
  const std::vector<GridRun> runs = grid_runs(days);
  std::vector<std::string> shown;
  for (const GridRun& r : runs)
    shown.push_back(day_text(r.from) + "-" + day_text(r.to) + " " + r.text + " (" + r.where + ")");
  EXPECT_EQ(shown,
            (std::vector<std::string>{
                "23/10-27/10 Half term (line 1)", "29/10-29/10 Half term (line 4)",
                "29/10-29/10 Open evening (line 5)", "31/10-2/11 Christmas break (line 6)"}));
}

// "closed 01/09/2026-02/09/2026" for each entry the reader makes.
std::vector<std::string> entries(const Lines& lines) {
  std::vector<std::string> out;
  const TermDates dates = read_term_lines(document(lines), {2026});
  for (const TermEntry& e : dates.entries) {
    std::string kind(term_class_name(e.kind));
    if (e.closure) kind += " closure";
    out.push_back(kind + " " + term_date_text(e.from) +
                  (e.to == e.from ? "" : "-" + term_date_text(e.to)) + " " + e.where);
  }
  for (const PageFinding& f : dates.findings)
    out.push_back(std::string(f.refuse ? "refused: " : "finding: ") + f.where + ": " + f.text);
  return out;
}

TEST(MonthGrid, TheReaderTakesEachRunAsAListLineAndTheRestAsBefore) {
  // A title and a list above, the grids of two months, then more of the page.
  const Lines page = joined({
      {"Thornfield Primary: calendar 2026-27", "Autumn term starts Thursday 3 September 2026"},
      grid_lines("December", "Mon Tue Wed Thu Fri Sat Sun", 31,
                 {{3, "Nativity play"},
                  {18, "Last day of autumn term"},
                  {21, "Christmas break"},
                  {22, "Christmas break"},
                  {23, "Christmas break"},
                  {24, "Christmas break"},
                  {25, "Christmas break"},
                  {28, "Christmas break"},
                  {29, "Christmas break"},
                  {30, "Christmas break"},
                  {31, "Christmas break"}}),
      grid_lines("January", "Mon Tue Wed Thu Fri Sat Sun", 31,
                 {{1, "Christmas break"}, {4, "Staff training day"}, {5, "Spring term starts"}}),
      {"", "Half term: 15 - 19 February 2027"},
  });
  const std::vector<std::string> got = entries(page);
  EXPECT_EQ(got, (std::vector<std::string>{
                     "start 03/09/2026 line 2",
                     "note 03/12/2026 line 10",
                     "end 18/12/2026 line 40",
                     "closed 21/12/2026-01/01/2027 line 46",
                     "closed 04/01/2027 line 76",
                     "start 05/01/2027 line 78",
                     "closed 15/02/2027-19/02/2027 line 132",
                 }));

  // A row that holds only the year, above a month named alone.
  EXPECT_EQ(entries(joined({{"2027"}, grid_lines("March", "", 31, {{26, "Good Friday"}})})),
            std::vector<std::string>{"closed 26/03/2027 line 54"});

  // A grid whose order breaks is read as before: its lines hold no date.
  const Lines broken = {"January 2027", "1", "2", "3", "5", "Spring term starts"};
  EXPECT_TRUE(read_term_lines(document(broken), {2026}).entries.empty());

  // A grid whose weekday columns do not fit its dates is refused.
  const Lines wrong = {"September 2026",     "Mon|Tue|Wed|Thu|Fri|Sat|Sun", "1|2|3|4|5|6|7",
                       "8|9|10|11|12|13|14", "15|16|17|18|19|20|21",        "22|23|24|25|26|27|28",
                       "29|30|||||",         "Spring term starts"};
  EXPECT_EQ(entries(wrong),
            (std::vector<std::string>{
                "refused: line 3: the month grid of September 2026 puts 1 under Monday, but 1 "
                "September 2026 is a Tuesday: the grid's month or year is wrong, not read"}));
}

// A saved page's calendar: a table a month, the weekdays its header row, a
// cell a day with the day's event in it.
std::string calendar_page(int first_column) {
  std::string page = "<html><body><h1>Calendar</h1><h2>February 2026</h2><table><tr>";
  for (const char* d : {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"})
    page += std::string("<th>") + d + "</th>";
  page += "</tr>";
  std::vector<std::string> cells(static_cast<std::size_t>(first_column));
  for (int d = 1; d <= 28; ++d)
    cells.push_back(std::to_string(d) + (d >= 16 && d <= 20 ? " Half term" : ""));
  while (cells.size() % 7 != 0) cells.emplace_back();
  for (std::size_t i = 0; i < cells.size(); ++i)
    page +=
        (i % 7 == 0 ? "<tr>" : "") + ("<td>" + cells[i] + "</td>") + (i % 7 == 6 ? "</tr>" : "");
  return page + "</table></body></html>";
}

TEST(MonthGrid, ASavedPagesCalendarTableIsReadByItsColumns) {
  // 1 February 2026 is a Sunday: the seventh column.
  const TermDates right = read_term_lines(read_source(calendar_page(6)), {2025});
  ASSERT_EQ(right.entries.size(), 1u);
  EXPECT_EQ(right.entries[0].kind, TermClass::kClosed);
  EXPECT_EQ(term_date_text(right.entries[0].from) + "-" + term_date_text(right.entries[0].to),
            "16/02/2026-20/02/2026");
  EXPECT_TRUE(right.findings.empty());
  // One column out: the page's month or year is not the grid's.
  const TermDates shifted = read_term_lines(read_source(calendar_page(0)), {2025});
  EXPECT_TRUE(shifted.entries.empty());
  ASSERT_EQ(shifted.findings.size(), 1u);
  EXPECT_TRUE(shifted.findings[0].refuse);
  EXPECT_NE(shifted.findings[0].text.find("puts 1 under Monday, but 1 February 2026 is a Sunday"),
            std::string::npos)
      << shifted.findings[0].text;
}

}  // namespace
}  // namespace lampcom
