// `lampcom terms` end to end in a directory of its own: what it prints, the
// file it makes, and what it refuses.
#include "commands/terms_command.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_line.h"
#include "data/data_files.h"
#include "tests/fakes/switch_table_sample.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::switch_table_file;
using testing::TempDir;
using Bytes = std::vector<unsigned char>;

// These tests give terms_command a directory with a tables file and a file of dates, then check
// the status, both output streams and the bytes of the schedule file it makes. Status 0 is a file
// made without remark, 1 a file made or a dry run finished with findings about the year, and 2 a
// refusal that leaves the directory as it was. The helpers prepare the directory, add the usual
// tables option and look up one day in the file. One test starts the built program through the
// shell instead, and the last compares a saved page with the same page swollen by a script.
const std::string kSamples = std::string(LAMPCOM_SOURCE_DIR) + "/tools/samples/";

struct Result {
  int status;
  std::string out;
  std::string err;
};

// File names in the arguments are relative to the directory passed as the second argument, so the
// test process never has to change its own directory.
Result terms(const TempDir& dir, const std::vector<std::string>& args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out, err;
  const int status = terms_command(views, dir.path().string(), out, err);
  return {status, out.str(), err.str()};
}

// A refusal shows at most how the file's lines were read, so the operator
// sees why; nothing of a year, and nothing said made.
bool only_what_was_read(const std::string& out, const std::string& name) {
  if (out.empty()) return true;
  std::istringstream in(out);
  std::string line;
  // The listing opens with this heading and its rows are indented. The year's summary, the FROM
  // rows and the written message start at the margin, so one of them in a refusal's output makes
  // this false.
  if (!std::getline(in, line) || line != name + ": how each line was read") return false;
  while (std::getline(in, line))
    if (!line.starts_with("  ")) return false;
  return true;
}

