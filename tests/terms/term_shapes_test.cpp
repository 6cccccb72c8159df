// Term dates in the shapes their publishers write (Outlook and Google
// Calendar exports, school information systems, council spreadsheets,
// Welsh calendars): for each, the school days the made file flashes against
// a list of the days meant, written out by hand; and the doubts and
// refusals each shape can give.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/check_command.h"
#include "commands/terms_command.h"
#include "data/data_files.h"
#include "terms/term_reading.h"
#include "tests/fakes/switch_table_sample.h"
#include "tests/fakes/temp_dir.h"
#include "tests/terms/flashing_days.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using testing::switch_table_file;
using testing::TempDir;
using Bytes = std::vector<unsigned char>;

// What one run of a command leaves behind, whether it ran in this process through terms() or as a
// separate program through the shell. The tests judge a run by these three values and by the file
// it made.
struct Result {
  // As the tests below expect it: 0 for a file made with nothing to report, 1 for a file made with
  // findings, 2 for a refusal with no file. The shell runner further down adds -1 for a program
  // that did not exit by itself.
  int status;
  // The findings and the table of how each line was read are looked for here; the text of a
  // refusal is looked for in err.
  std::string out;
  std::string err;
};

// Runs the terms command inside the test process on a file already written to dir. SCHOOL.TBL has
// to be in dir before the call, since the arguments name it. The made file is named from the start
// of the schedule: T.926 for one that opens in September 2026, T.826 for August 2026.
Result terms(const TempDir& dir, const std::string& name, const std::vector<std::string>& more) {
  // The names are relative and the directory is handed over separately below, so messages quote
  // the bare name. The expected texts depend on that: they begin "a.csv: ", not with a temporary
  // path that changes from run to run.
  std::vector<std::string> args = {name, "--tables", "SCHOOL.TBL", "-o", "T", "--force"};
  args.insert(args.end(), more.begin(), more.end());
  // The views point into the strings of args, so they are taken after the last insert. Growing the
  // vector later would move the strings and leave the views dangling.
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = terms_command(views, dir.path().string(), out, err);
  return {status, out.str(), err.str()};
}

// Turns "2026-09-03" into a day count that can be compared and stepped. It is meant for the
// hand-written dates of the tests: the result of the scan is not looked at, and a day past the end
// of its month rolls into the next month instead of failing.
sys_days day_of(const char* iso) {
  // The year is read signed and the month and day unsigned, to match what the chrono types are
  // built from. The zeros stand in for parts that sscanf does not reach.
  int y = 0;
  unsigned m = 0, d = 0;
  // %u reads decimal whatever the leading zero, so "09" is nine. %i would take the same text as
  // octal and stop at the 9.
  std::sscanf(iso, "%d-%u-%u", &y, &m, &d);
  return sys_days{year{y} / month{m} / day{d}};
}

// The weekdays of each span, less the days named.
std::set<sys_days> intended(const std::vector<std::pair<const char*, const char*>>& spans,
                            const std::vector<const char*>& except) {
  // This name hides the chrono type days for the rest of the function, which is why the step of
  // the loop below is spelled std::chrono::days.
  std::set<sys_days> days;
  // Both ends of a span count, unlike DTEND in a calendar: {"2026-10-19", "2026-10-23"} gives five
  // days, Monday to Friday. A span may start or end on a weekend, and spans may overlap, without
  // changing the set.
  for (const auto& [from, to] : spans)
    for (sys_days d = day_of(from); d <= day_of(to); d += std::chrono::days{1})
      if (weekday{d} != Saturday && weekday{d} != Sunday) days.insert(d);
  // Closures come off after the last span has been added, so a closed day wins over a span that
  // covers it. Erasing a day that is not in the set does nothing, so a closure may also fall on a
  // weekend.
  for (const char* e : except) days.erase(day_of(e));
  return days;
}

// The days of the made file's year that hold a switch table.
std::set<sys_days> flashing(const Bytes& file, int first_year) {
  // The first day of the schedule is given by the caller, and here it is fixed at 1 September. A
  // file that starts in August, such as T.826, has to call testing::flashing_days with its own
  // first day instead.
  return testing::flashing_days(file, sys_days{year{first_year} / September / 1});
}

// Gives a set of days as text, so that a failed comparison prints the dates that are wrong. The
// tests compare the result with "", which relies on an empty set giving an empty string.
std::string listed(const std::set<sys_days>& days) {
  return testing::listed_days(days);
}

std::string vcalendar(const std::string& events) {
  return "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n" + events + "END:VCALENDAR\n";
}

// One all-day event, with end written the calendar way, as the day after the last: a term to 18
// December has end "20261219". A caller that passes the last day itself does so to raise the doubt
// about DTEND or to test --dtend-inclusive.
std::string event(const std::string& summary, const std::string& from, const std::string& end,
                  const std::string& more = "") {
  return "BEGIN:VEVENT\nUID:" + summary + from +
         "@test\nDTSTAMP:20260601T090000Z\nSUMMARY:" + summary + "\nDTSTART;VALUE=DATE:" + from +
         "\nDTEND;VALUE=DATE:" + end + "\n" + more + "END:VEVENT\n";
}

