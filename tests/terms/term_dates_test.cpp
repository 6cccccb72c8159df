// The term table as spreadsheets save it, and the dates it may hold.
#include <gtest/gtest.h>

#include <string>

#include "terms/term_reading.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// Turns the outcome of read_term_table into one string, so a refusal and a wrong acceptance go
// through the same comparison: a table read without complaint gives "accepted", which matches no
// expected message. An exception of another type is not caught here and fails the test.
std::string error_of(const std::string& text) {
  try {
    read_term_table(text);
  } catch (const TermDatesError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(TermTable, TheFormsASpreadsheetSaves) {
  // A byte order mark, CRLF line ends, a header, comments, blank rows,
  // quotes, both date forms, single-digit days, a tab-separated line and an
  // INSET day given as a single date.
  const std::string text =
      "\xEF\xBB\xBF# Example School 2026-27\r\n"
      "\"From\",\"To\",\"Closed\"\r\n"
      "\r\n"
      ",,\r\n"
      "\"03/09/2026\",\"23/10/2026\",\r\n"
      "  # a comment between the dates\r\n"
      "2026-11-02,2026-12-18\r\n"
      "27/11/2026,,Closed\r\n"
      "4/1/2027,12/2/2027\r\n"
      "22/02/2027,25/03/2027,open\r\n";
  const TermDates dates = read_term_table(text);
  // An ASSERT, because the lines below index s[0] to s[4] and would read past the end of a shorter
  // vector.
  ASSERT_EQ(dates.entries.size(), 5u);
  const auto& s = dates.entries;
  EXPECT_EQ(s[0].from, 2026y / September / 3);
  EXPECT_EQ(s[0].to, 2026y / October / 23);
  // Line numbers count from 1 over the lines of the text as they stand. The title, the header, the
  // blank row and the row of commas take 1 to 4, so the first dated row is 5.
  EXPECT_EQ(s[0].line, 5);
  // The third cell is empty under the header "Closed", so the header alone does not close the row.
  EXPECT_EQ(s[0].kind, TermClass::kOpen);
  EXPECT_EQ(s[1].from, 2026y / November / 2);
  EXPECT_EQ(s[1].to, 2026y / December / 18);
  EXPECT_EQ(s[2].from, 2026y / November / 27);
  // An empty TO makes a period of one day: to repeats from and is not left unset.
  EXPECT_EQ(s[2].to, 2026y / November / 27);
  EXPECT_EQ(s[2].kind, TermClass::kClosed);
  EXPECT_EQ(s[2].line, 8);
  // Day first: 4/1/2027 is 4 January, not 1 April.
  EXPECT_EQ(s[3].from, 2027y / January / 4);
  EXPECT_EQ(s[3].to, 2027y / February / 12);
  EXPECT_EQ(s[4].kind, TermClass::kNote);  // "open" says the school is open: its days as they are
}

// Checks both the kind of each row and the ground given for it, since a right kind reached through
// the wrong words would break on the next table.
TEST(TermTable, TheColumnsAndHeadersTellWhatTheRowsAre) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> kinds;  // of each dated row
    // The words that decided each kind, in the order of kinds. Words from the row come in lower
    // case with a digit as '#', so "Autumn 1" gives "autumn #"; a header is quoted as it was
    // written.
    std::vector<std::string> by;
  };
  // A row's own words come before its header. Under "Holiday", "Autumn half term" is closed by
  // "half term", while "Christmas" falls back on the header. A heading between the rows takes over
  // for those below it: "Easter" is closed by "Bank holidays", not opened by "Term".
  const Case cases[] = {
      {"a header of holidays",
       "Holiday starts,Holiday ends\n26/10/2026,30/10/2026\n",
       {"closed"},
       {"header \"Holiday starts\""}},
      {"the name column anywhere",
       "Start,End,Term\n03/09/2026,23/10/2026,Autumn 1\n26/10/2026,30/10/2026,Half term\n",
       {"open", "closed"},
       {"autumn #", "half term"}},
      {"a name column headed Holiday",
       "Holiday;From;To\nChristmas;21/12/2026;01/01/2027\nAutumn half term;26/10/2026;30/10/2026\n",
       {"closed", "closed"},
       {"header \"Holiday\"", "half term"}},
      {"titles before the header",
       "Anytown Council\n\nSchool holidays 2026-27\n,,\nName,First day,Last day\n"
       "Christmas,21/12/2026,01/01/2027\n",
       {"closed"},
       {"header \"School holidays 2026-27\""}},
      {"a heading between the rows",
       "Term,From,To\nAutumn,03/09/2026,18/12/2026\nBank holidays,,\nChristmas Day,25/12/2026,\n"
       "Easter,02/04/2027,05/04/2027\n",
       {"open", "closed", "closed"},
       {"header \"Term\"", "christmas day", "header \"Bank holidays\""}},
      {"a header that says both",
       "Term,Holiday\n03/09/2026,23/10/2026\n",
       {"unknown"},
       {"header \"Term\" and \"Holiday\": the header says both"}},
      {"start and end rows",
       "Event,Date\nAutumn term starts,Thursday 3 September 2026\nLast day of term,18 Dec 2026\n",
       {"start", "end"},
       {"term starts", "last day of term"}},
      {"semicolons and quotes",
       "Term;From;To\n\"Autumn; first half\";03.09.2026;23.10.2026\n\"Half term \"\"October\"\"\";"
       "26/10/2026;30/10/2026\n",
       {"open", "closed"},
       {"header \"Term\"", "half term"}},
      {"tabs", "Autumn term\t2026-09-03\t2026-12-18\n", {"open"}, {"term"}},
      {"a Closed column of Y and N",
       "From,To,Closed\n03/09/2026,18/12/2026,N\n27/11/2026,,Y\n",
       {"open", "closed"},
       {"a row of dates alone: a period the school is open", "closed"}},
      {"a note", "Sports day,25/06/2027\n", {"note"}, {"no term or closure named"}},
  };
  for (const auto& c : cases) {
    TermDates dates;
    try {
      dates = read_term_table(c.text);
    } catch (const TermDatesError& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
      // Without this, a refused table would also fail both comparisons below with empty vectors
      // and bury the message just reported.
      continue;
    }
    std::vector<std::string> kinds, by;
    for (const auto& e : dates.entries) {
      kinds.emplace_back(term_class_name(e.kind));
      by.push_back(e.by);
    }
    EXPECT_EQ(kinds, c.kinds) << c.name;
    EXPECT_EQ(by, c.by) << c.name;
  }
}