std::string sample(const std::string& name) {
  // Binary mode keeps the line endings as they are in the sample. A sample that cannot be opened
  // reads as an empty string, which then shows as a failed conversion.
  std::ifstream in(kSamples + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A directory with the tables and a term table.
void prepare(const TempDir& dir, const std::string& dates) {
  dir.write("SCHOOL.TBL", switch_table_file());
  dir.write("dates.csv", dates);
}

// Byte n (from 1) of the schedule block for a day of the month.
int day_value(const Bytes& file, int month, int day) {
  // A month takes 32 bytes: 27 November is 32 * 10 + 27 - 1 = 346. The value is the number of the
  // table run that day, 0 for none. A file too short makes at() throw, so the test fails instead
  // of reading past the end.
  return file.at(static_cast<std::size_t>(32 * (month - 1) + day - 1));
}

const std::vector<std::string> kTables = {"--tables", "SCHOOL.TBL"};

// Puts the tables option after the given arguments. A test that takes its tables from elsewhere
// passes its own second list, which replaces the default.
std::vector<std::string> args(std::initializer_list<std::string> first,
                              const std::vector<std::string>& more = kTables) {
  std::vector<std::string> all(first);
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

TEST(TermsCommand, TheSampleTableAndCalendarGiveTheSameFile) {
  TempDir dir;
  prepare(dir, sample("TERMS2627.csv"));
  dir.write("TERMS2627.ics", sample("TERMS2627.ics"));
  const Result csv = terms(dir, args({"dates.csv", "-o", "TERMS"}));
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(csv.err, "");
  EXPECT_TRUE(csv.out.starts_with("dates.csv: how each line was read\n")) << csv.out;
  // The number in front is the line of the dates file, so an operator can go from a row of the
  // listing to its source.
  EXPECT_NE(csv.out.find("     8  27/11/2026  27/11/2026  closed   closed                    "
                         "\"closed\"\n"),
            std::string::npos)
      << csv.out;
  // The end of the output is compared whole, so the order counts too: summary, periods, then the
  // written message. The closure on 27 November ends one row on the 26th, and the next begins on
  // Monday the 30th. The bank holiday on Monday 3 May likewise parts 30 April from 4 May.
  EXPECT_TRUE(csv.out.ends_with(
      "TERMS.926: the year from 01:09:26, BST 28:03:27, GMT 25:10:26, week profile "
      "1,1,1,1,1,0,0\n"
      "FROM 03  SEPTEMBER 2026--------------->TO  23  OCTOBER   2026\n"
      "FROM 02  NOVEMBER  2026--------------->TO  26  NOVEMBER  2026\n"
      "FROM 30  NOVEMBER  2026--------------->TO  18  DECEMBER  2026\n"
      "FROM 05  JANUARY   2027--------------->TO  12  FEBRUARY  2027\n"
      "FROM 22  FEBRUARY  2027--------------->TO  25  MARCH     2027\n"
      "FROM 12  APRIL     2027--------------->TO  30  APRIL     2027\n"
      "FROM 04  MAY       2027--------------->TO  28  MAY       2027\n"
      "FROM 07  JUNE      2027--------------->TO  22  JULY      2027\n"
      "TERMS.926: written, 583 bytes\n"))
      << csv.out;
  // The name is given with its extension here and without it above; both forms are accepted.
  const Result ics = terms(dir, args({"TERMS2627.ics", "-o", "CALENDAR.926"}));
  EXPECT_EQ(ics.status, 0) << ics.err;
  // What is neither a term nor a closure is a note, listed with its reason.
  EXPECT_NE(
      ics.out.find("     30  08/10/2026  08/10/2026  note     at a time of day (17:00-19:00)  "
                   "\"Parents' evening\"\n"),
      std::string::npos)
      << ics.out;
  EXPECT_NE(ics.out.find("    110  25/06/2027  25/06/2027  note     no term or closure named  "
                         "\"Sports day\"\n"),
            std::string::npos)
      << ics.out;
  const Bytes file = dir.read("TERMS.926");
  ASSERT_EQ(file.size(), kControlDataFileSize);
  // The two sample formats must give the same file byte for byte, so the checks below on one file
  // hold for the other.
  EXPECT_EQ(dir.read("CALENDAR.926"), file);
  // The start date and the changeover dates; table 1 from the tables file.
  EXPECT_EQ(file[31], 1);
  EXPECT_EQ(file[63], 9);
  EXPECT_EQ(file[95], 26);
  // The changeovers follow the twelve rows, at 12 * 32 = 384. Each is month then day with the
  // decimal digits written as hex digits: 0x03 0x28 is 28 March and 0x10 0x25 is 25 October.
  EXPECT_EQ(Bytes(file.begin() + 384, file.begin() + 390), (Bytes{0x03, 0x28, 0x10, 0x25, 0, 0}));
  const Bytes tables = switch_table_file();
  // The 192 table bytes are copied without the last byte of the tables file. The data file has its
  // own closing 0x1A, which makes 384 + 6 + 192 + 1 = 583 bytes.
  EXPECT_EQ(Bytes(file.begin() + 390, file.begin() + 582), Bytes(tables.begin(), tables.end() - 1));
  EXPECT_EQ(file.back(), 0x1A);
  // An INSET day, a bank holiday, a weekend, a half term, a school day.
  EXPECT_EQ(day_value(file, 11, 27), 0);
  EXPECT_EQ(day_value(file, 5, 3), 0);
  EXPECT_EQ(day_value(file, 9, 5), 0);
  EXPECT_EQ(day_value(file, 10, 28), 0);
  EXPECT_EQ(day_value(file, 11, 26), 1);
}

TEST(TermsCommand, AClosedDayInsideATermSplitsIt) {
  TempDir dir;
  // With no half term given, 3 September to 18 December has 77 weekdays, two in the first week and
  // 15 full weeks. The closed Friday leaves the 76 pupil days expected below.
  prepare(dir, "03/09/2026,18/12/2026\n27/11/2026,27/11/2026,closed\n");
  const Result r = terms(dir, args({"dates.csv", "-o", "T"}));
  // A term alone is part of a year: made, and the judge of the year says so.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("dates.csv: 76 pupil days, from Thu 03/09/2026 to Fri 18/12/2026: a school "
                       "year in England has 190"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("FROM 03  SEPTEMBER 2026--------------->TO  26  NOVEMBER  2026\n"
                       "FROM 30  NOVEMBER  2026--------------->TO  18  DECEMBER  2026\n"),
            std::string::npos)
      << r.out;
  const Bytes file = dir.read("T.926");
  EXPECT_EQ(day_value(file, 11, 26), 1);
  EXPECT_EQ(day_value(file, 11, 27), 0);
  // 28 and 29 November are a weekend, so the Monday is the first day the second part of the term
  // runs.
  EXPECT_EQ(day_value(file, 11, 30), 1);
}

TEST(TermsCommand, APeriodAcrossTheTurnOfTheYear) {
  TempDir dir;
  // The schedule has one row per month whatever the year, so with a September start the January
  // row belongs to 2027, and the period fills the end of the December row and the beginning of the
  // January one.
  prepare(dir, "14/12/2026,08/01/2027\n");
  const Result r = terms(dir, args({"dates.csv", "-o", "T", "--start", "01:09:26"}));
  // The file is made; England's bank holidays inside the period are closed
  // (each a row), and the judge finds no Christmas break in it.
  EXPECT_EQ(r.status, 1) << r.err;
  // Christmas Day is a Friday, and the holiday for Boxing Day, a Saturday, falls on Monday the
  // 28th, so the second row begins on the 29th. New Year's Day is a Friday, so the third begins on
  // Monday 4 January.
  EXPECT_NE(r.out.find("FROM 14  DECEMBER  2026--------------->TO  24  DECEMBER  2026\n"
                       "FROM 29  DECEMBER  2026--------------->TO  31  DECEMBER  2026\n"
                       "FROM 04  JANUARY   2027--------------->TO  08  JANUARY   2027\n"),
            std::string::npos)
      << r.out;
  // A bank holiday comes from no line of the dates file, so the listing shows a dash where the
  // line number would be.
  EXPECT_NE(r.out.find("      -  25/12/2026  25/12/2026  closed   England bank holiday      "
                       "\"Christmas Day\"\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("dates.csv: no Christmas break over 25/12/2026"), std::string::npos)
      << r.out;
  const Bytes file = dir.read("T.926");
  EXPECT_EQ(day_value(file, 12, 13), 0);  // before it
  EXPECT_EQ(day_value(file, 12, 25), 0);  // Christmas Day
  EXPECT_EQ(day_value(file, 12, 31), 1);  // a Thursday
  EXPECT_EQ(day_value(file, 1, 1), 0);    // New Year's Day
  EXPECT_EQ(day_value(file, 1, 2), 0);    // a Saturday
  EXPECT_EQ(day_value(file, 1, 8), 1);
  EXPECT_EQ(day_value(file, 1, 11), 0);  // after it
  // In Scotland only the closures the page names are shut.
  const Result scottish = terms(dir, args({"dates.csv", "-o", "T", "--start", "01:09:26",
                                           "--nation", "scotland", "--force"}));
  EXPECT_EQ(scottish.status, 1) << scottish.err;
  // The dates name no closure, so Christmas Day keeps the table of an ordinary Friday here, where
  // the England run had 0.
  EXPECT_EQ(day_value(dir.read("T.926"), 12, 25), 1);
}

TEST(TermsCommand, OverlappingPeriodsAreJoined) {
  TempDir dir;
  // The second period starts inside the first and ends after it, and the third lies wholly inside
  // the first. Joined they make one row, 3 September to 30 October, whatever their order in the
  // file.
  prepare(dir, "03/09/2026,23/10/2026\n19/10/2026,30/10/2026\n03/09/2026,10/09/2026\n");
  const Result r = terms(dir, args({"dates.csv", "-o", "T", "--dry-run"}));
  EXPECT_EQ(r.status, 1) << r.err;  // part of a year
  EXPECT_NE(r.out.find("T.926: the year from 01:09:26, BST 28:03:27, GMT 25:10:26, week profile "
                       "1,1,1,1,1,0,0\n"
                       "FROM 03  SEPTEMBER 2026--------------->TO  30  OCTOBER   2026\n"
                       "T.926: not written (--dry-run)\n"),
            std::string::npos)
      << r.out;
  EXPECT_FALSE(dir.exists("T.926"));
}

TEST(TermsCommand, APeriodOutsideTheYearIsRefusedWithItsLine) {
  struct Case {
    const char* name;
    std::string dates;
    std::vector<std::string> more;
    std::string error;
  };
  const Case cases[] = {
      {"after the year",
       "From,To\n03/09/2026,23/10/2026\n01/09/2027,03/09/2027\n",
       {},
       "dates.csv: the file holds the school years 2026-27, 2027-28: pick one with --year 2027 "
       "(or --start 01:09:27)"},
      {"a year the file has not",
       "From,To\n03/09/2026,23/10/2026\n01/09/2027,03/09/2027\n",
       {"--year", "2028"},
       "dates.csv: no term in the school year 2028-29 (01/09/2028 on)"},
      {"across its end",
       "03/09/2026,23/10/2026\n19/07/2027,02/09/2027\n",
       {},
       "dates.csv: line 2: 19/07/2027 to 02/09/2027 lies outside the schedule's year, "
       "01/09/2026 to 31/08/2027"},
      {"before a start given",
       "03/09/2026,23/10/2026\n",
       {"--start", "07:09:26"},
       "dates.csv: line 1: 03/09/2026 to 23/10/2026 lies outside the schedule's year, "
       "07/09/2026 to 06/09/2027"},
      {"no such day",
       "03/09/2026,23/10/2026\n\n22/02/2027,31/02/2027\n",
       {},
       "dates.csv: line 3: \"31/02/2027\" is not a date: no such day (write dd/mm/yyyy, "
       "yyyy-mm-dd or \"Thursday 3 September 2026\")"},
      {"only closed days",
       "27/11/2026,,closed\n",
       {},
       "dates.csv: it gives closures alone (holidays, INSET days), no term: give the year's "
       "first and last school days with --from-date dd/mm/yyyy --to-date dd/mm/yyyy"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    prepare(dir, c.dates);
    std::vector<std::string> a = args({"dates.csv", "-o", "T"});
    a.insert(a.end(), c.more.begin(), c.more.end());
    const Result r = terms(dir, a);
    EXPECT_EQ(r.status, 2) << c.name;
    // The whole of standard error is compared, so a second message or a missing newline fails as
    // well.
    EXPECT_EQ(r.err, "lampcom terms: " + c.error + "\n") << c.name;
    EXPECT_TRUE(only_what_was_read(r.out, "dates.csv")) << c.name << "\n" << r.out;
    // The directory holds just the two files put there: a refusal leaves no schedule and no
    // half-written file.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"SCHOOL.TBL", "dates.csv"})) << c.name;
  }
  // The closures it did read are shown above the refusal.
  TempDir dir;
  prepare(dir, "27/11/2026,,closed\n");
  const Result r = terms(dir, args({"dates.csv", "-o", "T"}));
  // The row gives no end date, and the listing shows the first date as the end too: a closure of
  // one day.
  EXPECT_NE(r.out.find("\n      1  27/11/2026  27/11/2026  closed   closed"), std::string::npos)
      << r.out;
}

TEST(TermsCommand, TheStartDateGivesTheName) {
  struct Case {
    const char* name;
    std::string dates;
    std::vector<std::string> more;
    std::string made;  // empty: refused with `error`
    std::string error = {};
  };
  // The extension is made from the month and two-digit year of the start: 01:09:27 gives 927, and
  // October is written A, so 2027-10-01 gives A27. The name is put in capitals. An extension typed
  // by the user must agree with the start; a different one is refused with the right name in the
  // message, not silently corrected.
  const Case cases[] = {
      {"a first period in August begins its school year",
       "20/08/2027,27/08/2027\n",
       {"-o", "x"},
       "X.827"},
      {"the first period on 1 September", "01/09/2027,03/09/2027\n", {"-o", "x"}, "X.927"},
      {"a start given",
       "06/01/2027,08/01/2027\n",
       {"-o", "Year", "--start", "04:01:27"},
       "YEAR.127"},
      {"a start in the table's form",
       "04/10/2027,08/10/2027\n",
       {"-o", "Y", "--start", "2027-10-01"},
       "Y.A27"},
      {"the right extension", "03/09/2026,23/10/2026\n", {"-o", "terms.926"}, "TERMS.926"},
      {"the wrong extension",
       "03/09/2026,23/10/2026\n",
       {"-o", "TERMS.826"},
       "",
       "-o TERMS.826: the schedule starts 01:09:26, so the file is named TERMS.926"},
      {"a partial file's extension",
       "03/09/2026,23/10/2026\n",
       {"-o", "TERMS.TBL"},
       "",
       "-o TERMS.TBL: the schedule starts 01:09:26, so the file is named TERMS.926"},
      {"another directory",
       "03/09/2026,23/10/2026\n",
       {"-o", "../TERMS"},
       "",
       "-o ../TERMS: the file is made in the current directory; give a name only"},
      {"too long",
       "03/09/2026,23/10/2026\n",
       {"-o", "TERMDATES"},
       "",
       "-o TERMDATES: a name of 1 to 8 letters and digits, as abcdefgh.926"},
      {"odd characters",
       "03/09/2026,23/10/2026\n",
       {"-o", "A*B"},
       "",
       "-o A*B: a name of 1 to 8 letters and digits, as abcdefgh.926"},
      {"a start too late",
       "03/09/2048,23/10/2048\n",
       {"-o", "T", "--start", "01:01:49"},
       "",
       "dates.csv: a schedule starting 01/01/2049 would end beyond 2049, the last year the "
       "program holds"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    prepare(dir, c.dates);
    std::vector<std::string> a = args({"dates.csv"});
    a.insert(a.end(), c.more.begin(), c.more.end());
    const Result r = terms(dir, a);
    // An empty made marks a case that must be refused.
    if (c.made.empty()) {
      EXPECT_EQ(r.status, 2) << c.name;
      EXPECT_EQ(r.err, "lampcom terms: " + c.error + "\n") << c.name;
      // The two files are the tables and the dates written by prepare; a schedule made would be
      // the third, as in the other branch.
      EXPECT_EQ(dir.names().size(), 2u) << c.name;
    } else {
      // Made; a few days are part of a year, which the judge says.
      EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
      EXPECT_TRUE(dir.exists(c.made)) << c.name;
      EXPECT_EQ(dir.names().size(), 3u) << c.name;
    }
  }
}

TEST(TermsCommand, AnExistingFileIsReplacedOnlyWithForce) {
  TempDir dir;
  prepare(dir, "03/09/2026,23/10/2026\n");
  // Three bytes are enough to tell the old file from a schedule of 583 bytes in the checks that
  // follow.
  dir.write("TERMS.926", std::string("old"));
  Result r = terms(dir, args({"dates.csv", "-o", "TERMS"}));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "lampcom terms: TERMS.926 exists: give --force to replace it\n");
  EXPECT_EQ(dir.read("TERMS.926"), Bytes({'o', 'l', 'd'}));
  // A dry run writes nothing, so it needs no --force.
  r = terms(dir, args({"dates.csv", "-o", "TERMS", "--dry-run"}));
  EXPECT_EQ(r.status, 1) << r.err;  // made, with the judge's finding of part of a year
  // Still three bytes: the dry run went through beside the existing file and left it alone.
  EXPECT_EQ(dir.read("TERMS.926").size(), 3u);
  r = terms(dir, args({"dates.csv", "-o", "TERMS", "--force"}));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(dir.read("TERMS.926").size(), kControlDataFileSize);
  // The atomic save leaves no file beside it.
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"SCHOOL.TBL", "TERMS.926", "dates.csv"}));
}

TEST(TermsCommand, TheWeekProfileAndTheTablesOfAControlDataFile) {
  TempDir dir;
  // Monday to Sunday, so each of the seven entries of the profile is seen on a day of its own, and
  // the weekend is part of the period.
  prepare(dir, "07/09/2026,13/09/2026\n");
  // A template whose records carry bytes beyond the cycles the editor shows:
  // they are taken as they are.
  Bytes old(kControlDataFileSize, 0);
  // The pattern fills the table area, bytes 390 to 581, and one byte in it is set apart from the
  // pattern. If the records were decoded and written again, bytes with no meaning to the editor
  // could be lost, and the comparison below would show it.
  for (std::size_t i = 390; i < 582; ++i) old[i] = static_cast<unsigned char>(i % 7);
  old[390 + 40] = 0x77;
  old.back() = 0x1A;
  dir.write("OLD.925", old);
  // The second argument replaces the default, so --from stands alone; giving --tables as well
  // would be a usage error.
  const Result r = terms(
      dir, args({"dates.csv", "-o", "T", "--profile", "1,1,2,1,3,4,0"}, {"--from", "OLD.925"}));
  // Tables on the Saturday: the checks say so, and the file is made.
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find("T.926: Sat 12 Sep 2026: table 4 runs on a Saturday"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nT.926: the year from 01:09:26, BST 28:03:27, GMT 25:10:26, week "
                       "profile 1,1,2,1,3,4,0\n"),
            std::string::npos)
      << r.out;
  const Bytes file = dir.read("T.926");
  // The comparison runs to the end of the file, so it covers the closing 0x1A as well as the
  // tables.
  EXPECT_EQ(Bytes(file.begin() + 390, file.end()), Bytes(old.begin() + 390, old.end()));
  const int expected[] = {1, 1, 2, 1, 3, 4, 0};  // Monday 7 to Sunday 13 September
  // The first expected value belongs to Monday the 7th, hence d - 7 as the index.
  for (int d = 7; d <= 13; ++d) EXPECT_EQ(day_value(file, 9, d), expected[d - 7]) << d;
}

// A command line that does not say what to make is a usage error, which
// points to --help; any other refusal is one line. Both are status 2.
TEST(TermsCommand, RefusalsAreOneLineUsageErrorsPointToHelpStatusTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;
    bool usage = false;
  };
  // The arguments are complete here and are not passed through args(), since several cases are
  // about a tables option that is absent or given twice. Where a directory already holds the
  // output name, --force makes no difference: it replaces files, not directories.
  const Case cases[] = {
      {"nothing", {}, "no DATES file given", true},
      {"no -o",
       {"dates.csv", "--tables", "SCHOOL.TBL"},
       "-o NAME is needed: the file to make",
       true},
      {"no tables",
       {"dates.csv", "-o", "T"},
       "the switch tables come from --from FILE or --tables FILE.TBL: give one",
       true},
      {"both tables",
       {"dates.csv", "-o", "T", "--tables", "SCHOOL.TBL", "--from", "X.926"},
       "the switch tables come from --from FILE or --tables FILE.TBL: give one",
       true},
      {"two dates files",
       {"dates.csv", "more.csv", "-o", "T", "--tables", "SCHOOL.TBL"},
       "one DATES file only, not 2",
       true},
      {"unknown option", {"dates.csv", "--verbose"}, "unknown option '--verbose'", true},
      {"no value", {"dates.csv", "--tables", "SCHOOL.TBL", "-o"}, "option -o needs a value", true},
      {"bad profile",
       {"dates.csv", "-o", "T", "--tables", "SCHOOL.TBL", "--profile", "1,1,1,1,5,0,0"},
       "--profile 1,1,1,1,5,0,0: seven tables 0-4, Monday to Sunday, as 1,1,1,1,1,0,0"},
      {"short profile",
       {"dates.csv", "-o", "T", "--tables", "SCHOOL.TBL", "--profile=1,1,1"},
       "--profile 1,1,1: seven tables 0-4, Monday to Sunday, as 1,1,1,1,1,0,0"},
      {"bad start",
       {"dates.csv", "-o", "T", "--tables", "SCHOOL.TBL", "--start", "31:02:27"},
       "--start 31:02:27: \"31/02/2027\" is not a date: no such day (write dd/mm/yyyy, "
       "yyyy-mm-dd or \"Thursday 3 September 2026\")"},
      {"missing tables",
       {"dates.csv", "-o", "T", "--tables", "NONE.TBL"},
       "NONE.TBL: No such file or directory"},
      {"a schedule file as tables",
       {"dates.csv", "-o", "T", "--from", "OLD.SCH"},
       "OLD.SCH: not a control data file (393 bytes; one has 583)"},
      {"missing dates",
       {"none.csv", "-o", "T", "--tables", "SCHOOL.TBL"},
       "none.csv: No such file or directory"},
      {"a directory", {"sub", "-o", "T", "--tables", "SCHOOL.TBL"}, "sub: is a directory"},
      {"output name held by a directory",
       {"dates.csv", "-o", "D", "--tables", "SCHOOL.TBL"},
       "D.926 is a directory: nothing made"},
      {"output name held by a directory, forced",
       {"dates.csv", "-o", "D.926", "--tables", "SCHOOL.TBL", "--force"},
       "D.926 is a directory: nothing made"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    prepare(dir, "03/09/2026,23/10/2026\n");
    // This is the 393-byte file of the case that offers a schedule file as a source of tables; the
    // refusal names both sizes.
    dir.write("OLD.SCH", Bytes(kPartialScheduleFileSize, 0));
    std::filesystem::create_directory(dir.file("sub"));
    std::filesystem::create_directory(dir.file("D.926"));
    const Result r = terms(dir, c.args);
    EXPECT_EQ(r.status, 2) << c.name;
    // Told apart by the flag: a usage error has the hint as a second line, and other refusals must
    // not have it.
    const std::string help_hint =
        c.usage ? "Try 'lampcom terms --help' for more information.\n" : "";
    EXPECT_EQ(r.err, "lampcom terms: " + c.error + "\n" + help_hint) << c.name;
    // The five are the tables, the dates, OLD.SCH and the two directories, so nothing was added.
    EXPECT_EQ(dir.names().size(), 5u) << c.name;
    // These refusals come with empty standard output, without even the listing of how the lines
    // were read.
    EXPECT_EQ(r.out, "") << c.name;
  }
  TempDir dir;
  // The directory is empty, so help has to be answered before any file is looked for.
  const Result help = terms(dir, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: lampcom terms DATES -o NAME")) << help.out;
  EXPECT_NE(usage_text().find("terms"), std::string::npos);
}

TEST(TermsCommand, InputThatIsNoTermDatesIsOneLineAndStatusTwo) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // The first row is a valid period, so the file is refused for its size and not for its contents:
  // 20 MB is above the limit of 16777216 bytes.
  const std::string big = "03/09/2026,23/10/2026\n" + std::string(20 * 1024 * 1024, '#');
  // The binary text is given its length, 10, because it holds zero bytes at which a plain C string
  // would end. Its literal is split after \x7F, since the E that follows is a hex digit and would
  // be taken into the escape. The bytes 0x7F, E, L, F take offsets 0 to 3, so the one reported,
  // 0x02, is at 4.
  const Case cases[] = {
      {"empty", "", "the file is empty"},
      {"binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\0\0\0",
                   10),
       "not a text file (byte 0x02 at offset 4)"},
      {"20 MB", big, "more than 16777216 bytes"},
      {"a line of 100,000 characters", "From,To\n" + std::string(100000, ','),
       "line 2: longer than 4096 characters: not term dates"},
      // Its dates are found, but nothing says what they are.
      {"JSON", "{\"terms\": [[\"2026-09-03\", \"2026-10-23\"]]}\n",
       "no event or row names a term (\"Autumn term\", \"Autumn 1\", \"Tymor yr Hydref\"), a "
       "start and end of term, or a holiday: see lampcom terms --help for the words"},
      {"a letter", "Dear parents,\nthe school opens on Thursday.\n",
       "line 1: \"Dear parents\" and the rows after it hold no date: a term table has a row for "
       "each period, FROM,TO (and its name or \"closed\" in a column of its own), dates as "
       "dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 September 2026\", or an iCalendar file"},
      {"a broken calendar", "BEGIN:VCALENDAR\r\nthis is not\r\n",
       "not an iCalendar file that libical can read: it begins BEGIN:VCALENDAR and ends "
       "END:VCALENDAR"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    prepare(dir, c.text);
    const Result r = terms(dir, args({"dates.csv", "-o", "T"}));
    EXPECT_EQ(r.status, 2) << c.name;
    EXPECT_EQ(r.err, "lampcom terms: dates.csv: " + c.error + "\n") << c.name;
    // Some of these are refused before any line is read and others after, so the output may be
    // empty or hold the listing, but nothing more.
    EXPECT_TRUE(only_what_was_read(r.out, "dates.csv")) << c.name << "\n" << r.out;
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"SCHOOL.TBL", "dates.csv"})) << c.name;
  }
}