// Gives a text the line ends of a Windows export, so that the sample can be written in the source
// with plain ones. The input must not hold "\r\n" already, or its lines would end in "\r\r\n".
std::string crlf(const std::string& text) {
  std::string out;
  // Both arms of the choice have to be of one type, so the single character is made into a string
  // as well.
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Outlook: all-day events at midnight in its own zone, flagged; a meeting.
const std::string kOutlook = crlf(R"(BEGIN:VCALENDAR
PRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN
VERSION:2.0
METHOD:PUBLISH
X-MS-OLK-FORCEINSPECTOROPEN:TRUE
BEGIN:VTIMEZONE
TZID:GMT Standard Time
BEGIN:STANDARD
DTSTART:16011028T020000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10
TZOFFSETFROM:+0100
TZOFFSETTO:-0000
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:16010325T010000
RRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3
TZOFFSETFROM:-0000
TZOFFSETTO:+0100
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
CLASS:PUBLIC
DTSTART;TZID="GMT Standard Time":20260903T000000
DTEND;TZID="GMT Standard Time":20261219T000000
SUMMARY;LANGUAGE=en-gb:Autumn Term
TRANSP:TRANSPARENT
UID:040000008200E00074C5B7101A82E00800000000A1
X-MICROSOFT-CDO-ALLDAYEVENT:TRUE
X-MICROSOFT-CDO-BUSYSTATUS:FREE
END:VEVENT
BEGIN:VEVENT
DTSTART;TZID="GMT Standard Time":20261026T000000
DTEND;TZID="GMT Standard Time":20261031T000000
SUMMARY;LANGUAGE=en-gb:Half Term
UID:040000008200E00074C5B7101A82E00800000000A2
X-MICROSOFT-CDO-ALLDAYEVENT:TRUE
END:VEVENT
BEGIN:VEVENT
DTSTART;TZID="GMT Standard Time":20261127T000000
DTEND;TZID="GMT Standard Time":20261128T000000
SUMMARY;LANGUAGE=en-gb:PD Day - school closed to pupils
UID:040000008200E00074C5B7101A82E00800000000A3
X-MICROSOFT-CDO-ALLDAYEVENT:TRUE
END:VEVENT
BEGIN:VEVENT
DTSTART;TZID="GMT Standard Time":20261008T170000
DTEND;TZID="GMT Standard Time":20261008T190000
SUMMARY;LANGUAGE=en-gb:Parents' Evening
UID:040000008200E00074C5B7101A82E00800000000A4
END:VEVENT
END:VCALENDAR
)");

// Google Calendar: start and end markers, empty properties, a note.
const std::string kGoogle = R"(BEGIN:VCALENDAR
PRODID:-//Google Inc//Google Calendar 70.9054//EN
VERSION:2.0
CALSCALE:GREGORIAN
METHOD:PUBLISH
X-WR-CALNAME:Hillside Primary
X-WR-TIMEZONE:Europe/London
BEGIN:VEVENT
DTSTART;VALUE=DATE:20260903
DTEND;VALUE=DATE:20260904
DTSTAMP:20260601T090000Z
UID:a1@google.com
CREATED:20260501T090000Z
DESCRIPTION:
LAST-MODIFIED:20260501T090000Z
LOCATION:
SEQUENCE:0
STATUS:CONFIRMED
SUMMARY:First day of Autumn term
TRANSP:TRANSPARENT
END:VEVENT
BEGIN:VEVENT
DTSTART;VALUE=DATE:20261026
DTEND;VALUE=DATE:20261031
DTSTAMP:20260601T090000Z
UID:a2@google.com
DESCRIPTION:
LOCATION:
STATUS:CONFIRMED
SUMMARY:Half term
END:VEVENT
BEGIN:VEVENT
DTSTART;VALUE=DATE:20261009
DTEND;VALUE=DATE:20261010
DTSTAMP:20260601T090000Z
UID:a3@google.com
DESCRIPTION:Harvest festival\, 2pm in the hall
LOCATION:
SUMMARY:Harvest festival - school open as normal
END:VEVENT
BEGIN:VEVENT
DTSTART;VALUE=DATE:20261218
DTEND;VALUE=DATE:20261219
DTSTAMP:20260601T090000Z
UID:a4@google.com
DESCRIPTION:
LOCATION:
SUMMARY:Last day of term - school closes at 1.30pm
END:VEVENT
BEGIN:VEVENT
DTSTART;VALUE=DATE:20261225
DTEND;VALUE=DATE:20261226
DTSTAMP:20260601T090000Z
UID:a5@google.com
LOCATION:
SUMMARY:Christmas Day
END:VEVENT
END:VCALENDAR
)";

// A school information system's export: term names in the first column.
const std::string kSchoolSystem =
    "Term Name,Start Date,End Date\r\n"
    "Autumn 1,03/09/2026,23/10/2026\r\n"
    "Autumn 2,02/11/2026,18/12/2026\r\n"
    "Staff Training Day,27/11/2026,27/11/2026\r\n"
    "Spring 1,05/01/2027,12/02/2027\r\n"
    "Spring 2,22/02/2027,25/03/2027\r\n";

// A council's spreadsheet: titles, `;`, dates in words, quotes, sections.
const std::string kCouncil =
    "\xEF\xBB\xBF\"Anytown Borough Council\";;\n"
    "\"School term and holiday dates 2026/27\";;\n"
    ";;\n"
    "Term;Starts;Ends\n"
    "\"Autumn term; first half\";Thursday 3 September 2026;Friday 23 October 2026\n"
    "Half term;Monday 26 October 2026;Friday 30 October 2026\n"
    "\"Autumn term; second half\";Monday 2 November 2026;Friday 18 December 2026\n"
    ";;\n"
    "Holidays;;\n"
    "Christmas;Monday 21st December 2026;Friday 1st January 2027\n"
    "\"Teacher days (schools set their own; check with the school)\";4 Jan 2027;4 Jan 2027\n"
    "Spring term;Tuesday 5 January 2027;Thursday 25 March 2027\n";

// Welsh: Tymor, Hanner Tymor, Diwrnod HMS, Gŵyl y Banc.
const std::string kWelsh = vcalendar(
    event("Tymor yr Hydref", "20260903", "20261219") +
    event("Hanner Tymor", "20261026", "20261031") + event("Diwrnod HMS", "20261127", "20261128") +
    event("Tymor y Gwanwyn", "20270105", "20270326") +
    event("Gwyl y Banc", "20270101", "20270102") +
    event("Gŵyl y Banc - Dydd Gwener y Groglith", "20270326", "20270327"));

// Written with DTEND as the last day.
const std::string kInclusive = vcalendar(event("Autumn Term", "20260903", "20261218") +
                                         event("October half term", "20261026", "20261030") +
                                         event("INSET", "20261127", "20261127"));

// Two school years in one feed.
const std::string kTwoYears = vcalendar(event("Summer term", "20260420", "20260722") +
                                        event("Autumn term", "20260903", "20261219") +
                                        event("Summer holidays", "20260723", "20260902"));

// A bank holiday inside a term, not closed by the file itself.
const std::string kMayTerm = "From,To\n12/04/2027,28/05/2027\n";

// A pasted page whose copy ends at the next term's start.
const std::string kCutOff =
    "Autumn term starts Thursday 3 September 2026\n"
    "Half term Monday 26 October to Friday 30 October 2026\n"
    "Autumn term ends Friday 18 December 2026\n"
    "Spring term starts Monday 4 January 2027\n";

// An autumn term with its half term, and one more line.
std::string term_with(const std::string& line) {
  return "Autumn term Thursday 3 September 2026 to Friday 18 December 2026\n"
         "Half term Monday 26 October to Friday 30 October 2026\n" +
         line + "\n";
}

