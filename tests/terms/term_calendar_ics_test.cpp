// Term dates from iCalendar files: which events count, whole days, and the
// end of an all-day event.
#include "terms/term_calendar_ics.h"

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
  // Each body has to end in CRLF, because END:VEVENT is appended straight after it. The UIDs count
  // up from 1@test, so two events of one calendar don't share one.
  for (const auto& e : events)
    text += "BEGIN:VEVENT\r\nUID:" + std::to_string(++n) + "@test\r\n" + e + "END:VEVENT\r\n";
  return text + "END:VCALENDAR\r\n";
}

// `end` goes into DTEND as it stands, so under the default reading it is the day after the last
// day: "20261127" with "20261128" is the one day 27 November. The text ends in CRLF, so a caller
// can add further properties such as RRULE or STATUS with a plain +.
std::string all_day(const std::string& summary, const std::string& from, const std::string& end) {
  return "SUMMARY:" + summary + "\r\nDTSTART;VALUE=DATE:" + from + "\r\nDTEND;VALUE=DATE:" + end +
         "\r\n";
}

// Gives the refusal's message, or "accepted" when the reader doesn't throw, so that a text read
// against expectation shows up as a failed comparison. An exception of a type not derived from
// TermDatesError passes through to the test.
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
  // An assertion and not an expectation, since the lines below index four entries.
  ASSERT_EQ(dates.entries.size(), 4u);
  const auto& e = dates.entries;
  EXPECT_EQ(e[0].from, 2026y / September / 3);
  // DTEND is 19 December, so the last day is the 18th: `to` holds the last day itself, not the day
  // after.
  EXPECT_EQ(e[0].to, 2026y / December / 18);
  EXPECT_EQ(e[0].kind, TermClass::kOpen);
  // The line is that of the event's BEGIN:VEVENT, not of its SUMMARY or DTSTART.
  EXPECT_EQ(e[0].line, 4);
  EXPECT_TRUE(e[0].from_dtend);
  EXPECT_EQ(e[1].to, 2026y / November / 27);
  EXPECT_EQ(e[1].kind, TermClass::kClosed);
  // The flag tells an end taken from a DTEND from one that was not; this event has none, and its
  // one day follows from DTSTART.
  EXPECT_FALSE(e[1].from_dtend);
  // P9D from 24 October reaches 2 November, the day after the end, so the last day is 1 November.
  // A DURATION is counted as DTEND is.
  EXPECT_EQ(e[2].to, 2026y / November / 1);
  EXPECT_EQ(e[3].from, 2026y / December / 19);
  EXPECT_EQ(e[3].to, 2027y / January / 3);

  // Read as the last day when asked; a DTEND equal to DTSTART is one day
  // either way, and marked.
  const TermDates inclusive =
      read_term_calendar(calendar({all_day("Autumn term", "20260903", "20261218"),
                                   all_day("INSET day", "20261127", "20261127")}),
                         TermReadOptions{.dtend_inclusive = true, .school_year = {}});
  // The same day as the DTEND written above; read the default way it would give 17 December.
  EXPECT_EQ(inclusive.entries[0].to, 2026y / December / 18);
  EXPECT_EQ(inclusive.entries[1].to, 2026y / November / 27);
  EXPECT_TRUE(inclusive.entries[1].dtend_same);
  const TermDates same =
      read_term_calendar(calendar({all_day("INSET day", "20261127", "20261127")}));
  // Taking a day off here would end the event on 26 November, before it starts. The reader keeps
  // the 27th and sets dtend_same, under either option.
  EXPECT_EQ(same.entries[0].to, 2026y / November / 27);
  EXPECT_TRUE(same.entries[0].dtend_same);
}

