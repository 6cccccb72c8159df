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
      // The end given under "School Close": the last day open or the first
      // day shut? Read as the last day open, which lights the day either way.
      {"a term whose end is a day the school closes",
       "Starts: Monday 13th April 2026 Ends: Friday 17th July 2026",
       "Starts: Monday 13th April 2026\nSchool Close\nFriday 17th July 2026", 1,
       "page.txt: line 13: \"Starts: Monday 13th April 2026\" (Monday 13/04/2026) has no end: "
       "read to Friday 17/07/2026, the \"close\" day of line 15, read as the last day open, not "
       "the first day shut (the lamps flash on it either way)\n"},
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