// Compares the made file with the hand-written days in both directions, so a day left dark and a
// day lit by mistake are told apart. The expected days come from spans and closures written in the
// case, not from the reader under test, so a mistake in reading cannot cancel itself out.
TEST(TermShapes, EachPublishedShapeFlashesOnTheSchoolDaysMeant) {
  // One published shape: the file as written, the options given with it, the expected status, and
  // the school days as spans less closures.
  struct Case {
    const char* name;
    const char* file;
    // An empty text has a meaning: the file is then copied from the samples in the source tree,
    // under the name in file.
    std::string text;
    std::vector<std::string> args;
    int status;
    // First and last school day of each stretch, both counted. A half term can be given as a gap
    // between two spans or as days in closed; the cases use both, and the resulting set is the
    // same.
    std::vector<std::pair<const char*, const char*>> open;
    // Weekdays inside the spans on which the lamps must stay dark: INSET days, bank holidays, and
    // holidays that were not left out as a gap between spans.
    std::vector<const char*> closed;
  };
  // Most are a part of a year (a term or two): the judge of the year says
  // so, status 1, with the days right.
  const Case cases[] = {
      {"start and end markers",
       "markers.ics",
       vcalendar(event("Autumn Term Starts", "20260903", "20260904") +
                 event("Autumn Term Ends", "20261218", "20261219")),
       {},
       1,
       {{"2026-09-03", "2026-12-18"}},
       {}},
      {"a table of holidays, with the year's first and last days",
       "holidays.csv",
       "Holiday starts,Holiday ends\n26/10/2026,30/10/2026\n",
       {"--from-date", "03/09/2026", "--to-date", "18/12/2026"},
       1,
       {{"2026-09-03", "2026-12-18"}},
       {"2026-10-26", "2026-10-27", "2026-10-28", "2026-10-29", "2026-10-30"}},
      {"a table of holidays, with the year's first and last days as rows",
       "holidays2.csv",
       "Holiday,Starts,Ends\nFirst day of the school year,03/09/2026,\n"
       "Half term,26/10/2026,30/10/2026\nLast day of the school year,,18/12/2026\n",
       {},
       1,
       {{"2026-09-03", "2026-12-18"}},
       {"2026-10-26", "2026-10-27", "2026-10-28", "2026-10-29", "2026-10-30"}},
      {"a term, a last day that closes early, a staff day",
       "notes.ics",
       vcalendar(event("Autumn Term", "20260903", "20261219") +
                 event("Last day of term - school closes at 1.30pm", "20261218", "20261219") +
                 event("Staff Development Day", "20261127", "20261128")),
       {},
       1,
       {{"2026-09-03", "2026-12-18"}},
       {"2026-11-27"}},
      {"Outlook",
       "outlook.ics",
       kOutlook,
       {},
       1,
       {{"2026-09-03", "2026-12-18"}},
       {"2026-10-26", "2026-10-27", "2026-10-28", "2026-10-29", "2026-10-30", "2026-11-27"}},
      {"Google Calendar",
       "google.ics",
       kGoogle,
       {},
       1,
       {{"2026-09-03", "2026-12-18"}},
       {"2026-10-26", "2026-10-27", "2026-10-28", "2026-10-29", "2026-10-30"}},
      {"a school information system",
       "sims.csv",
       kSchoolSystem,
       {},
       1,
       {{"2026-09-03", "2026-10-23"},
        {"2026-11-02", "2026-12-18"},
        {"2027-01-05", "2027-02-12"},
        {"2027-02-22", "2027-03-25"}},
       {"2026-11-27"}},
      {"a council spreadsheet",
       "council.csv",
       kCouncil,
       {},
       1,
       {{"2026-09-03", "2026-10-23"}, {"2026-11-02", "2026-12-18"}, {"2027-01-05", "2027-03-25"}},
       {}},
      {"Welsh",
       "cymraeg.ics",
       kWelsh,
       {},
       1,
       {{"2026-09-03", "2026-12-18"}, {"2027-01-05", "2027-03-25"}},
       {"2026-10-26", "2026-10-27", "2026-10-28", "2026-10-29", "2026-10-30", "2026-11-27"}},
      {"DTEND as the last day, read so",
       "inclusive.ics",
       kInclusive,
       {"--dtend-inclusive"},
       1,
       {{"2026-09-03", "2026-12-18"}},
       {"2026-10-26", "2026-10-27", "2026-10-28", "2026-10-29", "2026-10-30", "2026-11-27"}},
      {"one of two school years",
       "two.ics",
       kTwoYears,
       {"--year", "2026"},
       1,
       {{"2026-09-03", "2026-12-18"}},
       {}},
      // The copy stops at a start: how long that term runs is not known, so
      // none of it is lit.
      {"a page cut off after a term's start",
       "cut.txt",
       kCutOff,
       {},
       1,
       {{"2026-09-03", "2026-10-23"}, {"2026-11-02", "2026-12-18"}},
       {}},
      {"an INSET day whose weekday is not its date's",
       "inset.txt",
       term_with("INSET day Friday 22 October 2026"),
       {},
       1,
       {{"2026-09-03", "2026-10-22"}, {"2026-11-02", "2026-12-18"}},
       {}},
      {"bank holidays closed",
       "may.csv",
       kMayTerm,
       {"--close-bank-holidays"},
       1,
       {{"2027-04-12", "2027-05-28"}},
       {"2027-05-03"}},
      {"the sample table",
       "TERMS2627.csv",
       "",
       {},
       0,
       {{"2026-09-03", "2026-10-23"},
        {"2026-11-02", "2026-12-18"},
        {"2027-01-04", "2027-02-12"},
        {"2027-02-22", "2027-03-25"},
        {"2027-04-12", "2027-05-28"},
        {"2027-06-07", "2027-07-22"}},
       {"2026-11-27", "2027-01-04", "2027-05-03"}},
  };
  // A new directory for each case keeps the made file of one from being read as the result of the
  // next: they all carry the name T.926.
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("SCHOOL.TBL", switch_table_file());
    if (c.text.empty()) {
      // Read in binary and written back as it is, so the command sees the line ends and bytes of
      // the sample itself. LAMPCOM_SOURCE_DIR comes from the build, so the test does not depend on
      // the directory it is run from.
      std::ifstream in(std::string(LAMPCOM_SOURCE_DIR) + "/tools/samples/" + c.file,
                       std::ios::binary);
      dir.write(c.file, std::string(std::istreambuf_iterator<char>(in), {}));
    } else {
      dir.write(c.file, c.text);
    }
    const Result r = terms(dir, c.file, c.args);
    // An EXPECT, not an ASSERT, so that one wrong shape does not hide the results of those after
    // it. The output of the command is added because the findings usually tell how the dates were
    // read.
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
    // A refusal makes no file, so there would be nothing to read below. The case has already
    // failed on the line above, since none here expects status 2.
    if (r.status == 2) continue;
    const std::set<sys_days> meant = intended(c.open, c.closed);
    // Read back from the bytes of the file, not from what the command printed, so the whole path
    // from dates to lamps is under test.
    const std::set<sys_days> made = flashing(dir.read("T.926"), 2026);
    // Kept apart because the two errors mean different things. If kInclusive were read without its
    // option, the term would stop on 17 December and the half term on 29 October: Friday 18
    // December would be missing and Friday 30 October extra.
    std::set<sys_days> missing, extra;
    for (sys_days d : meant)
      if (!made.contains(d)) missing.insert(d);
    for (sys_days d : made)
      if (!meant.contains(d)) extra.insert(d);
    // Comparing the listing with "" instead of testing for an empty set makes the failure print
    // the dates themselves.
    EXPECT_EQ(listed(missing), "") << c.name << ": dark on school days\n" << r.out;
    EXPECT_EQ(listed(extra), "") << c.name << ": flashing on closed days\n" << r.out;
  }
}