// Exports as calendar programs write them.
TEST(TermCalendar, UntidyExportsAreReadAsTheirWholeDays) {
  struct Case {
    const char* name;
    std::string event;
    TermClass kind;
    // Both ends are days of the event: `to` is its last day, whatever form the end takes in the
    // file.
    CivilDate from, to;
    std::string by;
  };
  // An end at midnight does not touch its day, while a later hour does: 31 October at 00:00 gives
  // 30 October, but 26 March at 15:30 gives 26 March. In the UTC export, 23:00Z on 1 October is
  // already midnight of 2 October in British Summer Time, so the day differs from the date
  // written. For closures the hours decide: 08:30-15:30 closes the day, 12:00-15:30 leaves it
  // unknown.
  const Case cases[] = {
      {"Google's empty properties",
       all_day("Autumn term", "20260903", "20261219") +
           "LOCATION:\r\nDESCRIPTION:\r\nSTATUS:CONFIRMED\r\nTRANSP:TRANSPARENT\r\n",
       TermClass::kOpen, 2026y / September / 3, 2026y / December / 18, "term"},
      {"Outlook's all-day event at midnight in its zone",
       "SUMMARY:Half Term\r\nDTSTART;TZID=\"GMT Standard Time\":20261026T000000\r\n"
       "DTEND;TZID=\"GMT Standard Time\":20261031T000000\r\nX-MICROSOFT-CDO-ALLDAYEVENT:TRUE\r\n",
       TermClass::kClosed, 2026y / October / 26, 2026y / October / 30, "half term"},
      {"Outlook's all-day event in UTC, midnight in summer time",
       "SUMMARY:INSET day\r\nDTSTART:20261001T230000Z\r\nDTEND:20261002T230000Z\r\n"
       "X-MICROSOFT-CDO-ALLDAYEVENT:TRUE\r\n",
       TermClass::kClosed, 2026y / October / 2, 2026y / October / 2, "inset"},
      {"midnight to midnight in UTC",
       "SUMMARY:INSET day\r\nDTSTART:20261127T000000Z\r\nDTEND:20261128T000000Z\r\n",
       TermClass::kClosed, 2026y / November / 27, 2026y / November / 27,
       "inset (midnight to midnight: whole days)"},
      {"a timed event is a note",
       "SUMMARY:Parents' evening\r\nDTSTART;TZID=Europe/London:20261008T170000\r\n"
       "DTEND;TZID=Europe/London:20261008T190000\r\n",
       TermClass::kNote, 2026y / October / 8, 2026y / October / 8,
       "at a time of day (17:00-19:00)"},
      {"a term at times of day is the days it touches",
       "SUMMARY:Spring term\r\nDTSTART;TZID=Europe/London:20270104T083000\r\n"
       "DTEND;TZID=Europe/London:20270326T153000\r\n",
       TermClass::kOpen, 2027y / January / 4, 2027y / March / 26,
       "term (at times of day: the days it touches)"},
      {"a closure at a time of day cannot be told",
       "SUMMARY:Staff training\r\nDTSTART:20261008T153000Z\r\nDTEND:20261008T173000Z\r\n",
       TermClass::kUnknown, 2026y / October / 8, 2026y / October / 8,
       "\"training\" at a time of day (15:30-17:30): a closure of part of a day, or of whole "
       "days? Give whole days as an all-day event"},
      {"a day's closure over the whole school day closes the day",
       "SUMMARY:INSET\r\nDTSTART:20261127T083000Z\r\nDTEND:20261127T153000Z\r\n",
       TermClass::kClosed, 2026y / November / 27, 2026y / November / 27,
       "inset (08:30-15:30: the whole school day)"},
      {"a day's closure over part of the school day cannot be told",
       "SUMMARY:School closed to pupils\r\nDTSTART;TZID=Europe/London:20261127T120000\r\n"
       "DTEND;TZID=Europe/London:20261127T153000\r\n",
       TermClass::kUnknown, 2026y / November / 27, 2026y / November / 27,
       "\"school closed\" at a time of day (12:00-15:30): a closure of part of a day, or of whole "
       "days? Give whole days as an all-day event"},
      {"cancelled",
       all_day("Autumn term (old plan)", "20260902", "20261218") + "STATUS:CANCELLED\r\n",
       TermClass::kNote, 2026y / September / 2, 2026y / December / 17, "cancelled"},
      {"no summary", "DTSTART;VALUE=DATE:20261002\r\n", TermClass::kUnknown, 2026y / October / 2,
       2026y / October / 2, "no SUMMARY"},
  };
  for (const auto& c : cases) {
    // Declared outside the try so that the checks after it can use the result. A refused case is
    // reported by name and skipped, and the remaining cases still run.
    TermDates dates;
    try {
      dates = read_term_calendar(calendar({c.event}));
    } catch (const TermDatesError& e) {
      ADD_FAILURE() << c.name << ": " << e.what();
      continue;
    }
    // front() below needs an entry, so a wrong count ends the whole test here, later cases
    // included.
    ASSERT_EQ(dates.entries.size(), 1u) << c.name;
    const TermEntry& e = dates.entries.front();
    // Compared by name so that a failure prints the classes as words.
    EXPECT_EQ(term_class_name(e.kind), term_class_name(c.kind)) << c.name;
    EXPECT_EQ(e.from, c.from) << c.name;
    EXPECT_EQ(e.to, c.to) << c.name;
    // `by` is compared whole: the word that decided the class, plus any remark on times of day.
    EXPECT_EQ(e.by, c.by) << c.name;
  }
}

