// Term dates from iCalendar files: which events count, whole days, and the
// end of an all-day event.
#include "plan/term_calendar_ics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lampcom {
namespace {

using namespace std::chrono;

// A calendar of the given VEVENT bodies (property lines, CRLF-ended).
std::string calendar(const std::vector<std::string>& events) {
  std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
  int n = 0;
  for (const auto& e : events)
    text += "BEGIN:VEVENT\r\nUID:" + std::to_string(++n) + "@test\r\n" + e + "END:VEVENT\r\n";
  return text + "END:VCALENDAR\r\n";
}

std::string all_day(const std::string& summary, const std::string& from, const std::string& end) {
  return "SUMMARY:" + summary + "\r\nDTSTART;VALUE=DATE:" + from + "\r\nDTEND;VALUE=DATE:" + end +
         "\r\n";
}

std::string error_of(const std::string& text) {
  try {
    read_term_calendar(text);
  } catch (const TermDatesError& e) {
    return e.what();
  }
  return "accepted";
}

TEST(TermCalendar, DtendOfAnAllDayEventIsTheDayAfterIt) {
  const TermDates dates = read_term_calendar(calendar({
      all_day("Autumn term", "20260903", "20261219"),
      // No DTEND: one day. A DURATION of whole days.
      "SUMMARY:INSET day\r\nDTSTART;VALUE=DATE:20261127\r\n",
      "SUMMARY:Half term\r\nDTSTART;VALUE=DATE:20261024\r\nDURATION:P9D\r\n",
      // Across the turn of the year.
      all_day("Christmas holidays", "20261219", "20270104"),
  }));
  ASSERT_EQ(dates.spans.size(), 4u);
  EXPECT_EQ(dates.spans[0].from, 2026y / September / 3);
  EXPECT_EQ(dates.spans[0].to, 2026y / December / 18);
  EXPECT_FALSE(dates.spans[0].closed);
  EXPECT_EQ(dates.spans[0].line, 4);
  EXPECT_EQ(dates.spans[1].to, 2026y / November / 27);
  EXPECT_TRUE(dates.spans[1].closed);
  EXPECT_EQ(dates.spans[2].to, 2026y / November / 1);
  EXPECT_EQ(dates.spans[3].from, 2026y / December / 19);
  EXPECT_EQ(dates.spans[3].to, 2027y / January / 3);
}

TEST(TermCalendar, TheSummaryTellsOpenFromClosed) {
  struct Case {
    const char* summary;
    const char* kind;  // "open", "closed" or "ignored"
  };
  const Case cases[] = {
      {"Autumn Term", "open"},
      {"SPRING TERM 2", "open"},
      {"Term 1", "open"},
      {"Summer terms", "open"},
      {"Autumn half term", "closed"},
      {"Half-Term", "closed"},
      {"Halfterm (Spring)", "closed"},
      {"INSET day", "closed"},
      {"Inset", "closed"},
      {"Staff Training Day", "closed"},
      {"Christmas holidays", "closed"},
      {"Early May bank holiday", "closed"},
      {"School closed", "closed"},
      {"Closure: polling station", "closed"},
      {"Terminal exams", "ignored"},
      {"Sports day", "ignored"},
      {"Midterm report", "ignored"},
      {"", "ignored"},
  };
  for (const auto& c : cases) {
    const TermDates dates =
        read_term_calendar(calendar({all_day(c.summary, "20261001", "20261002")}));
    const std::string kind = dates.spans.empty()          ? "ignored"
                             : dates.spans.front().closed ? "closed"
                                                          : "open";
    EXPECT_EQ(kind, c.kind) << c.summary;
  }
}

TEST(TermCalendar, OtherEventsAreListedAsIgnoredWhateverTheirTimes) {
  const TermDates dates = read_term_calendar(calendar({
      all_day("Autumn term", "20260903", "20261219"),
      "SUMMARY:Parents' evening\r\nDTSTART;TZID=Europe/London:20261008T170000\r\n"
      "DTEND;TZID=Europe/London:20261008T190000\r\n",
      all_day("Autumn term (old plan)", "20260902", "20261218") + "STATUS:CANCELLED\r\n",
  }));
  ASSERT_EQ(dates.spans.size(), 1u);
  ASSERT_EQ(dates.ignored.size(), 2u);
  EXPECT_EQ(dates.ignored[0], "line 10: \"Parents' evening\"");
  EXPECT_EQ(dates.ignored[1], "line 16: \"Autumn term (old plan)\" (cancelled)");
}

TEST(TermCalendar, ATermAtATimeOfDayIsRefusedWithTheReason) {
  EXPECT_EQ(error_of(calendar({
                all_day("Autumn term", "20260903", "20261219"),
                "SUMMARY:Spring term\r\nDTSTART;TZID=Europe/London:20270104T083000\r\n"
                "DTEND;TZID=Europe/London:20270326T153000\r\n",
            })),
            "line 10: event \"Spring term\" starts at a time of day, 20270104T083000 "
            "(TZID=Europe/London), not on a whole day: give terms and closures as all-day events "
            "(DTSTART;VALUE=DATE)");
  EXPECT_EQ(error_of(calendar({"SUMMARY:INSET day\r\nDTSTART:20261127T000000Z\r\n"})),
            "line 4: event \"INSET day\" starts at a time of day, 20261127T000000Z (UTC), not on a "
            "whole day: give terms and closures as all-day events (DTSTART;VALUE=DATE)");
  EXPECT_EQ(error_of(calendar({"SUMMARY:INSET day\r\nDTSTART;VALUE=DATE:20261127\r\n"
                               "DTEND:20261128T120000Z\r\n"})),
            "line 4: event \"INSET day\" starts on a whole day but ends at a time of day, "
            "20261128T120000Z (UTC)");
}

TEST(TermCalendar, WhatIsRefused) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  const Case cases[] = {
      {"no such day", calendar({all_day("Spring term", "20270104", "20270231")}),
       "line 4: event \"Spring term\": 2027-02-31 is not a date: no such day"},
      {"ends before it starts", calendar({all_day("Spring term", "20270104", "20270104")}),
       "line 4: event \"Spring term\" ends (DTEND 04/01/2027) before it starts (04/01/2027)"},
      {"repeats",
       calendar({all_day("INSET day", "20261127", "20261128") + "RRULE:FREQ=WEEKLY;COUNT=3\r\n"}),
       "line 4: event \"INSET day\" repeats (RRULE or RDATE): give each span as an event"},
      {"no DTSTART", calendar({"SUMMARY:Summer term\r\n"}),
       "line 4: event \"Summer term\" has no DTSTART"},
      {"hours",
       calendar({"SUMMARY:Summer term\r\nDTSTART;VALUE=DATE:20270412\r\nDURATION:PT8H\r\n"}),
       "line 4: event \"Summer term\" lasts PT8H: an all-day event lasts whole days"},
      {"a DTEND libical cannot read",
       calendar(
           {"SUMMARY:Summer term\r\nDTSTART;VALUE=DATE:20270412\r\nDTEND;VALUE=DATE:2027\r\n"}),
       "line 4: event \"Summer term\": Can't parse as DATE value in DTEND property. Removing "
       "entire property: 2027"},
      {"no events", calendar({}), "an iCalendar file without events (VEVENT)"},
  };
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.name;
}

}  // namespace
}  // namespace lampcom