// What a file gives that cannot be told, or whose shape is doubtful: the
// file is made, the status is 1, and the doubt is said with its line.
TEST(TermShapes, DoubtsAreFindingsWithTheirLines) {
  // One doubtful file and the sentence it must give. There is no status here because the loop
  // expects 1 throughout: a doubt does not stop the file from being made.
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    std::vector<std::string> args;
    // The finding in full, with the file name in front and without its newline. The loop adds the
    // newline for the match, and cuts the name off for the second command.
    std::string doubt;
  };
  const Case cases[] = {
      {"an unpaired start",
       "a.ics",
       vcalendar(event("Autumn Term Starts", "20260903", "20260904") +
                 event("Autumn Term", "20260910", "20261219")),
       {},
       "a.ics: line 4: \"Autumn Term Starts\" (a start, Thursday 03/09/2026) has no end to pair "
       "with: give the term as one event or row FROM,TO, or add its end"},
      {"a page that names its school year, and the next year's first day",
       "named.txt",
       "Term dates 2026-27\n"
       "Autumn term: Thursday 3 September 2026 to Friday 18 December 2026\n"
       "Half term: Monday 26 October to Friday 30 October 2026\n"
       "Spring term: Monday 4 January 2027 to Thursday 25 March 2027\n"
       "Half term: Monday 15 February to Friday 19 February 2027\n"
       "Summer term: Monday 12 April 2027 to Thursday 22 July 2027\n"
       "Half term: Monday 31 May to Friday 4 June 2027\n"
       "Autumn term 2027 starts: Thursday 2 September 2027\n",
       {},
       "named.txt: the file holds the school years 2026-27, 2027-28: read as 2026-27, the one its "
       "headings name (give --year for another)"},
      {"a season over school days",
       "b.ics",
       vcalendar(event("Autumn Term", "20260903", "20261219") +
                 event("Christmas", "20261214", "20270102")),
       {},
       "b.ics: line 11: \"Christmas\" (14/12/2026 to 01/01/2027) cannot be told: only "
       "\"christmas\": a term or a holiday?; its days are as the other lines make them"},
      {"a closure at a time of day",
       "c.ics",
       vcalendar(event("Autumn Term", "20260903", "20261219") +
                 "BEGIN:VEVENT\nUID:x\nSUMMARY:INSET\nDTSTART:20261127T123000Z\n"
                 "DTEND:20261127T153000Z\nEND:VEVENT\n"),
       {},
       "c.ics: line 11: \"INSET\" (27/11/2026) cannot be told: \"inset\" at a time of day "
       "(12:30-15:30): a closure of part of a day, or of whole days? Give whole days as an "
       "all-day event; its days are as the other lines make them"},
      {"DTEND the same as DTSTART",
       "d.ics",
       vcalendar(event("Autumn Term", "20260903", "20261219") +
                 event("INSET", "20261127", "20261127") + event("INSET", "20261130", "20261130")),
       {},
       "d.ics: line 11: \"INSET\" has DTEND the same as DTSTART (read as one day; 1 more like it): "
       "if DTEND is the last day (not the day after), give --dtend-inclusive"},
      {"every span a day short of the week",
       "e.ics",
       kInclusive,
       {},
       "e.ics: every span ends on a Thursday or a Saturday, a day short of the end of the school "
       "week or of the week: if DTEND is the last day (not the day after), give --dtend-inclusive"},
      {"a half term that ends on a Thursday",
       "f.ics",
       vcalendar(event("Autumn Term", "20260903", "20261219") +
                 event("Half term", "20261026", "20261030")),
       {},
       "f.ics: line 11: \"Half term\" ends on Thursday 29/10/2026 and Friday 30/10/2026 is a "
       "school day: if DTEND is the last day (not the day after), give --dtend-inclusive"},
      {"a term that ends on a Thursday before an open Friday",
       "g.ics",
       vcalendar(event("Autumn Term", "20260903", "20261218") +
                 event("Half term", "20261026", "20261031")),
       {},
       "g.ics: line 4: \"Autumn Term\" ends on Thursday 17/12/2026 and Friday 18/12/2026 is "
       "closed by nothing: if DTEND is the last day (not the day after), give --dtend-inclusive"},
      {"a table row that cannot be told",
       "h.csv",
       "Term,From,To\nAutumn term,03/09/2026,18/12/2026\nSchool closes,18/12/2026,\n",
       {},
       "h.csv: line 3: \"School closes\" (18/12/2026) cannot be told: closes; its days are as the "
       "other lines make them"},
      {"a start with nothing after it",
       "k.txt",
       kCutOff,
       {},
       "k.txt: line 4: \"Spring term starts Monday 4 January 2027\" (a start, Monday 04/01/2027) "
       "has no end and nothing after it on the page: no day from 04/01/2027 is lit; give the "
       "term's end, or its days with --open"},
      // Thursday 22 closed would leave Friday 23 alone before the half term.
      {"a weekday that is not its date's, read as the weekday",
       "l.txt",
       term_with("INSET day Friday 22 October 2026"),
       {},
       "l.txt: line 3: \"Friday 22 October 2026\" names a Friday, but 22/10/2026 is a Thursday: "
       "read as the weekday, Friday 23/10/2026; the date would leave Friday 23/10/2026 a lone "
       "school day between closures"},
      {"a weekday that is not its date's, read as the date",
       "m.txt",
       term_with("INSET day Thursday 23 October 2026"),
       {},
       "m.txt: line 3: \"Thursday 23 October 2026\" names a Thursday, but 23/10/2026 is a "
       "Friday: read as the date, Friday 23/10/2026; the weekday would leave Friday 23/10/2026 "
       "a lone school day between closures"},
      // An export's "begins" on a Friday before the weekend, "ends" on the
      // Monday after: school days, read so.
      {"a holiday begun on a Friday",
       "n.csv",
       "Date,Description\n03/09/2026,Autumn Term Starts\n23/10/2026,Half Term Begins\n"
       "02/11/2026,Half Term Ends\n18/12/2026,Autumn Term Ends\n",
       {},
       "n.csv: line 3: \"Half Term Begins\" (Friday 23/10/2026): read as the last day of term "
       "before it, not a day of the holiday (the lamps flash on it either way)"},
      {"a holiday ended on a Monday",
       "o.csv",
       "Date,Description\n03/09/2026,Autumn Term Starts\n26/10/2026,Half Term Begins\n"
       "02/11/2026,Half Term Ends\n18/12/2026,Autumn Term Ends\n",
       {},
       "o.csv: line 4: \"Half Term Ends\" (Monday 02/11/2026): read as the first day back after "
       "it, not a day of the holiday (the lamps flash on it either way)"},
      {"a term of one day",
       "j.csv",
       "Autumn term,03/09/2026\n",
       {},
       "j.csv: line 1: \"Autumn term\" is a term of one day (03/09/2026): give its last day (TO)"},
      // England closes it; the operator's --open keeps it, and the checks say so.
      {"a bank holiday in a term, opened",
       "i.csv",
       kMayTerm,
       {"--open", "03/05/2027"},
       "T.926: Mon 3 May 2027: table 1 runs on a bank holiday (Early May bank holiday)"},
  };
  // Puts each file through both commands: first terms, which makes T.926, then check, which reads
  // the same dates again beside that file. The order matters, since check is given the file that
  // terms made.
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("SCHOOL.TBL", switch_table_file());
    dir.write(c.file, c.text);
    const Result r = terms(dir, c.file, c.args);
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out << r.err;
    // The newline pins the end of the message, so a longer finding that merely starts with the
    // expected words does not pass. Other findings may stand around it, such as the one for a part
    // of a year.
    EXPECT_NE(r.out.find(c.doubt + "\n"), std::string::npos) << c.name << "\n" << r.out;
    // A file of full size shows that the doubt did not leave the output cut short or unwritten.
    EXPECT_EQ(dir.read("T.926").size(), kControlDataFileSize) << c.name;

    // lampcom check says the same of the same dates.
    std::vector<std::string> args = {"--terms", dir.file(c.file).string()};
    // The options of the case go to check as well, as they change how the dates are read: without
    // --open 03/05/2027 the two commands would not be judging the same school days. They are added
    // before the path of the made file, and before the views are taken.
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.push_back(dir.file("T.926").string());
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    // The function that reads term dates is passed in, so check can read them within this process.
    // The program itself hands this work to another program, which a later test covers.
    EXPECT_EQ(check_command(views, out, err, &read_term_dates), 1) << c.name << err.str();
    const std::string doubt = c.doubt.substr(c.doubt.find(": ") + 2);
    EXPECT_NE(out.str().find(doubt + "\n"), std::string::npos) << c.name << "\n" << out.str();
  }
}