// The program itself, in the directory `make run` fills.
TEST(TermsCommand, TheProgramRunsItBeforeTouchingTheTerminal) {
  TempDir dir;
  dir.write("SCHOOL.TBL", switch_table_file());
  dir.write("TERMS2627.csv", sample("TERMS2627.csv"));
  // The shell changes to the directory before starting the program, so the names in the command
  // and the two redirected outputs are all found there. Standard input is /dev/null, so a program
  // that waited for keys would get end of file and not hang the test. The path is in single
  // quotes, which keeps spaces in it together.
  const std::string command = "cd '" + dir.path().string() +
                              "' && '" LAMPCOM_BINARY
                              "' terms TERMS2627.csv --tables SCHOOL.TBL -o TERMS"
                              " >out.txt 2>err.txt </dev/null";
  const int status = std::system(command.c_str());
  // system() returns a wait status, not the exit code; WEXITSTATUS has a meaning only when the
  // process ended by exiting, so this is asserted first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const Bytes out = dir.read("out.txt");
  EXPECT_TRUE(std::string(out.begin(), out.end()).ends_with("TERMS.926: written, 583 bytes\n"));
  EXPECT_TRUE(dir.read("err.txt").empty());
  EXPECT_EQ(dir.read("TERMS.926").size(), kControlDataFileSize);

  // The same command once more: the first run left TERMS.926, which is now in the way. The
  // redirections empty both output files first, so err.txt holds the second run's message alone.
  const std::string refused = "cd '" + dir.path().string() +
                              "' && '" LAMPCOM_BINARY
                              "' terms TERMS2627.csv --tables SCHOOL.TBL -o TERMS"
                              " >out.txt 2>err.txt </dev/null";
  const int again = std::system(refused.c_str());
  ASSERT_TRUE(WIFEXITED(again));
  EXPECT_EQ(WEXITSTATUS(again), 2);
  const Bytes err = dir.read("err.txt");
  EXPECT_EQ(std::string(err.begin(), err.end()),
            "lampcom terms: TERMS.926 exists: give --force to replace it\n");
}

