// The term table as spreadsheets save it, and the dates it may hold.
#include "plan/term_dates.h"

#include <gtest/gtest.h>

#include <string>

namespace lampcom {
namespace {

using namespace std::chrono;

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
      "4/1/2027\t12/2/2027\r\n"
      "22/02/2027,25/03/2027,open\r\n";
  const TermDates dates = read_term_table(text);
  ASSERT_EQ(dates.spans.size(), 5u);
  const auto& s = dates.spans;
  EXPECT_EQ(s[0].from, 2026y / September / 3);
  EXPECT_EQ(s[0].to, 2026y / October / 23);
  EXPECT_EQ(s[0].line, 5);
  EXPECT_FALSE(s[0].closed);
  EXPECT_EQ(s[1].from, 2026y / November / 2);
  EXPECT_EQ(s[1].to, 2026y / December / 18);
  EXPECT_EQ(s[2].from, 2026y / November / 27);
  EXPECT_EQ(s[2].to, 2026y / November / 27);
  EXPECT_TRUE(s[2].closed);
  EXPECT_EQ(s[2].line, 8);
  EXPECT_EQ(s[3].from, 2027y / January / 4);
  EXPECT_EQ(s[3].to, 2027y / February / 12);
  EXPECT_FALSE(s[4].closed);
  EXPECT_TRUE(dates.ignored.empty());
}

TEST(TermTable, WhatIsRefusedNamesTheLine) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"no 31 February", "From,To\n01/02/2027,31/02/2027\n",
       "line 2: 31/02/2027 is not a date: no such day"},
      {"no month 13", "2027-13-01,2027-13-02\n", "line 1: 2027-13-01 is not a date: no such day"},
      {"two-digit year", "03/09/26,23/10/26\n",
       "line 1: 03/09/26 is not a date: write the year with four digits"},
      {"from after to", "23/10/2026,03/09/2026\n", "line 1: 23/10/2026 is after 03/09/2026"},
      {"unknown third column", "03/09/2026,23/10/2026,INSET\n",
       "line 1: the third column says \"INSET\": write closed, or leave it empty for an open "
       "period"},
      {"four columns", "03/09/2026,23/10/2026,closed,x\n",
       "line 1: more than three columns: FROM,TO and closed or nothing"},
      {"a word after the dates", "03/09/2026,23/10/2026\nAutumn,term\n",
       "line 2: \"Autumn\" is not a date (dd/mm/yyyy or yyyy-mm-dd)"},
      {"a bad TO", "03/09/2026,23.10.2026\n",
       "line 1: \"23.10.2026\" is not a date (dd/mm/yyyy or yyyy-mm-dd)"},
      {"before 1984", "01/09/1983,02/09/1983\n",
       "line 1: 01/09/1983 lies outside the years the program holds (1984 to 2049)"},
      {"prose", "Dear parents,\nthe school opens on Thursday.\n",
       "line 2: not a term table (lines FROM,TO with dates as dd/mm/yyyy or yyyy-mm-dd) nor an "
       "iCalendar file"},
      {"only a header", "From,To\n",
       "not a term table (lines FROM,TO with dates as dd/mm/yyyy or yyyy-mm-dd) nor an "
       "iCalendar file: no dates in it"},
  };
  for (const auto& c : cases) {
    try {
      read_term_table(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const TermDatesError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.name;
    }
  }
}

TEST(TermTable, WhatIsNoTextAtAll) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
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
      read_term_dates(c.text);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const TermDatesError& e) {
      EXPECT_EQ(std::string(e.what()), c.error) << c.name;
    }
  }
}

}  // namespace
}  // namespace lampcom