// Pages that list only the closures, or give a term's end and no start, or
// stop part-way: the school days are the weekdays between the closures.
// Each reading is a finding naming the days it takes (status 1), the file
// still made.
TEST(TermShapes, AYearGivenByItsClosuresIsReadWithEachReadingNamed) {
  // Like the case of the first test, but with the name of the made file, since one schedule starts
  // in August, and with the readings that must be named. No status is held, because the loop
  // expects 1 for each.
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    std::vector<std::string> args;
    // The third character is the month digit, '9' in T.926 and '8' in T.826. The loop takes the
    // first day of the schedule from it.
    const char* made;  // the schedule starts on the 1st of its month
    std::vector<std::pair<const char*, const char*>> open;
    std::vector<const char*> closed;
    // Parts of sentences, looked for anywhere in the output. They leave out the file name, and
    // some the start of the sentence, to keep to the words that name the days taken.
    std::vector<std::string> readings;  // each a finding's words
  };
  // The nation given changes the days expected. Under England and Wales, Good Friday 26/03/2027
  // and the May bank holiday 03/05/2027 are listed as closed where they fall inside a span, though
  // the page does not name them. Under Northern Ireland the closed days are those of the page
  // alone. In the Scottish case the holiday ends on 17 August and the 18th is an in-service day,
  // so the first school day is Wednesday the 19th.
  const Case cases[] = {
      {"closures alone: from the first weekday of September to the last holiday",
       "closures.txt",
       "Holidays and closures 2026-27\n"
       "Staff development day: Tuesday 1 September 2026\n"
       "October break: Monday 26 October to Friday 30 October 2026\n"
       "Winter holiday: Monday 21 December 2026 to Friday 1 January 2027\n"
       "February break: Monday 15 February to Friday 19 February 2027\n"
       "Spring holiday: Monday 29 March to Friday 9 April 2027\n"
       "Whitsun break: Monday 31 May to Friday 4 June 2027\n"
       "Summer holiday: Friday 23 July to Tuesday 31 August 2027\n",
       {"--year", "2026", "--nation", "england"},
       "T.926",
       {{"2026-09-01", "2026-10-23"},
        {"2026-11-02", "2026-12-18"},
        {"2027-01-04", "2027-02-12"},
        {"2027-02-22", "2027-03-26"},
        {"2027-04-12", "2027-05-28"},
        {"2027-06-07", "2027-07-22"}},
       // The INSET day, and England's bank holidays in term.
       {"2026-09-01", "2027-03-26", "2027-05-03"},
       {"no term start is given for the first part of the year: it is read to open on Tuesday "
        "01/09/2026, the schedule's first weekday",
        "line 8: \"Summer holiday: Friday 23 July to Tuesday 31 August 2027\" (23/07/2027 to "
        "31/08/2027) runs past everything else the file gives: the known days stop on Thursday "
        "22/07/2027, the day before it"}},
      {"the opening day and the closures alone: to the holiday the year ends in",
       "opening.txt",
       "Holidays 2026-2027\n"
       "School opens for pupils: Tuesday 1st September 2026\n"
       "Halloween: Monday 26th October - Friday 30th October 2026\n"
       "Christmas: Monday 21st December 2026 - Friday 1st January 2027\n"
       "Mid-term: Monday 15th February - Wednesday 17th February 2027\n"
       "St Patrick's Day: Wednesday 17th March 2027\n"
       "Easter: Friday 26th March - Friday 2nd April 2027\n"
       "May Day: Monday 3rd May 2027\n"
       "Summer: Thursday 1st July - Tuesday 31st August 2027\n",
       {"--nation", "northern-ireland"},
       "T.926",
       {{"2026-09-01", "2027-06-30"}},
       {"2026-10-26", "2026-10-27", "2026-10-28", "2026-10-29", "2026-10-30", "2026-12-21",
        "2026-12-22", "2026-12-23", "2026-12-24", "2026-12-25", "2026-12-28", "2026-12-29",
        "2026-12-30", "2026-12-31", "2027-01-01", "2027-02-15", "2027-02-16", "2027-02-17",
        "2027-03-17", "2027-03-26", "2027-03-29", "2027-03-30", "2027-03-31", "2027-04-01",
        "2027-04-02", "2027-05-03"},
       {"line 2: \"School opens for pupils: Tuesday 1st September 2026\" (Tuesday 01/09/2026) "
        "has no end: read to Wednesday 30/06/2027, the day before the holiday of line 9, which "
        "the year ends in, and no start after it"}},
      {"a Scottish calendar-year page, month first: after the summer holiday and the "
       "in-service day on its next day",
       "glenarder.txt",
       "Glenarder schools: holiday dates 2026\n"
       "Holiday\tDates\n"
       "Spring break\tApril 3 to 17\n"
       "Summer break\tJuly 1 to August 17\n"
       "Autumn break\tOctober 12 to 16\n"
       "Winter break\tDecember 23 to January 5\n"
       "In-service days\tAugust 18, November 23\n",
       {"--year", "2026", "--nation", "scotland"},
       "T.826",
       {{"2026-08-19", "2026-10-09"}, {"2026-10-19", "2026-12-22"}},
       {"2026-11-23"},
       {"it is read to open on Wednesday 19/08/2026, the day after the summer holiday of line 4 "
        "(01/07/2026 to 17/08/2026), past the closure of 18/08/2026",
        "the known days stop on Tuesday 22/12/2026"}},
      {"an end with no start, staggered for year groups",
       "staggered.txt",
       "Closures 2026-27\n"
       "Half term: Monday 26 October - Friday 30 October 2026\n"
       "Teacher day: Monday 2 November 2026\n"
       "Christmas: Monday 21 December 2026 - Friday 1 January 2027\n"
       "Half term: Monday 15 February - Friday 19 February 2027\n"
       "Easter: Monday 29 March - Friday 9 April 2027\n"
       "Half term: Monday 31 May - Friday 4 June 2027\n"
       "Last day for pupils: Years 7 to 10 Wednesday 21st July, Year 6 Friday 16th July 2027\n",
       {"--year", "2026", "--nation", "northern-ireland"},
       "T.926",
       {{"2026-09-01", "2026-10-23"},
        {"2026-11-02", "2026-12-18"},
        {"2027-01-04", "2027-02-12"},
        {"2027-02-22", "2027-03-26"},
        {"2027-04-12", "2027-05-28"},
        {"2027-06-07", "2027-07-21"}},
       {"2026-11-02"},
       {"it is read to open on Tuesday 01/09/2026, the schedule's first weekday",
        "gives several ends (21/07/2027, 16/07/2027): the term is read to end on the latest, "
        "Wednesday 21/07/2027; the earlier are pupil days for some pupils"}},
      {"several starts for year groups on one line: the earliest",
       "starts.txt",
       "Autumn term 2026\n"
       "First day for pupils: Years 1 to 6 Thursday 3 September, Reception Wednesday 9 September "
       "2026\n"
       "Half term: Monday 26 October - Friday 30 October 2026\n"
       "Last day for pupils: Friday 18 December 2026\n",
       {"--year", "2026", "--nation", "england"},
       "T.926",
       {{"2026-09-03", "2026-10-23"}, {"2026-11-02", "2026-12-18"}},
       {},
       {"gives several starts (03/09/2026, 09/09/2026): the term is read to start on the "
        "earliest, Thursday 03/09/2026; the later are pupil days for some pupils"}},
      {"a later part with no words of its own is the part before it, not the heading",
       "groups.txt",
       "Summer term: Monday 12 April 2027 to Thursday 22 July 2027\n"
       "Training days - no pupils in school\n"
       "Year 6 finish on 16 July 2027; Years 3-5 on 22 July 2027\n",
       {"--year", "2026", "--nation", "northern-ireland"},
       "T.926",
       {{"2027-04-12", "2027-07-22"}},
       {},
       {"gives several ends (16/07/2027, 22/07/2027): the term is read to end on the latest"}},
      {"a page that stops after a term: the return after its holiday, to the last holiday",
       "stops.txt",
       "Autumn term: Wednesday 2 September 2026 to Friday 18 December 2026\n"
       "Christmas holiday: Monday 21 December 2026 to Friday 1 January 2027\n"
       "February half term: Monday 15 February to Friday 19 February 2027\n"
       "Easter holiday: Monday 29 March to Friday 9 April 2027\n",
       {"--year", "2026", "--nation", "wales"},
       "T.926",
       {{"2026-09-02", "2026-12-18"}, {"2027-01-04", "2027-02-12"}, {"2027-02-22", "2027-03-26"}},
       {"2027-03-26"},  // Good Friday
       {"(18/12/2026) is followed by a holiday and no return: pupils are read to return on Monday "
        "04/01/2027, the first weekday after it that is not marked, and the days to run to Sunday "
        "28/03/2027, the day before line 4's holiday, past which the file gives nothing"}},
      {"a calendar of holiday days with no return: to the end of its last event's month",
       "export.ics",
       vcalendar(event("Term begins", "20260902", "20260903") +
                 event("October holiday", "20261026", "20261031") +
                 event("Carol concert", "20261216", "20261217") +
                 event("Term ends", "20261218", "20261219") +
                 event("Winter holiday", "20261221", "20261222") +
                 event("Winter holiday", "20261222", "20261223") +
                 event("Winter holiday", "20261223", "20261224") +
                 event("Winter holiday", "20261224", "20261225") +
                 event("Winter holiday", "20261228", "20261229") +
                 event("Winter holiday", "20261229", "20261230") +
                 event("Winter holiday", "20261230", "20261231") +
                 event("Winter holiday", "20261231", "20270101") +
                 event("Winter holiday", "20270101", "20270102") +
                 event("Mid-term", "20270215", "20270220")),
       {"--year", "2026", "--nation", "northern-ireland"},
       "T.926",
       {{"2026-09-02", "2026-10-23"},
        {"2026-11-02", "2026-12-18"},
        {"2027-01-04", "2027-02-12"},
        {"2027-02-22", "2027-02-26"}},
       {},
       {"is followed by a holiday and no return: pupils are read to return on Monday 04/01/2027, "
        "the first weekday after it that is not marked (the unmarked 25/12/2026 inside it, with "
        "the holiday going on after, read as part of it), and the days to run to Sunday "
        "28/02/2027, the last day of the month of the calendar's last event"}},
  };
  // The same steps as in the first test, with two differences: the readings are matched as well,
  // and the first day of the schedule depends on the case.
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("SCHOOL.TBL", switch_table_file());
    dir.write(c.file, c.text);
    const Result r = terms(dir, c.file, c.args);
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out << r.err;
    // With a refusal there is no file to decode, and the expectation above has already recorded
    // the failure.
    if (r.status == 2) continue;
    // Each reading has to be found, so a file with the right days still fails if the command does
    // not say which assumption gave them.
    for (const std::string& reading : c.readings)
      EXPECT_NE(r.out.find(reading), std::string::npos) << c.name << ": " << reading << "\n"
                                                        << r.out;
    const std::string made(c.made);
    // T.826 has '8' at index 2 and starts on 1 August; the other cases name T.926 and start on 1
    // September. Counting from the wrong month would put the decoded days on the wrong dates.
    const unsigned first_month = made[2] == '8' ? 8 : 9;
    // Calls the decoder itself because flashing() above is fixed to September.
    const std::set<sys_days> days =
        testing::flashing_days(dir.read(c.made), sys_days{year{2026} / month{first_month} / 1});
    // For export.ics the span ends on Friday 26/02/2027 although the reading says Sunday
    // 28/02/2027: the two days between are a weekend and add nothing to the set.
    const std::set<sys_days> meant = intended(c.open, c.closed);
    std::set<sys_days> missing, extra;
    for (sys_days d : meant)
      if (!days.contains(d)) missing.insert(d);
    for (sys_days d : days)
      if (!meant.contains(d)) extra.insert(d);
    // The two listings are checked separately so that the message says which way the reading went
    // wrong: a term read too short, or a holiday missed.
    EXPECT_EQ(listed(missing), "") << c.name << ": dark on school days\n" << r.out;
    EXPECT_EQ(listed(extra), "") << c.name << ": flashing on closed days\n" << r.out;
  }
}