TEST(TermTable, DatesInWordsAndTheirForms) {
  struct Case {
    const char* text;
    // Together with error this gives three outcomes: a date is kDate, no date with a message is
    // kBad, and no date with an empty message is kNone, text that may be a name.
    std::optional<CivilDate> date;  // none: refused or not a date
    const char* error;              // "" when it is no date at all
  };
  // A US date shows itself only when its second number is above 12: 09/13/2026 is refused, but
  // 03/09/2026 is always 3 September. A weekday must agree with its date. Welsh "Mawrth" is both
  // Tuesday and March, so "dydd Mawrth 1 Medi 2026" has to come out as Tuesday 1 September. A time
  // of midnight is dropped, but 08:45 is refused.
  const Case cases[] = {
      {"03/09/2026", 2026y / September / 3, ""},
      {"3/9/2026", 2026y / September / 3, ""},
      {"2026-09-03", 2026y / September / 3, ""},
      {"03.09.2026", 2026y / September / 3, ""},
      {"03-09-2026", 2026y / September / 3, ""},
      {"03/09/2026 00:00:00", 2026y / September / 3, ""},
      {"Thursday 3 September 2026", 2026y / September / 3, ""},
      {"Thursday, 3rd September 2026", 2026y / September / 3, ""},
      {"Thu 3 Sep 2026", 2026y / September / 3, ""},
      {"3 Sept 2026", 2026y / September / 3, ""},
      {"21st December 2026", 2026y / December / 21, ""},
      {"dydd Iau 3 Medi 2026", 2026y / September / 3, ""},
      {"dydd Mawrth 1 Medi 2026", 2026y / September / 1, ""},
      {"Friday 3 September 2026", std::nullopt,
       "\"Friday 3 September 2026\" names the wrong weekday: 03/09/2026 is a Thursday"},
      {"09/13/2026", std::nullopt,
       "\"09/13/2026\" gives the month first (US): write the day first, dd/mm/yyyy"},
      {"September 3, 2026", std::nullopt,
       "\"September 3, 2026\" gives the month first: write the day first, dd/mm/yyyy, "
       "yyyy-mm-dd or \"Thursday 3 September 2026\""},
      {"3 September", std::nullopt,
       "\"3 September\" has no year: write dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 September "
       "2026\""},
      {"03/09/26", std::nullopt, "\"03/09/26\" is not a date: write the year with four digits"},
      {"31/02/2027", std::nullopt,
       "\"31/02/2027\" is not a date: no such day (write dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 "
       "September 2026\")"},
      {"03/09/2026 08:45", std::nullopt,
       "\"03/09/2026 08:45\" is a date with a time of day: give the day alone, dd/mm/yyyy, "
       "yyyy-mm-dd or \"Thursday 3 September 2026\""},
      {"01/09/1983", std::nullopt,
       "\"01/09/1983\" lies outside the years the program holds (1984 to 2049)"},
      {"Autumn term", std::nullopt, ""},
      {"2026", std::nullopt, ""},
      {"May 2027 half term", std::nullopt, ""},
  };
  for (const auto& c : cases) {
    const DateRead r = read_date_field(c.text);
    if (c.date) {
      EXPECT_EQ(r.field, DateField::kDate) << c.text << ": " << r.error;
      // The optional may be dereferenced only in this branch, where it is known to hold a date.
      EXPECT_EQ(r.date, *c.date) << c.text;
    } else {
      // The first character of error picks the outcome: "" begins with its terminating zero and so
      // expects kNone.
      EXPECT_EQ(r.field, *c.error ? DateField::kBad : DateField::kNone) << c.text;
      EXPECT_EQ(r.error, c.error) << c.text;
    }
  }
}

