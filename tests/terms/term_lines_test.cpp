// The one reader over the lines of a source: the words each date belongs
// to (its own, what leads its line, the headings above) and, in a table, the
// role of each column by its header.
#include "terms/term_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lampcom {
namespace {

// "#Heading" is a heading; cells are split at '|'; "@" marks the rows of a
// table.
SourceDocument document(const std::vector<std::string>& lines) {
  SourceDocument doc;
  int n = 0;
  // Each line is taken by value because its mark is erased below, while the caller's list is
  // const.
  for (std::string text : lines) {
    SourceLine line;
    line.number = ++n;
    line.where = "line " + std::to_string(n);
    if (text.starts_with("#")) {
      // Each marked heading gets the same level, so no case can put one heading under another by
      // its mark.
      line.heading_level = 2;
      // The mark has to go before the line is split, or the reader would meet "#" or "@" as part
      // of the first cell's words.
      text.erase(0, 1);
    }
    if (text.starts_with("@")) {
      // Only "@" sets this. A line with '|' and no "@" still has several cells but is not marked
      // as a table row, which is how the pasted tables are tested: the reader must find the table
      // from the words alone.
      line.table_row = true;
      // The rows of a case share one table number, so they count as one table even where a
      // sentence stands between or below them.
      line.table = 1;
      text.erase(0, 1);
    }
    std::size_t from = 0;
    // Empty cells are kept, since a cell's place is what ties it to its header. "|Autumn 1|Autumn
    // 2" gives "", "Autumn 1" and "Autumn 2", and a bar at the end gives an empty last cell. A
    // line with no bar gives one cell, even when it is empty.
    for (;;) {
      const std::size_t bar = text.find('|', from);
      // When no bar is left, bar is npos and the length is a huge number; substr cuts it to the
      // end of the text, so the last cell needs no case of its own.
      line.cells.push_back({text.substr(from, bar - from), std::nullopt});
      // The test stands after the push, so the last cell is stored before the loop ends. It also
      // keeps from within the text: bar + 1 is at most its size, which substr accepts.
      if (bar == std::string::npos) break;
      from = bar + 1;
    }
    doc.lines.push_back(std::move(line));
  }
  return doc;
}

// "open 05/01/2026-27/03/2026" for each entry.
std::vector<std::string> entries(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  // The document is a temporary that dies with this statement, so nothing in dates may point into
  // it. The cases share the one {2025} although their dates run from 2024 to 2028; it must not
  // override a year the text gives.
  const TermDates dates = read_term_lines(document(lines), {2025});
  for (const TermEntry& e : dates.entries) {
    std::string kind(term_class_name(e.kind));
    // The flag shows up in the half-term columns case, as "start closure 28/10/2024". Without the
    // word, the first day of a half term would look the same as the first day of a term.
    if (e.closure) kind += " closure";
    // A period of one day prints its date once, so "closed 02/09/2024" and a range can't be
    // mistaken for each other. The entries stay in the order the reader gives them, which the
    // expected lists therefore fix too.
    out.push_back(kind + " " + term_date_text(e.from) +
                  (e.to == e.from ? "" : "-" + term_date_text(e.to)));
  }
  return out;
}

using Lines = std::vector<std::string>;

// Each case is a small page read as a whole, because the kind of a date may come from lines far
// above it. The cases come in contrasting sets: a change that mends one reading often breaks its
// opposite, so run them together.
TEST(TermLines, EachDateTakesItsOwnWordsThenItsLinesThenItsHeadings) {
  struct Case {
    const char* name;
    // The page as document() takes it, with its "#" and '|' marks.
    Lines lines;
    // What entries() makes of it, in the reader's order, which need not be the order of the dates:
    // a training day on 2 September may follow a start on 3 September.
    Lines expected;
  };
  // The nearest words win. In "Summer term: Monday 12 April - Friday 23 July 2027 (INSET)" the
  // bracket closes 23 July alone and the term stays open, but "(school closed)" after the
  // Christmas range goes with the whole range. Years are filled in from around a date: "Friday 20
  // December" under "AUTUMN TERM 2024" is in 2024. "Tuesday 2nd June 2025" was a Monday; in the
  // school year from {2025}, 2 June 2026 is a Tuesday, so that year is read. Prose that mentions
  // closures must not close the dates below it, while a short heading must.
  const Case cases[] = {
      {"label then date",
       {"AUTUMN TERM 2024", "Term starts: Tuesday 3 September 2024",
        "Training day: Monday 2 September 2024 (no school for children)",
        "Half Term: Monday 28 October 2024 to Friday 1 November 2024",
        "Term ends: Friday 20 December"},
       {"start 03/09/2024", "closed 02/09/2024", "closed 28/10/2024-01/11/2024", "end 20/12/2024"}},
      {"date then label",
       {"Friday, 26 September 2025 & Monday, 29 September 2025 (September weekend)",
        "Tuesday, 19 August 2025 (Return date for pupils)"},
       {"closed 26/09/2025", "closed 29/09/2025", "start 19/08/2025"}},
      {"starts and ends on one line, the term from its heading",
       {"#Autumn Term", "Starts: Tuesday 3rd September 2024 Ends: Friday 20th December 2024"},
       {"start 03/09/2024", "end 20/12/2024"}},
      {"what leads the line speaks for its dates",
       {"Spring Term 2026: starts Monday 5 January 2026, ends Friday 27 March 2026 (Half term "
        "from Monday 16 February to Friday 20 February 2026)"},
       {"start 05/01/2026", "end 27/03/2026", "closed 16/02/2026-20/02/2026"}},
      {"a line that begins with a date: the words after each date are its own",
       {"Wednesday 21 July 2027 - last day of term (INSET Thursday 22nd and Friday 23rd)",
        "Tuesday 1 September 2026 (INSET), Thursday 3 September 2026 - term starts"},
       {"end 21/07/2027", "closed 22/07/2027", "closed 23/07/2027", "closed 01/09/2026",
        "start 03/09/2026"}},
      {"a closure in brackets beside a day of a term's range is that day's",
       {"Autumn term: Tuesday 1 September 2026 (INSET day) to Friday 18 December 2026",
        "Summer term: Monday 12 April - Friday 23 July 2027 (INSET)",
        "Christmas: 21 December 2026 - 1 January 2027 (school closed)"},
       {"open 01/09/2026-18/12/2026", "closed 01/09/2026", "open 12/04/2027-23/07/2027",
        "closed 23/07/2027", "closed 21/12/2026-01/01/2027"}},
      {"pupils going home and coming back are a term's last and first days",
       {"#Half Term", "Friday 13th February 2026 - Monday 23rd February 2026",
        "Students go home Thursday 12th February - 3:15pm and return Tuesday 24th February - "
        "09:15am"},
       {"closed 13/02/2026-23/02/2026", "end 12/02/2026", "start 24/02/2026"}},
      {"an early finish for a holiday, and the day back, on one line",
       {"Schools will close at 12 noon on Friday 23 October 2026 for the Halloween break and "
        "re-open on Monday 2 November 2026"},
       {"end 23/10/2026", "start 02/11/2026"}},
      {"a range or a date broken over two lines, as a PDF viewer copies it",
       {"Half term Monday 15 February \xE2\x80\x93", "Friday 19 February 2026",
        "Christmas holiday | Monday 22 December 2025 to", "Friday 2 January 2026",
        "Term starts Monday 5 January 2026 (pupils return Tuesday", "6 January)"},
       {"closed 15/02/2026-19/02/2026", "closed 22/12/2025-02/01/2026", "start 05/01/2026",
        "start 06/01/2026"}},
      {"closing for a closed day closes that day",
       {"The school will close for the September weekend on Friday 25th September and Monday "
        "28th September 2026."},
       {"closed 25/09/2026", "closed 28/09/2026"}},
      {"a year its weekday does not fit, where the school year's does",
       {"Students return Tuesday 2nd June 2025"},
       {"start 02/06/2026"}},
      {"the one term dated a year out, among the school year's",
       {"Autumn Term: 1st September - 19th December 2025",
        "Spring Term: 5th January - 27th March 2026", "Summer Term: 13th April - 30th June 2025"},
       {"open 01/09/2025-19/12/2025", "open 05/01/2026-27/03/2026", "open 13/04/2026-30/06/2026"}},
      {"a closure for part of the school leaves a pupil day",
       {"Friday 3 October 2025 - Secondary School closed for Aptitude Tests"},
       {"note 03/10/2025"}},
      {"a year group's number is no day",
       {"End of Term", "Y1-Y6 Tuesday 30th June, Y7 Friday 26th June 2026"},
       {"end 30/06/2026", "end 26/06/2026"}},
      {"staff resume on an in-service day, pupils the day after",
       {"#Autumn Term", "Monday 12 August 2024 – staff resume",
        "Tuesday 13 August 2024 – all pupils resume", "#Autumn Holiday",
        "Monday 7 October 2024 to Friday 18 October 2024 (includes a local holiday – 14 October)"},
       {"closed 12/08/2024", "start 13/08/2024", "closed 07/10/2024-18/10/2024",
        "closed 14/10/2024"}},
      {"a list of events: school open alone is the day back",
       {"Spring Term 2027", "Date|Event", "4th January|School Open",
        "11th February|Break up for Half Term",
        "Bank holiday 3rd May 2027 - school open as normal"},
       {"start 04/01/2027", "end 11/02/2027", "note 03/05/2027"}},
      {"two days side by side after a name: its first and last",
       {"Summer Term 2026First DayLast Day", "SpringTerm 2026Monday 5th JanuaryFriday 27th March",
        "Half TermMonday 16th FebruaryFriday 20th February"},
       {"open 05/01/2026-27/03/2026", "closed 16/02/2026-20/02/2026"}},
      {"the school year of the page's title under a heading that names none",
       {"Holiday List 2026/27", "Term 1", "Half term: 26th October to 30th October"},
       {"closed 26/10/2026-30/10/2026"}},
      {"a season's days under a heading of closures",
       {"#School Closures 2026-2027", "Christmas: 21/12/26 - 01/01/27"},
       {"closed 21/12/2026-01/01/2027"}},
      {"a list under a heading of closures",
       {"INSET days", "Wednesday 3rd September 2025", "Monday 3rd November 2025"},
       {"closed 03/09/2025", "closed 03/11/2025"}},
      {"sentences head no dates, though they name closures",
       {"Schools are closed on bank holidays. Each school sets its own training days.",
        "Approved by the Cabinet on 11 February 2026",
        "Schools will also close for up to five training days in the year.",
        "Reviewed on Thursday 12 March 2026"},
       {"note 11/02/2026", "note 12/03/2026"}},
      {"a heading of short sentences is still a heading",
       {"Staff Training Days. School closed to pupils.", "Monday 2 November 2026"},
       {"closed 02/11/2026"}},
      {"an event under a title of terms and holidays is that event",
       {"#School term and holiday dates 2025/26", "Autumn term: 3 September - 19 December 2025",
        "Parents' evening: Wednesday 15 October 2025", "5 January - 27 March 2026"},
       {"open 03/09/2025-19/12/2025", "note 15/10/2025", "note 05/01/2026-27/03/2026"}},
      {"the page's own date is no closure, under a heading of closures",
       {"#Training days (school closed to pupils)", "Monday 1 September 2025",
        "Dates approved by the governors on Wednesday 11 March 2026"},
       {"closed 01/09/2025", "note 11/03/2026"}},
      {"an early finish on two days, under a heading of closures",
       {"INSET days", "Monday 5th January 2026",
        "School closes at 12 noon on Friday 19th December 2025 and on Friday 17th July 2026"},
       {"closed 05/01/2026", "note 19/12/2025", "note 17/07/2026"}},
      {"a season alone is no term, though the heading names terms",
       {"Term dates", "- Christmas: Monday 22 December – Friday 2 January 2026"},
       {"note 22/12/2025-02/01/2026"}},
      {"a term given one day cannot be told",
       {"Autumn term: Wednesday 3 September 2025"},
       {"unknown 03/09/2025"}},
      {"Welsh",
       {"Tymor yr Hydref: 2 Medi 2024 - 20 Rhagfyr 2024",
        "Hanner Tymor: 28 Hydref 2024 - 1 "
        "Tachwedd 2024"},
       {"open 02/09/2024-20/12/2024", "closed 28/10/2024-01/11/2024"}},
  };
  // The whole list is compared, so an entry too many or out of order fails as well as a wrong one.
  // The loop goes on after a failure, and the name tells which page it was.
  for (const Case& c : cases) EXPECT_EQ(entries(c.lines), c.expected) << c.name;
}

// Here the place of a date counts as well as its words: the header gives its column a role, the
// first cell names its row, and a cell may still say something of its own. The cases fix which of
// these wins when they disagree.
TEST(TermLines, ATableHeaderGivesEachColumnItsRole) {
  struct Case {
    const char* name;
    Lines lines;
    // A row can give several entries, and what its cells hold by themselves may come before the
    // row's own period: in the first case the half term and the INSET day stand ahead of "open
    // 05/01/2026-27/03/2026".
    Lines expected;
  };
  // A note closes the days it names and not its row: "INSET days: Mon 5 Jan 2026" closes 5
  // January, and the term from that day stays open. Where the row is one day and the note gives no
  // date, as "INSET Day" beside 01/09/2025, it closes that day. An empty first cell carries on
  // from above: 02/11/2026 joins the closed days, but a row with both a start and an end is a term
  // again. A column headed "2027 to 2028" gives its year to "Thursday 2 September", so that is
  // 02/09/2027.
  const Case cases[] = {
      // The half-term cell is a range; the notes cell closes its own days
      // and leaves the term a term.
      {"term, starts, half term, ends, notes",
       {"@Term|Starts|Half term|Ends|PD days / bank holidays",
        "@Spring term|05/01/2026|12 - 20 February 2026|27/03/2026|INSET days: Mon 5 Jan 2026"},
       {"closed 12/02/2026-20/02/2026", "closed 05/01/2026", "open 05/01/2026-27/03/2026"}},
      {"a column for each term, the rows its first and last days and its half term",
       {"@|Autumn 1|Autumn 2", "@Start|Thu 04/09/2025|Mon 03/11/2025",
        "@End|Fri 24/10/2025|Fri 19/12/2025", "@Half term|27/10/2025 - 31/10/2025|",
        "@Weeks|7.2|7"},
       {"start 04/09/2025", "start 03/11/2025", "end 24/10/2025", "end 19/12/2025",
        "closed 27/10/2025-31/10/2025"}},
      {"a table copied a cell to a line, the pasted lines after it read as lines",
       {"Term", "Starts", "Ends", "Autumn", "Thursday 3 September 2026", "Friday 18 December 2026",
        "Autumn half term", "Monday 26 October 2026", "Friday 30 October 2026",
        "Bank holiday: Monday 3 May 2027", "Summer", "Term ends Thursday 22 July 2027"},
       {"open 03/09/2026-18/12/2026", "closed 26/10/2026-30/10/2026", "closed 03/05/2027",
        "end 22/07/2027"}},
      {"a first column named for closures holds each row's name; a cell says more of its own",
       {"@Holiday / Closure|Date(s)", "@Halloween|Monday 1 November - Friday 5 November 2027",
        "@Staff Development Day|Friday 26 November 2027",
        "@Christmas|Wednesday 22 December 2027 - Tuesday 4 January 2028 (school re-opens "
        "Wednesday 5 January)"},
       {"closed 01/11/2027-05/11/2027", "closed 26/11/2027", "closed 22/12/2027-04/01/2028",
        "start 05/01/2028"}},
      {"a page's running footer neither heads the rows after it nor ends their table",
       {"Holiday / Closure|Date(s)", "Halloween|Monday 1 November - Friday 5 November 2027",
        "Carnbeg College - Term Dates 2027-28 - 1", "Page 1 of 2",
        "Easter|Friday 7 April - Friday 21 April 2028", "Carnbeg College - Term Dates 2027-28 - 2",
        "Page 2 of 2"},
       {"closed 01/11/2027-05/11/2027", "closed 07/04/2028-21/04/2028"}},
      {"a notes column never makes a term a closure",
       {"@Term|Starts|Ends|Notes",
        "@Autumn term, first half|03/09/2026|23/10/2026|INSET days: Wed 2 Sep 2026, Fri 27 Nov "
        "2026",
        "@Autumn term (second half)|Tue 03 Nov 2026|Fri 18 Dec 2026|School closes 1.30pm on the "
        "last day"},
       {"closed 02/09/2026", "closed 27/11/2026", "open 03/09/2026-23/10/2026",
        "open 03/11/2026-18/12/2026"}},
      {"a note of a row of one day names that day",
       {"@Term|Date|Note", "@Term 1|01/09/2025|INSET Day",
        "@Term 2|Monday 3rd November 2025 to Friday 19th December 2025|Early finish on the last "
        "day"},
       {"closed 01/09/2025", "open 03/11/2025-19/12/2025"}},
      {"closed days of their own in any column, their list going on below",
       {"@Term|Term starts|Term ends", "@Autumn Term 2026|01/09/2026|18/12/2026",
        "@Non-pupil/PD Days|01/09/2026", "@|02/11/2026", "@Spring Term 2027|04/01/2027|25/03/2027",
        "@|05/04/2027|09/04/2027"},
       {"open 01/09/2026-18/12/2026", "closed 01/09/2026", "closed 02/11/2026",
        "open 04/01/2027-25/03/2027", "open 05/04/2027-09/04/2027"}},
      {"a holiday's name under \"Holiday\", its days under From and To, a count beside",
       {"@Holiday|From|To|Days", "@Halloween|Monday 2 November 2026|Friday 6 November 2026|5",
        "@May Day|Monday 3 May 2027|Monday 3 May 2027|1"},
       {"closed 02/11/2026-06/11/2026", "closed 03/05/2027"}},
      {"a sentence alone on its row below the table: its own words",
       {"@Holiday|From|To", "@Halloween|Monday 2 November 2026|Friday 6 November 2026",
        "@School Development Days are set by each school",
        "@Pupils return on Wednesday 2 September 2026."},
       {"closed 02/11/2026-06/11/2026", "start 02/09/2026"}},
      {"a column of in-service days beside a term's first and last days",
       {"@Term|Pupils return|Term ends|In-service days",
        "@Term 1|Wednesday 19th August 2026|Friday 9th October 2026|Monday 17th & Tuesday 18th "
        "August 2026"},
       {"start 19/08/2026", "closed 17/08/2026", "closed 18/08/2026", "end 09/10/2026"}},
      {"a season under a header of terms is not a term",
       {"@Term|Starts|Ends", "@Easter|03/04/2028|07/04/2028"},
       {"note 03/04/2028-07/04/2028"}},
      {"closes and re-opens: the last day in school and the first back",
       {"Term Dates", "|Closes|Re opens",
        "October half term|Friday 23rd October 2026|Monday 2nd "
        "November 2026"},
       {"end 23/10/2026", "start 02/11/2026"}},
      {"half term start and end columns",
       {"@Term|Start|Half term start|Half term end|Term End",
        "@Autumn|02/09/2024|28/10/2024|01/11/2024|20/12/2024"},
       {"start closure 28/10/2024", "end closure 01/11/2024", "open 02/09/2024-20/12/2024"}},
      // A council's "Holiday | Date" list: the first column names each row,
      // and a return to school is a start, not one more holiday.
      {"a holiday column beside a date column names the rows",
       {"@Holiday|Date", "@October holiday|Monday 12 October to Friday 16 October 2026",
        "@Pupils return|Monday 19 October 2026", "@Christmas|Monday 21 December 2026"},
       {"closed 12/10/2026-16/10/2026", "start 19/10/2026", "closed 21/12/2026"}},
      // A header of closures over the rows' names, From and To beside: the
      // names still say what each row is.
      {"closures named under \"Holiday or closure\"",
       {"@Holiday or closure|From|To", "@October holiday|18/10/2027|22/10/2027",
        "@Pupils return|25/10/2027", "@Christmas and New Year|20/12/2027|04/01/2028"},
       {"closed 18/10/2027-22/10/2027", "start 25/10/2027", "closed 20/12/2027-04/01/2028"}},
      {"a last day alone under From is a last day",
       {"@Event|From|To", "@Pupils return|18/08/2027|", "@Last day of session|29/06/2028|"},
       {"start 18/08/2027", "end 29/06/2028"}},
      // Two school years side by side, a column each: "to" in the header is
      // no end, and a date with no year takes its column's.
      {"a column for each school year",
       {"@Term|2026 to 2027|2027 to 2028",
        "@Autumn term starts|Thursday 3 September|Thursday 2 September",
        "@Autumn half term|26 - 30 October 2026|25 - 29 October 2027"},
       {"start 03/09/2026", "start 02/09/2027", "closed 26/10/2026-30/10/2026",
        "closed 25/10/2027-29/10/2027"}},
  };
  // Uses the same helper and the same {2025} as the lines above, so a table and a line that mean
  // the same must print the same.
  for (const Case& c : cases) EXPECT_EQ(entries(c.lines), c.expected) << c.name;
}

// Mistakes are gathered in findings and do not stop the reading: three bad lines in one page give
// three findings, where read_term_table throws at a date such as 31/02/2027.
TEST(TermLines, APageMistakeIsAFindingThatQuotesItsLine) {
  const TermDates dates = read_term_lines(
      document({"Half term: Friday 10th October 2024", "Term: 31/02/2027", "Start: 12/18/2026"}),
      {2024});
  // Must hold before the indexing below. The findings come in the order of their lines.
  ASSERT_EQ(dates.findings.size(), 3u);
  EXPECT_EQ(dates.findings[0].where, "line 1");
  // 10 October 2024 is a Thursday, so the weekday gives way to the date and the text says so.
  // read_date_field is stricter and refuses a date with the wrong weekday.
  EXPECT_EQ(dates.findings[0].text,
            "\"Friday 10th October 2024\" names a Friday, but 10/10/2024 is a Thursday: read as "
            "the date, Thursday 10/10/2024");
  // The flag parts a mistake with a usable reading from one without. Here the date still stands,
  // so the finding only reports it.
  EXPECT_FALSE(dates.findings[0].refuse);
  // There is no 31 February and so no day to fall back on.
  EXPECT_TRUE(dates.findings[1].refuse);
  // 12/18/2026 has no month 18. Swapping the numbers would give a real day, but the order is not
  // guessed, just as in a table.
  EXPECT_TRUE(dates.findings[2].refuse);
}

}  // namespace
}  // namespace lampcom