// Covers what stops the command altogether: dates that leave the school year open, dates in the
// wrong form, and options that contradict each other or are out of range. A refusal must give one
// exact message and leave no T.926.
TEST(TermShapes, RefusalsNameTheLineQuoteItAndSayWhatIsAccepted) {
  // One refused run. Neither status nor days are held, as the loop expects status 2 and no file
  // for each case.
  struct Case {
    const char* name;
    const char* file;
    std::string text;
    std::vector<std::string> args;
    // The message without the "lampcom terms: " in front and the newline at its end, which the
    // loop adds. Messages about the dates begin with the file name; those about the options alone
    // do not.
    std::string error;
  };
  // The US case shows why the second cell is the one named: 09/03/2026 is a good date with the day
  // first, 9 March, and the month-first order only shows in 12/18/2026, as there is no month 18.
  // In the case of two years, the summer term from 20/04/2026 belongs to 2025-26 and the autumn
  // term to 2026-27, so the command asks instead of choosing.
  const Case cases[] = {
      {"holidays alone",
       "a.csv",
       "Holiday starts,Holiday ends\n26/10/2026,30/10/2026\n",
       {},
       "a.csv: it gives closures alone (holidays, INSET days), no term: give the year's first "
       "and last school days with --from-date dd/mm/yyyy --to-date dd/mm/yyyy"},
      {"a Scottish file of closures with nothing to bound the year's first day",
       "kirkbrae.txt",
       "Kirkbrae holidays 2026-27\nOctober week: 12/10/2026 to 16/10/2026\n"
       "Christmas holiday: 23/12/2026 to 05/01/2027\nIn-service day: 16/11/2026\n",
       {"--year", "2026", "--nation", "scotland"},
       "kirkbrae.txt: no term start is given and nothing bounds the year's first day: a Scottish "
       "school year starts in August on a day each council sets; give the year's first and last "
       "school days with --from-date dd/mm/yyyy --to-date dd/mm/yyyy"},
      {"two school years",
       "b.ics",
       kTwoYears,
       {},
       "b.ics: the file holds the school years 2025-26, 2026-27: pick one with --year 2026 (or "
       "--start 01:09:26)"},
      {"US dates",
       "c.csv",
       "Start,End\n09/03/2026,12/18/2026\n",
       {},
       "c.csv: line 2, cell 2: \"12/18/2026\" gives the month first (US): write the day first, "
       "dd/mm/yyyy"},
      {"only one of --from-date and --to-date",
       "d.csv",
       kMayTerm,
       {"--from-date", "03/09/2026"},
       "--from-date and --to-date go together: the year's first and last school days"},
      {"a year the program cannot hold",
       "e.csv",
       kMayTerm,
       {"--year", "2049"},
       "--year 2049: the year the school year starts in, 1984 to 2048 (--year 2026 for 2026-27)"},
      {"--year and --start",
       "f.csv",
       kMayTerm,
       {"--year", "2026", "--start", "01:09:26"},
       "give --start or --year, not both"},
  };
  // SCHOOL.TBL is written for these too, so that a missing table cannot be the cause of the
  // refusal.
  for (const auto& c : cases) {
    TempDir dir;
    dir.write("SCHOOL.TBL", switch_table_file());
    dir.write(c.file, c.text);
    const Result r = terms(dir, c.file, c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    // Equality, not a search: the message has to be the whole of the error stream, with no second
    // complaint after it.
    EXPECT_EQ(r.err, "lampcom terms: " + c.error + "\n") << c.name;
    // Looks on the disk as well as at the status, since a file left by a refused run could be
    // taken for a good plan.
    EXPECT_FALSE(std::filesystem::exists(dir.file("T.926"))) << c.name;
  }
}

// lampcom check --terms compares the plan's days with the term dates.
TEST(TermShapes, CheckFindsTheDaysThatDifferFromTheTermDates) {
  // Makes a plan from one list of dates and checks it against another in which a single closure
  // has moved by a day. That one change has to show up as two findings, one in each direction.
  TempDir dir;
  dir.write("SCHOOL.TBL", switch_table_file());
  // Rows without headings: two dates are a term, and a date with an empty second cell and the word
  // closed is a closure of that one day.
  dir.write("made.csv", "03/09/2026,18/12/2026\n27/11/2026,,closed\n");
  // An ASSERT, since the rest of the test reads T.926 and would tell nothing without it.
  ASSERT_EQ(terms(dir, "made.csv", {}).status, 1);  // made: a term is part of a year
  // The closure moves from Friday 27 to Thursday 26 November; the term stays the same. The plan
  // therefore runs on a day now closed and is dark on a day now open.
  dir.write("now.csv", "03/09/2026,18/12/2026\n26/11/2026,,closed\n");
  // The dates and the plan are given by full path, because check is not handed a directory as
  // terms is.
  const std::vector<std::string> args = {"--terms", dir.file("now.csv").string(),
                                         dir.file("T.926").string()};
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  EXPECT_EQ(check_command(views, out, err, &read_term_dates), 1) << err.str();
  const std::string plan = dir.file("T.926").string();
  // The whole output is compared, so the two days must be the only findings and stand in date
  // order. That the dates cover only part of a year, which gave terms its status 1, is not
  // reported here.
  EXPECT_EQ(out.str(), plan + ": Thu 26 Nov 2026: table 1 runs on a day the term dates close\n" +
                           plan +
                           ": Fri 27 Nov 2026: no switch table on a school day of the term "
                           "dates\n");
  // The dates it was made from: nothing.
  const std::vector<std::string> same = {"--terms", dir.file("made.csv").string(), plan};
  // New views and new streams, so that the findings of the first check cannot show up in the
  // second.
  std::vector<std::string_view> same_views(same.begin(), same.end());
  std::ostringstream out2, err2;
  // The control for the check above: with the dates the plan was made from there is no difference,
  // and the status is 0. This shows that the two findings came from the moved closure and not from
  // the plan itself.
  EXPECT_EQ(check_command(same_views, out2, err2, &read_term_dates), 0) << out2.str() << err2.str();
}

// The program hands `check --terms` to lampcom-terms, which reads the dates
// (libical is loaded there only); without --terms it checks itself.
TEST(TermShapes, TheProgramHandsCheckWithTermsToTheTermsProgram) {
  // Runs the built program through the shell instead of calling the function, since handing over
  // to another program can only be seen from outside. The plan is made in this process first,
  // without a closure, so the INSET day in now.ics is the one difference to be found.
  TempDir dir;
  dir.write("SCHOOL.TBL", switch_table_file());
  dir.write("made.csv", "03/09/2026,18/12/2026\n");
  ASSERT_EQ(terms(dir, "made.csv", {}).status, 1);  // made: a term is part of a year
  // The INSET event has DTEND the same as DTSTART on purpose. The doubt about it comes from
  // reading the dates, so its presence in the output shows that the reader ran, and not just the
  // comparison of days.
  dir.write("now.ics", vcalendar(event("Autumn Term", "20260903", "20261219") +
                                 event("INSET", "20261127", "20261127")));
  // Runs check with the given arguments and returns the same Result as terms(). It changes to the
  // temporary directory first, so the arguments and the messages can use bare file names.
  auto run = [&](const std::string& args) {
    // The paths are quoted for the shell, while args is not, so it can hold several words. Both
    // streams go to files to be read back afterwards, and the input comes from /dev/null so that
    // the program cannot wait for the terminal.
    const std::string command = "cd '" + dir.path().string() + "' && '" LAMPCOM_BINARY "' check " +
                                args + " >out.txt 2>err.txt </dev/null";
    const int status = std::system(command.c_str());
    // Read after system() has returned, when the shell has ended and both files are complete. A
    // later run overwrites them, which is why they are copied into the result.
    const Bytes out = dir.read("out.txt"), err = dir.read("err.txt");
    // system() gives a wait status, not an exit code, so the code has to be taken out of it. A
    // shell that was ended by a signal gives -1, which matches none of the expected values.
    return Result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, std::string(out.begin(), out.end()),
                  std::string(err.begin(), err.end())};
  };
  // Written with "=" here, where the other tests give --terms and its value as two arguments, so
  // both forms are covered.
  const Result r = run("--terms=now.ics T.926");
  EXPECT_EQ(r.status, 1) << r.err;
  // The doubt about the dates comes before the differences in the plan. There is no "1 more like
  // it" in it, as there is for d.ics with its two INSET events, because this file has one.
  EXPECT_EQ(r.out,
            "now.ics: line 11: \"INSET\" has DTEND the same as DTSTART (read as one day): if DTEND "
            "is the last day (not the day after), give --dtend-inclusive\n"
            "T.926: Fri 27 Nov 2026: table 1 runs on a day the term dates close\n");
  // The same plan without --terms gives status 0, so both findings above came from the dates.
  const Result plain = run("T.926");
  EXPECT_EQ(plain.status, 0) << plain.out << plain.err;
  // Help asked of the main program still has to list the option, though the work behind it is done
  // by another one.
  const Result help = run("--help");
  EXPECT_NE(help.out.find("--terms DATES"), std::string::npos) << help.out;
}