TEST(TermCalendar, RepeatsAreTheDaysTheRulesGive) {
  struct Case {
    const char* name;
    std::string event;
    std::vector<CivilDate> from;  // each repeat's first day; each lasts as the first
  };
  // COUNT counts what the rule itself gives. In the third case it gives 1, 8 and 15 September;
  // EXDATE takes out the 8th without a further Tuesday in its place, and RDATE adds two days,
  // making four. In the last, 2 September is a Wednesday, so it comes on top of the two Fridays,
  // making three.
  const Case cases[] = {
      {"weekly, a count",
       all_day("INSET day", "20261127", "20261128") + "RRULE:FREQ=WEEKLY;COUNT=3\r\n",
       {2026y / November / 27, 2026y / December / 4, 2026y / December / 11}},
      {"yearly until a day, two days long",
       all_day("Half term", "20261026", "20261028") + "RRULE:FREQ=YEARLY;UNTIL=20281231\r\n",
       {2026y / October / 26, 2027y / October / 26, 2028y / October / 26}},
      {"days added and taken out",
       all_day("Training day", "20260901", "20260902") +
           "RRULE:FREQ=WEEKLY;BYDAY=TU;COUNT=3\r\nRDATE;VALUE=DATE:20261023,20270105\r\n"
           "EXDATE;VALUE=DATE:20260908\r\n",
       {2026y / September / 1, 2026y / September / 15, 2026y / October / 23, 2027y / January / 5}},
      {"a start off the rule counts too",
       all_day("INSET day", "20260902", "20260903") + "RRULE:FREQ=WEEKLY;BYDAY=FR;COUNT=2\r\n",
       {2026y / September / 2, 2026y / September / 4, 2026y / September / 11}},
  };
  for (const Case& c : cases) {
    const TermDates dates = read_term_calendar(calendar({c.event}));
    // The loop below indexes the entries by the expected days, so the counts have to agree first.
    ASSERT_EQ(dates.entries.size(), c.from.size()) << c.name;
    // Last day minus first day, so 0 for a one-day event and 1 for the half term of 26 and 27
    // October. The dates become sys_days because calendar dates can't be subtracted as they are.
    const days length = sys_days{dates.entries.front().to} - sys_days{dates.entries.front().from};
    for (std::size_t i = 0; i < c.from.size(); ++i) {
      EXPECT_EQ(dates.entries[i].from, c.from[i]) << c.name << " " << i;
      EXPECT_EQ(sys_days{dates.entries[i].to} - sys_days{dates.entries[i].from}, length) << c.name;
      // Repeats come from one VEVENT, so each carries that event's line.
      EXPECT_EQ(dates.entries[i].line, 4) << c.name;
    }
  }
  // A note that repeats (a weekly club) stays one note.
  const TermDates club = read_term_calendar(
      calendar({all_day("Chess club", "20260902", "20260903") + "RRULE:FREQ=WEEKLY\r\n"}));
  // This rule has no end either, yet it is not refused as the endless INSET day is in the next
  // test: a note is not spread out into its repeats.
  ASSERT_EQ(club.entries.size(), 1u);
  EXPECT_EQ(club.entries.front().kind, TermClass::kNote);
}