// A saved page carries its scripts and styles: megabytes around the few
// kilobytes of dates. It is read as the page without them.
TEST(TermsCommand, ASavedPageOfMegabytesIsReadAsItsDates) {
  std::ifstream in(std::string(LAMPCOM_SOURCE_DIR) + "/tests/terms/pages/saved-2026-27.html",
                   std::ios::binary);
  const std::string page{std::istreambuf_iterator<char>(in), {}};
  // The script goes in just before the end of the head. The position is asserted because find
  // gives npos when the tag is absent, and the page would then be cut in the wrong place.
  const std::size_t head = page.find("</head>");
  ASSERT_NE(head, std::string::npos);
  std::string script = "<script>\n";
  // The script stops just past 5 MB, which keeps the page under the 16777216-byte limit, so its
  // size alone is no reason to refuse it.
  while (script.size() < 5 * 1024 * 1024)
    script += "var shown = \"" + std::string(200, 'x') + "\";\n";
  script += "</script>\n";
  TempDir small, large;
  // Two directories, so that both runs can use the same file names and the same arguments, and
  // neither finds the other's output.
  for (const TempDir* dir : {&small, &large}) dir->write("SCHOOL.TBL", switch_table_file());
  small.write("page.html", page);
  large.write("page.html", page.substr(0, head) + script + page.substr(head));
  const std::vector<std::string> a = args({"page.html", "-o", "PAGE", "--year", "2026"});
  const Result alone = terms(small, a);
  const Result within = terms(large, a);
  // Status 0 or 1 means a file was made. Without this, two runs refused alike would agree on their
  // status and there would be no PAGE.926 to compare.
  ASSERT_LT(alone.status, 2) << alone.err;
  EXPECT_EQ(within.status, alone.status) << within.err;
  // The added script must change nothing, down to the last byte of the schedule.
  EXPECT_EQ(large.read("PAGE.926"), small.read("PAGE.926"));
}

}  // namespace
}  // namespace lampcom