// The classification table: each line's days, class and deciding words.
TEST(TermShapes, TheClassificationIsPrinted) {
  // Four events for the outcomes the table and its notes must show: a term that opens days, a
  // staff day that closes one, a fair that changes nothing, and a term of another school year that
  // is left out.
  TempDir dir;
  dir.write("SCHOOL.TBL", switch_table_file());
  dir.write("t.ics", vcalendar(event("Autumn Term", "20260903", "20261219") +
                               event("Staff Development Day", "20261127", "20261128") +
                               event("Summer fair", "20270626", "20270627") +
                               event("Summer term", "20260420", "20260722")));
  // The year has to be given: the summer term of April 2026 belongs to 2025-26, and without a
  // choice a file that holds two school years can be refused, as kTwoYears is above.
  const Result r = terms(dir, "t.ics", {"--year", "2026", "--close-bank-holidays"});
  // Made; the judge finds a part of a year, and a term of another year.
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  // Compares from the first character, so the widths of the columns are part of what is tested.
  // The "to" column holds last days, one before DTEND: 20261219 is printed as 18/12/2026. "Summer
  // fair" is a note although it begins with the name of a season, so its Saturday in June neither
  // opens nor closes anything.
  EXPECT_TRUE(r.out.starts_with(
      "t.ics: how each line was read\n"
      "   line  from        to          class    decided by                the line's words\n"
      "      4  03/09/2026  18/12/2026  open     term                      \"Autumn Term\"\n"
      "     11  27/11/2026  27/11/2026  closed   staff development         \"Staff Development "
      "Day\"\n"
      "     18  26/06/2027  26/06/2027  note     summer                    \"Summer fair\"\n"
      "t.ics: 1 entry outside the school year 01/09/2026 to 31/08/2027 left out\n"
      "t.ics: the nation: England (the file does not tell; give --nation for Wales, Scotland or "
      "Northern Ireland)\n"))
      << r.out;
  // The entry that was left out is counted near the top and named again here with its line, words
  // and dates, so that the user can tell which one it was. It is searched for, not compared in
  // place, since other findings may come before it.
  EXPECT_NE(r.out.find("t.ics: line 25: \"Summer term\" (Mon 20/04/2026 to Tue 21/07/2026) lie "
                       "outside the school year 01/09/2026 to 31/08/2027: another school year "
                       "on the page, left out\n"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace lampcom
