// A term-dates page as an officer pastes it, through `lampcom terms`: the
// year it makes, and what the command does with the page's mistakes, with
// the nation it tells and with the operator's corrections.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/terms_command.h"
#include "data/data_files.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using testing::TempDir;
using Bytes = std::vector<unsigned char>;

const std::string kPage = std::string(LAMPCOM_SOURCE_DIR) + "/tests/terms/pages/pasted-2025-26.txt";

std::string page() {
  std::ifstream in(kPage, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result terms(const TempDir& dir, const std::string& text, std::vector<std::string> more = {}) {
  dir.write("page.txt", text);
  std::vector<std::string> args = {"page.txt", "-o", "T", "--dry-run"};
  args.insert(args.end(), more.begin(), more.end());
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = terms_command(views, dir.path().string(), out, err);
  return {status, out.str(), err.str()};
}

// The periods as the FROM/TO extraction prints them.
std::string periods(const std::string& out) {
  std::string lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.starts_with("FROM ")) lines += line + "\n";
  return lines;
}

const std::string kPeriods =
    "FROM 03  SEPTEMBER 2025--------------->TO  24  OCTOBER   2025\n"
    "FROM 03  NOVEMBER  2025--------------->TO  28  NOVEMBER  2025\n"
    "FROM 02  DECEMBER  2025--------------->TO  19  DECEMBER  2025\n"
    "FROM 06  JANUARY   2026--------------->TO  13  FEBRUARY  2026\n"
    "FROM 23  FEBRUARY  2026--------------->TO  27  MARCH     2026\n"
    "FROM 13  APRIL     2026--------------->TO  01  MAY       2026\n"
    "FROM 05  MAY       2026--------------->TO  22  MAY       2026\n"
    "FROM 01  JUNE      2026--------------->TO  17  JULY      2026\n";

TEST(TermsPages, APastedPageMakesItsYearAndShowsIt) {
  TempDir dir;
  const Result r = terms(dir, page());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(periods(r.out), kPeriods);
  EXPECT_NE(r.out.find("page.txt: 190 pupil days\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("page.txt: the nation: England (the file does not tell"), std::string::npos);
  // The calendar: October's half term closed by its line, the weekend, the
  // Christmas holiday dark.
  EXPECT_NE(r.out.find("  Oct 2025 ##########################ccccc\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("  Dec 2025 c##################..-----..---\n"), std::string::npos);
}

// A page saved from a school's site: its menus, scripts and footer left
// aside, its table's columns by their header, its list of INSET days.
TEST(TermsPages, ASavedPageMakesItsYear) {
  TempDir dir;
  std::ifstream in(std::string(LAMPCOM_SOURCE_DIR) + "/tests/terms/pages/saved-2026-27.html",
                   std::ios::binary);
  const Result r = terms(dir, std::string(std::istreambuf_iterator<char>(in), {}));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(periods(r.out),
            "FROM 03  SEPTEMBER 2026--------------->TO  23  OCTOBER   2026\n"
            "FROM 02  NOVEMBER  2026--------------->TO  26  NOVEMBER  2026\n"
            "FROM 30  NOVEMBER  2026--------------->TO  18  DECEMBER  2026\n"
            "FROM 05  JANUARY   2027--------------->TO  12  FEBRUARY  2027\n"
            "FROM 22  FEBRUARY  2027--------------->TO  25  MARCH     2027\n"
            "FROM 12  APRIL     2027--------------->TO  30  APRIL     2027\n"
            "FROM 04  MAY       2027--------------->TO  28  MAY       2027\n"
            "FROM 07  JUNE      2027--------------->TO  22  JULY      2027\n");
  EXPECT_NE(r.out.find("closed   header \"Half term\""), std::string::npos) << r.out;
}

TEST(TermsPages, APageMistakeIsReadOnlyWhereOneReadingIsSafe) {
  struct Case {
    const char* name;
    std::string from, to;
    int status;
    std::string said;  // on standard output (made) or standard error (refused)
  };
  const Case cases[] = {
      // Monday 20 July is an INSET day and the holiday starts on Tuesday
      // 21st: Friday 17th and Monday 20th give the same year.
      {"a last day's weekday not its date's, both readings the same year",
       "Ends: Friday 17th July 2026", "Ends: Monday 17th July 2026", 1,
       "page.txt: line 13: \"Monday 17th July 2026\" names a Monday, but 17/07/2026 is a "
       "Friday: read as the date, Friday 17/07/2026\n"},
      // Thursday 9th or Friday 10th: either is a school day the other closes.
      {"an INSET day's weekday not its date's", "INSET days (school closed to pupils)\n",
       "INSET days (school closed to pupils)\nThursday 10th October 2025\n", 2,
       "lampcom terms: page.txt: line 18: \"Thursday 10th October 2025\" names a Thursday, but "
       "10/10/2025 is a Friday; read as 09/10/2025 the year differs: no reading is safe "
       "(correct the page, or give --open or --close for the day)\n"},
      // The spring term's end left out; the summer term's start comes
      // straight after the Easter holiday: the term runs to the holiday.
      {"a term with no end before a holiday",
       "Starts: Monday 5th January 2026 Ends: Friday 27th March 2026",
       "Starts: Monday 5th January 2026\nEaster holiday: Monday 30th March - Friday 10th April "
       "2026",
       1,
       "page.txt: line 9: \"Starts: Monday 5th January 2026\" (Monday 05/01/2026) has no end: read "
       "to Friday 27/03/2026, the day before the holiday the next start (line 14) comes back "
       "from\n"},
      // The autumn term's end given only as an early finish on its last day.
      {"a term whose end is an early finish",
       "Starts: Wednesday 3rd September 2025 Ends: Friday 19th December 2025",
       "Starts: Wednesday 3rd September 2025\nSchool closes at 1.30pm on Friday 19th December 2025",
       1,
       "page.txt: line 5: \"Starts: Wednesday 3rd September 2025\" (Wednesday 03/09/2025) has no "
       "end: read to Friday 19/12/2025, the early finish of line 6 before the next start (line "
       "10)\n"},
      {"a range that runs backwards", "Half term: Monday 25th May to Friday 29th May 2026",
       "Half term: Friday 29th May to Monday 25th May 2026", 1,
       "page.txt: line 15: \"Friday 29th May to Monday 25th May 2026\" runs backwards: not read\n"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const Result r = terms(dir, replaced(page(), c.from, c.to));
    EXPECT_EQ(r.status, c.status) << c.name << "\n" << r.out << r.err;
    EXPECT_NE((c.status == 2 ? r.err : r.out).find(c.said), std::string::npos) << c.name << "\n"
                                                                               << r.out << r.err;
    if (c.status == 1 && (c.from.starts_with("Ends") || c.from.starts_with("Starts"))) {
      EXPECT_EQ(periods(r.out), kPeriods) << c.name;
    }
  }
}

// A printed month calendar pasted as text: each month's heading, its
// weekday row (in full, short or as letters, or none), each day's number and
// its events. A holiday labelled on its weekdays only runs over the weekends,
// and from December into January.
TEST(TermsPages, APrintedMonthCalendarMakesItsYear) {
  std::ifstream in(std::string(LAMPCOM_SOURCE_DIR) + "/tests/terms/pages/month-grid-2026-27.txt",
                   std::ios::binary);
  const std::string grid(std::istreambuf_iterator<char>(in), {});
  TempDir dir;
  const Result r = terms(dir, grid);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(periods(r.out),
            "FROM 03  SEPTEMBER 2026--------------->TO  23  OCTOBER   2026\n"
            "FROM 02  NOVEMBER  2026--------------->TO  18  DECEMBER  2026\n"
            "FROM 05  JANUARY   2027--------------->TO  12  FEBRUARY  2027\n"
            "FROM 22  FEBRUARY  2027--------------->TO  25  MARCH     2027\n"
            "FROM 12  APRIL     2027--------------->TO  30  APRIL     2027\n"
            "FROM 04  MAY       2027--------------->TO  28  MAY       2027\n"
            "FROM 07  JUNE      2027--------------->TO  02  JULY      2027\n"
            "FROM 06  JULY      2027--------------->TO  20  JULY      2027\n");
  EXPECT_NE(r.out.find("page.txt: 190 pupil days\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("    239  21/12/2026  01/01/2027  closed   holidays"), std::string::npos)
      << r.out;

  // A month whose days break their order is no grid: its events are lost,
  // and the year that is left is judged, never made quietly.
  const Result broken = terms(dir, replaced(grid, "\n28\nHalf term holiday", ""));
  EXPECT_EQ(broken.status, 1) << broken.out << broken.err;
  EXPECT_NE(broken.out.find("page.txt: no half term in the autumn term"), std::string::npos)
      << broken.out;
  // A calendar of half a year is half a year.
  const Result part = terms(dir, grid.substr(0, grid.find("April 2027")));
  EXPECT_EQ(part.status, 1) << part.out << part.err;
  EXPECT_NE(part.out.find("page.txt: 125 pupil days, from Thu 03/09/2026 to Thu 25/03/2027"),
            std::string::npos)
      << part.out;
}

// The periods as "dd/mm-dd/mm" each, one blank between.
std::string spans(const std::string& out) {
  static const char* const kMonths[] = {"JANUARY",   "FEBRUARY", "MARCH",    "APRIL",
                                        "MAY",       "JUNE",     "JULY",     "AUGUST",
                                        "SEPTEMBER", "OCTOBER",  "NOVEMBER", "DECEMBER"};
  auto month = [&](const std::string& name) {
    for (int m = 0; m < 12; ++m)
      if (name == kMonths[m]) return m + 1;
    return 0;
  };
  std::string text;
  std::istringstream in(periods(out));
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line.substr(5));
    int from_day = 0, to_day = 0;
    std::string from_month, to_month, rest;
    words >> from_day >> from_month >> rest >> to_day >> to_month;
    char span[32];
    std::snprintf(span, sizeof span, "%02d/%02d-%02d/%02d", from_day, month(from_month), to_day,
                  month(to_month));
    text += (text.empty() ? "" : " ") + std::string(span);
  }
  return text;
}

// Pages and calendar exports in the shapes Scottish and Northern Irish
// councils and schools, and calendar programs, write them: each read as it
// is now, its days (worked out by hand from the page), its pupil days and
// exit status, and the finding each is due.
TEST(TermsPages, EachPageOfEveryShapeReadsAsItIsMeant) {
  struct Case {
    const char* file;
    std::vector<std::string> args;
    int status;
    const char* spans;
    const char* said;  // a finding, or the pupil days where none is due
  };
  const Case cases[] = {
      // "Holiday | Date(s)", the in-service days in a list apart: the first
      // term runs to the Christmas holiday.
      {"sc-glenmorven-council-2026-27.html",
       {},
       1,
       "19/08-24/09 29/09-09/10 20/10-22/12 06/01-12/02 18/02-25/03 12/04-30/04 04/05-06/05 "
       "10/05-21/05 25/05-29/06",
       "line 2: \"Pupils return | Wednesday 19 August 2026\" (Wednesday 19/08/2026) has no end: "
       "read to Tuesday 22/12/2026"},
      // "Holiday | Date(s) | Day(s)", the weekdays in a column of their own,
      // the year ending on the "Last day of session".
      {"sc-corran-council-days-column-2026-27.html",
       {},
       1,
       "19/08-24/09 29/09-09/10 20/10-22/12 06/01-12/02 18/02-25/03 12/04-30/04 04/05-06/05 "
       "10/05-21/05 25/05-29/06",
       "line 3: \"Pupils return | 19 August 2026 | Wednesday\" (Wednesday 19/08/2026) has no end: "
       "read to Tuesday 22/12/2026"},
      // Pasted with tabs; a term that "starts" on its in-service day.
      {"sc-strathallan-council-2027-28.txt",
       {},
       1,
       "18/08-23/09 28/09-08/10 19/10-22/12 06/01-11/02 17/02-31/03 18/04-28/04 02/05-04/05 "
       "08/05-19/05 23/05-29/06",
       "cannot be told: both \"term starts\" and \"in service\""},
      // Dates first (dd.mm.yy), "School closes at 2pm for the Christmas
      // holidays" the term's last day.
      {"sc-inverbrae-primary-2026-27.txt",
       {},
       0,
       "19/08-24/09 29/09-09/10 20/10-22/12 06/01-12/02 18/02-25/03 12/04-30/04 04/05-21/05 "
       "25/05-29/06",
       "page.txt: 191 pupil days\n"},
      // A holiday Saturday to Sunday, a wrong year twice.
      {"sc-kilbrannan-academy-2026-27.txt",
       {},
       1,
       "19/08-24/09 29/09-09/10 19/10-22/12 06/01-12/02 18/02-25/03 12/04-30/04 04/05-06/05 "
       "10/05-29/06",
       "line 9: \"Wednesday 6th January 2026\" has the year 2026, which neither its weekday nor "
       "the school year fits: read as 06/01/2027"},
      // "Term | Pupils return | Term ends | In-service days", then "Holiday |
      // Date(s)".
      {"sc-westerlea-primary-2026-27.html",
       {},
       0,
       "19/08-24/09 29/09-09/10 20/10-22/12 06/01-12/02 18/02-25/03 12/04-30/04 04/05-06/05 "
       "10/05-21/05 25/05-29/06",
       "page.txt: 190 pupil days\n"},
      // The opening day and the closures alone; "School closes at 12 noon on
      // ... and on ..." under the School Development Days.
      {"ni-ballykeel-primary-2026-27.html",
       {},
       1,
       "01/09-23/10 02/11-18/12 05/01-11/02 17/02-16/03 18/03-25/03 05/04-30/04 04/05-28/05 "
       "01/06-30/06",
       "has no end: read to Wednesday 30/06/2027, the day before the holiday of line 8, which the "
       "year ends in, and no start after it"},
      // A first day for two year groups; a development day before September.
      {"ni-drumcarrow-high-2027-28.txt",
       {},
       1,
       "01/09-07/10 11/10-29/10 08/11-21/12 04/01-16/02 21/02-16/03 20/03-13/04 24/04-28/04 "
       "02/05-26/05 30/05-22/06 26/06-29/06",
       "(Tue 31/08/2027) lie outside the school year: left out"},
      // "Holiday | From | To | Days", a sentence below it.
      {"ni-ea-suggested-closures-2027-28.txt",
       {},
       1,
       "01/09-29/10 08/11-21/12 06/01-16/02 21/02-16/03 20/03-12/04 24/04-28/04 02/05-26/05 "
       "30/05-29/06",
       "line 18: \"Pupils return on Wednesday 1 September 2027\" (Wednesday 01/09/2027) has no "
       "end: read to Thursday 29/06/2028"},
      // Saved by Notepad as UTF-16; "school re-opens" inside a holiday's line.
      {"ni-carnlough-road-ps-utf16-2026-27.txt",
       {},
       1,
       "02/09-23/10 02/11-18/12 05/01-12/02 17/02-16/03 18/03-25/03 07/04-30/04 04/05-28/05 "
       "01/06-30/06",
       "page.txt: 187 pupil days, from Wed 02/09/2026 to Wed 30/06/2027"},
      // Each holiday as "schools close at 12 noon on ... and re-open on ...",
      // the year from the title above "Term 1".
      {"ni-drumlee-ps-2026-27.txt",
       {},
       1,
       "02/09-23/10 02/11-18/12 05/01-10/02 15/02-16/03 18/03-25/03 06/04-30/04 04/05-27/05 "
       "01/06-30/06",
       "page.txt: 187 pupil days, from Wed 02/09/2026 to Wed 30/06/2027"},
      // A definition list under "School Closures": each holiday's name, then
      // its days as dd/mm/yy; a first day for one year group.
      {"ni-st-columbas-high-dl-2026-27.html",
       {},
       1,
       "01/09-23/10 02/11-18/12 05/01-12/02 18/02-16/03 18/03-25/03 05/04-30/04 04/05-28/05 "
       "01/06-30/06",
       "gives several starts (01/09/2026, 02/09/2026): the term is read to start on the "
       "earliest"},
      // Bullets of "Schools will close at 12 noon on ... for the ... break and
      // re-open on ...": the count of the page's own days is due.
      {"ni-glenavy-college-bullets-2026-27.txt",
       {},
       1,
       "03/09-23/10 02/11-18/12 05/01-12/02 18/02-16/03 18/03-25/03 06/04-30/04 04/05-28/05 "
       "01/06-30/06",
       "page.txt: 186 pupil days, from Thu 03/09/2026 to Wed 30/06/2027"},
      // Google Calendar: DTEND the day after, timed notes.
      {"ics-ashgrove-primary-google-2026-27.ics",
       {},
       0,
       "03/09-23/10 02/11-18/12 05/01-12/02 22/02-25/03 12/04-30/04 04/05-28/05 07/06-21/07",
       "page.txt: 192 pupil days\n"},
      // Outlook: an event a day, TZID "GMT Standard Time", Welsh and English.
      {"ics-ysgol-cwm-eithin-outlook-2026-27.ics",
       {},
       0,
       "03/09-23/10 02/11-18/12 05/01-12/02 22/02-25/03 12/04-30/04 04/05-28/05 07/06-20/07",
       "page.txt: 191 pupil days\n"},
      // RRULE, RDATE, EXDATE, DURATION; "Schools close at 2pm".
      {"ics-carrick-moss-council-2026-27.ics",
       {},
       0,
       "19/08-24/09 29/09-09/10 20/10-22/12 06/01-12/02 18/02-25/03 12/04-30/04 04/05-06/05 "
       "10/05-21/05 25/05-29/06",
       "page.txt: 190 pupil days\n"},
      // DTEND written as the last day: a finding, and read right when told.
      {"ics-fernleigh-academy-inclusive-2026-27.ics",
       {},
       1,
       "03/09-23/10 30/10-17/12 05/01-12/02 19/02-24/03 12/04-30/04 04/05-28/05 04/06-20/07",
       "line 21: \"Half Term\" ends on Thursday 29/10/2026 and Friday 30/10/2026 is a school day: "
       "if DTEND is the last day (not the day after), give --dtend-inclusive"},
      {"ics-fernleigh-academy-inclusive-2026-27.ics",
       {"--dtend-inclusive"},
       0,
       "03/09-23/10 02/11-18/12 05/01-12/02 22/02-25/03 12/04-30/04 04/05-28/05 07/06-21/07",
       "page.txt: 192 pupil days\n"},
      // Apple Calendar, Northern Ireland: DURATION, "School closes at 12 noon
      // for Easter", the Twelfth in the summer holiday.
      {"ics-lisnagarvey-nursery-ni-2026-27.ics",
       {},
       1,
       "02/09-23/10 02/11-18/12 05/01-12/02 18/02-16/03 18/03-25/03 06/04-30/04 04/05-28/05 "
       "01/06-30/06",
       "line 14: \"First day for pupils\" (Wednesday 02/09/2026) has no end: read to Friday "
       "18/12/2026"},
      // Outlook: INSET days as the staff's hours, a description with dates.
      {"ics-hollins-lane-primary-timed-2026-27.ics",
       {},
       0,
       "03/09-23/10 02/11-26/11 30/11-18/12 05/01-12/02 22/02-25/03 12/04-30/04 04/05-28/05 "
       "07/06-21/07",
       "page.txt: 191 pupil days\n"},
      // Whole days as midnight to midnight; a book week over five days.
      {"ics-balgownie-high-midnight-2027-28.ics",
       {},
       1,
       "18/08-23/09 28/09-08/10 19/10-22/12 06/01-11/02 17/02-31/03 18/04-28/04 02/05-04/05 "
       "08/05-19/05 23/05-29/06",
       "line 43: \"Book week\" is a note over 5 school days"},
  };
  for (const Case& c : cases) {
    std::ifstream in(std::string(LAMPCOM_SOURCE_DIR) + "/tests/terms/pages/" + c.file,
                     std::ios::binary);
    TempDir dir;
    const Result r = terms(dir, std::string(std::istreambuf_iterator<char>(in), {}), c.args);
    EXPECT_EQ(r.status, c.status) << c.file << "\n" << r.out << r.err;
    EXPECT_EQ(spans(r.out), c.spans) << c.file << "\n" << r.out;
    EXPECT_NE(r.out.find(c.said), std::string::npos) << c.file << ": " << c.said << "\n" << r.out;
  }
}

// The end given under "School Close", the summer holiday after it: the day
// the school closes is its last day open, as pages mean it, and lights the
// day either way; no finding.
TEST(TermsPages, ATermEndGivenAsTheDayTheSchoolClosesIsItsLastDay) {
  TempDir dir;
  const Result r =
      terms(dir, replaced(page(), "Starts: Monday 13th April 2026 Ends: Friday 17th July 2026",
                          "Starts: Monday 13th April 2026\nSchool Close\nFriday 17th July 2026"));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(periods(r.out), kPeriods);
  EXPECT_NE(
      r.out.find("     15  17/07/2026  17/07/2026  end      close, read as the last day open  "),
      std::string::npos)
      << r.out;
}

// "-": the page pasted into the terminal or piped in, through the program.
TEST(TermsPages, APageOnStandardInput) {
  TempDir dir;
  const std::string command = "cd '" + dir.path().string() +
                              "' && '" LAMPCOM_BINARY "' terms - -o T --dry-run <'" + kPage +
                              "' >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const Bytes out = dir.read("out.txt");
  EXPECT_EQ(periods(std::string(out.begin(), out.end())), kPeriods);
}

TEST(TermsPages, TheNationIsToldAndTheOperatorCorrectsTheDays) {
  TempDir dir;
  // A Scottish page's words tell its nation; printed, and its bank holidays used.
  const Result scottish = terms(dir, replaced(page(), "INSET days", "In-service days"));
  EXPECT_NE(scottish.out.find("page.txt: the nation: Scotland, told by the file's words (\"in "
                              "service\"); give --nation if it is not\n"),
            std::string::npos)
      << scottish.out;
  // St Patrick's Day is a holiday in Northern Ireland and a note in England;
  // a Halloween disco is a school day in either.
  const std::string irish =
      replaced(page(), "Half term: Monday 16th - Friday 20th February 2026",
               "Half term: Monday 16th - Friday 20th February 2026\nSt Patrick's Day: Tuesday "
               "17th March 2026\nHalloween disco: Thursday 23rd October 2025");
  const Result ni = terms(dir, irish, {"--nation", "northern-ireland"});
  EXPECT_NE(ni.out.find("  17/03/2026  17/03/2026  closed   st patrick s day, a holiday in "
                        "Northern Ireland"),
            std::string::npos)
      << ni.out;
  EXPECT_NE(ni.out.find("  23/10/2025  23/10/2025  note     halloween"), std::string::npos)
      << ni.out;
  const Result england = terms(dir, irish, {"--nation", "england"});
  EXPECT_NE(england.out.find("  17/03/2026  17/03/2026  note     st patrick s day"),
            std::string::npos)
      << england.out;
  // --close shuts a day, --open keeps one the file closes; each is a row.
  const Result corrected = terms(dir, page(), {"--close", "03/11/2025", "--open", "01/12/2025"});
  EXPECT_NE(corrected.out.find("      -  03/11/2025  03/11/2025  closed   --close\n"),
            std::string::npos)
      << corrected.out;
  EXPECT_NE(periods(corrected.out)
                .find("FROM 04  NOVEMBER  2025--------------->TO  19  DECEMBER  "
                      "2025\n"),
            std::string::npos)
      << corrected.out;
  const Result bad = terms(dir, page(), {"--close", "05/11/2025..03/11/2025"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "lampcom terms: --close 05/11/2025..03/11/2025: 05/11/2025 is after 03/11/2025\n");
}

}  // namespace
}  // namespace lampcom
