// Dates as pages write them, found in a line of text: each shape with the
// days it gives, and what is not a date at all.
#include "terms/date_phrases.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terms/term_dates.h"

namespace lampcom {
namespace {

// "03/09/2025-05/09/2025; 06/09/2025" : a range with '-', list items with ';'.
std::string shown(const std::vector<DatePhrase>& phrases) {
  std::string out;
  for (const DatePhrase& p : phrases) {
    if (!out.empty()) out += "; ";
    for (std::size_t i = 0; i < p.days.size(); ++i) {
      if (i > 0) out += p.range ? "-" : ",";
      const FoundDay& d = p.days[i];
      out += d.resolved ? term_date_text(d.date) : "?";
      if (d.weekday_wrong) out += "!";
    }
  }
  return out;
}

TEST(DatePhrases, EachShapeGivesItsDays) {
  struct Case {
    const char* text;
    const char* days;
  };
  const YearHints hints{std::nullopt, 2025};
  const Case cases[] = {
      // One day, as pages write it.
      {"Wednesday 3 September 2025", "03/09/2025"},
      {"Wed 3rd Sept 2025", "03/09/2025"},
      {"Monday, 18 August 2025", "18/08/2025"},
      {"the 3rd of September 2025", "03/09/2025"},
      {"Monday 27st October 2025", "27/10/2025"},
      {"Monday 20July 2026", "20/07/2026"},
      {"Monday 17th February2025", "17/02/2025"},
      // A long month one slip of typing away; a short one is not guessed.
      {"Friday 19th Febuary 2027", "19/02/2027"},
      {"Wednesday 2nd Septmber 2026", "02/09/2026"},
      {"Monday 26th - Friday 30th Ocotber 2026", "26/10/2026-30/10/2026"},
      {"Friday 18th Decembre 2026", "18/12/2026"},
      {"Friday 10 Jume 2026", "?"},
      // Cells pasted together: two days, neither joined to the other.
      {"Wednesday 3rd SeptemberThursday 18th December", "03/09/2025; 18/12/2025"},
      {"dydd Llun 1 Medi 2025", "01/09/2025"},
      {"dydd Mawrth 2 Medi 2025", "02/09/2025"},
      {"Mawrth 5 Ionawr 2027", "05/01/2027"},
      {"Mawrth 20 Gorffennaf 2027", "20/07/2027"},
      {"Mawrth 2027", ""},
      // Month first, as some pages (and Welsh ones) write it.
      {"Gorffenaf 21 2025", "21/07/2025"},
      {"Mer Medi 3ydd 2025", "03/09/2025"},
      {"Gwe Rha 19 2025", "19/12/2025"},
      {"Monday, September 1st 2025", "01/09/2025"},
      {"Llun Hydref 27 2025 – Gwe Hyd 31 2025", "27/10/2025-31/10/2025"},
      {"o 1 Medi hyd 31 Awst", "01/09/2025-31/08/2026"},
      {"21 Gorffenaf 2025", "21/07/2025"},
      {"03/09/2025", "03/09/2025"},
      {"Tuesday 1.9.26", "01/09/2026"},
      {"2026-02-16", "16/02/2026"},
      {"03/09/26", "03/09/2026"},
      // No year: the school year gives it, September on in its first year.
      {"Wednesday 3rd September", "03/09/2025"},
      {"Monday 5th January", "05/01/2026"},
      // Ranges: the first day takes its month and year from the second.
      {"Monday 27 October – Friday 31 October 2025", "27/10/2025-31/10/2025"},
      {"12 - 20 February 2026", "12/02/2026-20/02/2026"},
      {"Monday 22nd-Friday 2nd January 2026", "22/12/2025-02/01/2026"},
      {"Monday 22 December – Friday 2 January 2026", "22/12/2025-02/01/2026"},
      {"Monday 28 October 2024 to Friday 1 November 2024", "28/10/2024-01/11/2024"},
      {"Monday 10 to Friday 14 February 2025", "10/02/2025-14/02/2025"},
      {"20 December 2025 until and including 4 January 2026", "20/12/2025-04/01/2026"},
      // Days bare after a dated day, their weekdays its month's.
      {"Wednesday 21 July 2027 - last day (INSET Thursday 22nd and Friday 23rd)",
       "21/07/2027; 22/07/2027,23/07/2027"},
      {"Wednesday 21 July 2027 (and Friday 22nd)", "21/07/2027; ?"},
      // A note in brackets after a range's first day leaves it a range.
      {"Tuesday 1 September 2026 (INSET day) to Friday 18 December 2026", "01/09/2026-18/12/2026"},
      {"Tuesday 1 September 2026 (INSET), Thursday 3 September 2026", "01/09/2026; 03/09/2026"},
      {"Wednesday 22 July (INSET Thursday 23rd)", "22/07/2026; 23/07/2026"},
      // A week named by its first day: to its Sunday.
      {"Half term: w/c 26th October 2026", "26/10/2026-01/11/2026"},
      {"Week commencing Monday 15 February 2027", "15/02/2027-21/02/2027"},
      {"Swimming lessons (W/C 8 June)", "08/06/2026-14/06/2026"},
      // A weekday that fits the year before: the page's last year.
      {"Thursday 24th April —Friday 23rd May", "24/04/2025-23/05/2025"},
      // Lists.
      {"1 and 2 September 2025", "01/09/2025,02/09/2025"},
      {"Monday 20th/Tuesday 21st July 2026", "20/07/2026,21/07/2026"},
      {"Tuesday 22nd & Wednesday 23rd April 2025", "22/04/2025,23/04/2025"},
      {"Monday 12th + Tuesday 13th August 2024", "12/08/2024,13/08/2024"},
      {"Monday 1st September 2025, Thursday 23rd October 2025 and Friday 24th October 2025",
       "01/09/2025,23/10/2025,24/10/2025"},
      // The month written first, once for the range or list.
      {"March 29 to April 9, 2027", "29/03/2027-09/04/2027"},
      {"October 19 to 23, 2026", "19/10/2026-23/10/2026"},
      {"February 15 and 16 2027", "15/02/2027,16/02/2027"},
      // A line of several: each its own.
      {"Starts: Tuesday 3rd September 2024 Ends: Friday 20th December 2024",
       "03/09/2024; 20/12/2024"},
      {"starts Monday 5 January 2026, ends Friday 27 March 2026 (Half term from Monday 16 "
       "February to Friday 20 February 2026)",
       "05/01/2026; 27/03/2026; 16/02/2026-20/02/2026"},
      // A weekday the date does not have is kept and marked.
      {"Thursday 10th October 2025", "10/10/2025!"},
      // ... unless the school year's fits it: a slip of the year.
      {"Friday 10th October 2024", "10/10/2025"},
      // No dates.
      {"Term 2 begins", ""},
      {"School closes at 1.30pm", ""},
      {"2025/26", ""},
      {"Staff Development Day 2 and 3", ""},
      {"Mon Tue Wed Thu Fri", ""},
      {"Y1-Y6 Tuesday 30th June 2026", "30/06/2026"},
      {"KS2 SATs week", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(shown(find_date_phrases(c.text, hints)), c.days) << c.text;
}

TEST(DatePhrases, YearsOfHeadingsAndWhatCannotBeADate) {
  EXPECT_EQ(school_year_named("Term Dates 2025-2026"), 2025);
  EXPECT_EQ(school_year_named("2024/25 Academic Year"), 2024);
  EXPECT_EQ(school_year_named("INSET Dates 2024 2025"), 2024);
  EXPECT_EQ(school_year_named("Autumn Term 2025"), std::nullopt);
  EXPECT_EQ(years_named("Autumn Term 2025"), std::vector<int>{2025});
  EXPECT_EQ(years_named("3 September 2025"), std::vector<int>{});
  // A heading's year decides a day written without one.
  EXPECT_EQ(shown(find_date_phrases("Monday 13th April", {2026, 2025})), "13/04/2026");
  // No such day, a month written first, a year of five digits.
  const auto impossible = find_date_phrases("31/02/2027");
  ASSERT_EQ(impossible.size(), 1u);
  EXPECT_TRUE(impossible[0].days[0].impossible);
  const auto us = find_date_phrases("12/18/2026");
  ASSERT_EQ(us.size(), 1u);
  EXPECT_TRUE(us[0].days[0].month_first);
  const auto slip = find_date_phrases("Monday 1st September 20256", {std::nullopt, 2025});
  ASSERT_EQ(slip.size(), 1u);
  EXPECT_EQ(slip[0].days[0].year_written, 20256);
  EXPECT_EQ(term_date_text(slip[0].days[0].date), "01/09/2025");
}

}  // namespace
}  // namespace lampcom