TEST(TermTable, WhatIsRefusedNamesTheLineQuotesItAndSaysWhatIsAccepted) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"no 31 February", "From,To\n01/02/2027,31/02/2027\n",
       "line 2: \"31/02/2027\" is not a date: no such day (write dd/mm/yyyy, yyyy-mm-dd or "
       "\"Thursday 3 September 2026\")"},
      {"a US file", "Start,End\n09/03/2026,10/23/2026\n",
       "line 2: \"10/23/2026\" gives the month first (US): write the day first, dd/mm/yyyy"},
      {"a US date further down, the whole file refused",
       "09/03/2026,10/12/2026\n11/02/2026,12/18/2026\n",
       "line 2: \"12/18/2026\" gives the month first (US): write the day first, dd/mm/yyyy"},
      {"from after to", "23/10/2026,03/09/2026\n",
       "line 1: 23/10/2026 is after 03/09/2026: FROM comes before TO"},
      {"a word where the dates are", "From,To\n03/09/2026,23/10/2026\n02/11/2026,TBC\n",
       "line 3: \"TBC\" stands where the other rows have a date: give a date (dd/mm/yyyy, "
       "yyyy-mm-dd or \"Thursday 3 September 2026\") or leave it empty"},
      {"four dates in a row", "Autumn,03/09/2026,23/10/2026,02/11/2026,18/12/2026\n",
       "line 1: 4 dates in one row (\"Autumn 03/09/2026 23/10/2026 02/11/2026 18/12/2026\"): give "
       "each period a row of its own, FROM,TO"},
      {"a date among words", "03/09/2026,18/12/2026\nHalf term 26/10/2026 to 30/10/2026\n",
       "line 2: \"Half term 26/10/2026 to 30/10/2026\" holds a date among other words: give each "
       "date a column of its own (a term table has a row for each period, FROM,TO (and its name "
       "or \"closed\" in a column of its own), dates as dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 "
       "September 2026\")"},
      {"a quote never closed", "From,To\n\"03/09/2026,23/10/2026\n",
       "line 2: a field opened with \" is never closed: end it with \" (write \"\" for a quote "
       "inside it)"},
      {"day numbers a sheet saved as they stood", "Term,Start,End\nAutumn 1,46632,46682\n",
       "line 1: \"Term Start End\" and the rows after it hold no date: line 2: \"46632\" looks "
       "like a spreadsheet's day number: format those cells as dates before saving, or give the "
       "workbook itself; a term table has a row for each period, FROM,TO (and its name or "
       "\"closed\" in a column of its own), dates as dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 "
       "September 2026\", or an iCalendar file"},
      {"prose", "Dear parents,\nthe school opens on Thursday.\n",
       "line 1: \"Dear parents\" and the rows after it hold no date: a term table has a row for "
       "each period, FROM,TO (and its name or \"closed\" in a column of its own), dates as "
       "dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 September 2026\", or an iCalendar file"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.name;
}

TEST(TermTable, WhatIsNoTextAtAll) {
  struct Case {
    const char* name;
    // A std::string and not a char pointer, because two of the texts hold zero bytes.
    std::string text;
    std::string error;
  };
  // The explicit lengths 10 and 4 keep those zero bytes; built from the literal alone, each string
  // would stop at its first zero. The offset in the message counts from 0: 0x89, "PNG", CR and LF
  // fill 0 to 5, so 0x1A stands at 6.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"blank lines", "\n \r\n\t\n", "the file is empty"},
      {"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10),
       "not a text file (byte 0x1A at offset 6)"},
      {"utf-16", std::string("\xFF\xFE\x30\x00", 4),
       "the file is UTF-16 text: save it as CSV (UTF-8) or plain text"},
      {"a line of 100,000 characters", "03/09/2026,23/10/2026\n" + std::string(100000, 'x'),
       "line 2: longer than 4096 characters: not term dates"},
  };
  for (const auto& c : cases) {
    try {
      // These cases go through read_term_dates, not the read_term_table that error_of calls.
      read_term_dates(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const TermDatesError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace lampcom