TEST(TermCalendar, WhatIsRefused) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // Messages about one event give the line where it begins, then its summary; the last two cases
  // concern the file as a whole and have no line. "Ends before it starts" quotes DTEND as written,
  // 03/01/2027, not the day before it. The dropped event is written out by hand because its stray
  // END:VEVENT can't come from calendar(): the text holds one BEGIN:VEVENT while libical yields no
  // event, and the reader refuses on that difference.
  const Case cases[] = {
      {"no such day", calendar({all_day("Spring term", "20270104", "20270231")}),
       "line 4: event \"Spring term\": \"2027-02-31\" is not a date: no such day (write "
       "dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 September 2026\")"},
      {"ends before it starts", calendar({all_day("Spring term", "20270104", "20270103")}),
       "line 4: event \"Spring term\" ends (03/01/2027) before it starts (04/01/2027): DTEND "
       "comes after DTSTART"},
      {"repeats without end",
       calendar({all_day("INSET day", "20261127", "20261128") + "RRULE:FREQ=DAILY\r\n"}),
       "line 4: event \"INSET day\" repeats on more than 1000 days: give its days as events of "
       "their own"},
      {"no DTSTART", calendar({"SUMMARY:Summer term\r\n"}),
       "line 4: event \"Summer term\" has no DTSTART: every event needs its day, "
       "DTSTART;VALUE=DATE:yyyymmdd"},
      {"hours",
       calendar({"SUMMARY:Summer term\r\nDTSTART;VALUE=DATE:20270412\r\nDURATION:PT8H\r\n"}),
       "line 4: event \"Summer term\" lasts PT8H: an all-day event lasts whole days, P1D for one "
       "day"},
      {"ends at a time of day",
       calendar({"SUMMARY:INSET day\r\nDTSTART;VALUE=DATE:20261127\r\nDTEND:20261128T120000Z\r\n"}),
       "line 4: event \"INSET day\" starts on a whole day but ends at a time of day, "
       "20261128T120000Z (UTC): write DTEND;VALUE=DATE:yyyymmdd, the day after its last day"},
      {"a DTEND libical cannot read",
       calendar(
           {"SUMMARY:Summer term\r\nDTSTART;VALUE=DATE:20270412\r\nDTEND;VALUE=DATE:2027\r\n"}),
       "line 4: event \"Summer term\": its DTEND cannot be read (Can't parse as DATE value in "
       "DTEND property. Removing entire property: 2027): write it as DTEND;VALUE=DATE:yyyymmdd"},
      {"an event libical drops",
       "BEGIN:VCALENDAR\nEND:VEVENT\nBEGIN:VEVENT\nSUMMARY:Half term\n"
       "DTSTART;VALUE=DATE:20261026\nEND:VEVENT\nEND:VCALENDAR\n",
       "the file has 1 event (BEGIN:VEVENT) but libical reads 0: each event is BEGIN:VEVENT ... "
       "END:VEVENT inside BEGIN:VCALENDAR ... END:VCALENDAR"},
      {"no events", calendar({}),
       "an iCalendar file without events: each term or closure is a VEVENT"},
  };
  // The whole message has to match, so a change of wording in the reader needs the same change in
  // the table above.
  for (const auto& c : cases) EXPECT_EQ(error_of(c.text), c.error) << c.name;
}

}  // namespace
}  // namespace lampcom
