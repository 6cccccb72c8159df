// lampcom units on registers made to order: the list with its flags and
// drift, the records, the assignment, the export and the merge.
#include "commands/units_command.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "commands/sites_command.h"
#include "register/fallback_file.h"
#include "register/record_json.h"
#include "register/site_table.h"
#include "register/unit_register.h"
#include "register/unit_summary.h"
#include "tests/register/register_fixture.h"

namespace lampcom::testing {
namespace {

using reg::UnitRegister;

// Carries the exit status and both captured streams of one command run, so a test can check what
// went to standard output apart from what went to standard error.
struct Outcome {
  int status;
  std::string out, err;
};

// db_ is only a path at first: no register exists until add(), a kCreate open or a command makes
// one, and NoRegisterOrAForeignOneIsStatus2 relies on that. The helpers and data are public
// because the lambdas in the FlagCase table call them from outside the class.
class UnitsCommand : public ::testing::Test {
 public:
  // Runs the command in this process with --register and db_ put in front of the arguments. The
  // views point into the strings of args, so they are built after the insert, which may move those
  // strings, and args must outlive the call.
  Outcome units(std::vector<std::string> args) {
    args.insert(args.begin(), {"--register", db_});
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = units_command(views, out, err);
    return {status, out.str(), err.str()};
  }
  // Same steps as units(), for the sites command. Both read db_ at the time of the call, which is
  // what lets SitesMerge::on() point them at another register.
  Outcome sites(std::vector<std::string> args) {
    args.insert(args.begin(), {"--register", db_});
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = sites_command(views, out, err);
    return {status, out.str(), err.str()};
  }
  // The register object lives just for this call, so it is gone before the command under test
  // opens the same file.
  void add(const LinkRecord& r) {
    UnitRegister reg(db_, UnitRegister::Open::kCreate);
    reg.add(r);
  }
  // A send and check that agreed (or not), with the plan's bytes.
  LinkRecord sent(int unit, const std::string& when, const std::vector<std::uint8_t>& plan,
                  bool agreed = true) {
    // The proof holds the plan's bytes even when agreed is false; the disagreement lies in the
    // flag and in the checksums, 1000 against 999. These two are made-up values, not sums of the
    // plan, so a test that needs the plan's real sum calls reg::data_checksum.
    auto r = make_record("send and check", unit, when);
    r.data = plan;
    r.proof = plan;
    r.pc_checksum = 1000;
    r.unit_checksum = agreed ? 1000 : 999;
    r.agreed = agreed;
    return r;
  }
  // The error is in seconds and signed: 3 is listed as "+3 s", and -45 raises the flag "clock 45 s
  // off".
  LinkRecord clock_read(int unit, const std::string& when, long error) {
    auto r = make_record("clock read", unit, when);
    r.unit_number_read = true;
    r.clock_error = error;
    return r;
  }

  // Must stay declared before db_: members are initialised in the order of declaration, and db_'s
  // initialiser calls dir_.file().
  TempDir dir_;
  std::string db_ = dir_.file("LAMPCOM.DB").string();
  // The last argument of plan_bytes varies the bytes and not the dates. Tests use 5 here and 6, 7
  // or 9 elsewhere when they need another plan for the same year.
  std::vector<std::uint8_t> plan_ = plan_bytes(1, 9, 26, 5);  // 1 Sep 2026 to 31 Aug 2027
};

// One row joins two records: the clock error comes from the read at 10:29, the plan held from the
// send at 10:30. The --today option pins the day, so flags that depend on a date come out the same
// whenever the test runs.
TEST_F(UnitsCommand, AUnitWithAnAgreedSendIsListedUnflagged) {
  add(clock_read(1234, "2026-12-22 10:29:00", 3));
  add(sent(1234, "2026-12-22 10:30:00", plan_));
  const Outcome r = units({"--today", "2026-12-23"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole output is compared, so the column widths, the empty S/DAY and FLAGS cells and the
  // singular "1 unit" are all pinned here.
  EXPECT_EQ(r.out,
            "UNIT  SITE     PLAN         LAST SEEN  HOLDS            CLOCK  S/DAY FLAGS\n"
            "1234           none         2026-12-22 KEEP.189 #" +
                std::to_string(reg::data_checksum(plan_)) +
                "  +3 s\n"
                "1 unit, 0 flagged\n");
}

// Each flag from the records that raise it; any flag makes the status 1.
struct FlagCase {
  // Becomes the suffix of the test's name through the lambda at the end of the suite, so it must
  // be unique and made of letters and digits alone.
  const char* name;
  // The table is built before any fixture exists, so a case carries a function that fills the
  // register later, when the test body hands it the fixture.
  std::function<void(UnitsCommand&)> arrange;
  const char* today;
  // Looked for as a substring of the --wide list. The plain list breaks long flags over several
  // lines, where this text would not be found in one piece.
  const char* flag;
};

// UnitsCommand already brings in ::testing::Test, so only the parameter interface is added;
// deriving from TestWithParam as well would give two Test bases.
class UnitsFlags : public UnitsCommand, public ::testing::WithParamInterface<FlagCase> {};

// The search asks that the expected flag is there, not that it stands alone, so a case may raise a
// second flag without failing.
TEST_P(UnitsFlags, AreShownAndTheStatusIs1) {
  GetParam().arrange(*this);
  const Outcome r = units({"--today", GetParam().today, "--wide"});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  EXPECT_NE(r.out.find(GetParam().flag), std::string::npos) << r.out;
}

// The days are chosen against plan_, which ends on 31 Aug 2027: from 21 August that is 10 days,
// from 30 August 1 day, which also checks the singular. NotSeen has a clock error of 0, so the
// clock cannot be what makes its status 1; its last contact is 478 days before --today.
INSTANTIATE_TEST_SUITE_P(
    Flags, UnitsFlags,
    ::testing::Values(
        FlagCase{
            "CheckDisagreed",
            [](UnitsCommand& t) { t.add(t.sent(1234, "2026-12-22 10:30:00", t.plan_, false)); },
            "2026-12-23", "check disagreed"},
        FlagCase{"AnotherPlan",
                 [](UnitsCommand& t) {
                   // The unit is sent plan_ and then assigned a plan that differs from it in
                   // plan_bytes' last argument alone. The dates agree, so the flag has to come
                   // from the bytes.
                   t.add(t.sent(1234, "2026-12-22 10:30:00", t.plan_));
                   UnitRegister reg(t.db_, UnitRegister::Open::kCreate);
                   reg.assign(1234, plan_bytes(1, 9, 26, 6), "NEW.926", std::nullopt, 1);
                 },
                 "2026-12-23", "holds another plan than assigned"},
        FlagCase{"PlanEnds",
                 [](UnitsCommand& t) { t.add(t.sent(1234, "2026-12-22 10:30:00", t.plan_)); },
                 "2027-08-21", "plan ends in 10 days"},
        FlagCase{"PlanEndsTomorrow",
                 [](UnitsCommand& t) { t.add(t.sent(1234, "2026-12-22 10:30:00", t.plan_)); },
                 "2027-08-30", "plan ends in 1 day"},
        FlagCase{"ClockOff",
                 [](UnitsCommand& t) { t.add(t.clock_read(1234, "2026-12-22 10:30:00", -45)); },
                 "2026-12-23", "clock 45 s off"},
        FlagCase{"NotSeen",
                 [](UnitsCommand& t) { t.add(t.clock_read(1234, "2025-09-01 10:30:00", 0)); },
                 "2026-12-23", "not seen since 2025-09-01"}),
    [](const auto& info) { return std::string(info.param.name); });

// The slope is 5 s on 11 October to 10 s on 21 October: 5 s over 10 days, +0.50 a day. Counting
// the reset as 0 s on 1 October gives the same line, 10 s over 20 days. The 40 s read of September
// must stay out, as it would turn the slope negative.
TEST_F(UnitsCommand, TheDriftIsFittedOverTheClockReadsSinceTheLastReset) {
  add(clock_read(1234, "2026-09-01 10:00:00", 40));
  auto reset = make_record("clock reset", 1234, "2026-10-01 10:00:00");
  add(reset);
  add(clock_read(1234, "2026-10-11 10:00:00", 5));
  add(clock_read(1234, "2026-10-21 10:00:00", 10));
  const Outcome r = units({"--today", "2026-10-22"});
  EXPECT_NE(r.out.find("+10 s  +0.50"), std::string::npos) << r.out;
  const Outcome csv = units({"--today", "2026-10-22", "--csv=plain"});
  // Compares the whole header line, so a column that is added, moved or renamed fails here and not
  // in a program that reads the file.
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')),
            "unit,site,last_contact,held_since,held_from,held_file,held_checksum,held_check,"
            "held_doubt,clock_error_s,drift_s_per_day,flags,site_code,plan,plan_checksum");
  // Six empty cells follow the last contact, held_since to held_doubt, because clock reads say
  // nothing of the data a unit holds. The four empty ones at the end are flags, site_code, plan
  // and plan_checksum: an error of 10 s raises no flag.
  EXPECT_NE(csv.out.find("\n1234,,2026-10-21 10:00,,,,,,,+10,+0.50,,,,\n"), std::string::npos)
      << csv.out;
}

// Four records on four days let one set serve three selections: two belong to unit 1234, three
// fall on or after 21 December, and --all takes the four.
TEST_F(UnitsCommand, HistoryAllAndSince) {
  add(clock_read(1234, "2026-12-20 10:00:00", 1));
  add(clock_read(77, "2026-12-21 10:00:00", 2));
  // A record without a unit number: --all shows a dash in its place, and --history of a unit must
  // not pick it up.
  auto psion = make_record("psion send", std::nullopt, "2026-12-22 10:00:00");
  psion.pc_names = {"TEST.191"};
  // The name is padded with spaces to eight characters before the dot. The list prints it as it
  // is, after the PC's name and an equals sign.
  psion.psion_names = {"TEST    .191"};
  psion.pak = "A:";
  add(psion);
  add(sent(1234, "2026-12-23 10:00:00", plan_));
  const Outcome history = units({"--history", "1234"});
  EXPECT_EQ(history.status, 0);
  // A header, a line a record, a summary.
  ASSERT_EQ(std::count(history.out.begin(), history.out.end(), '\n'), 4) << history.out;
  EXPECT_NE(
      history.out.find("\n2026-12-20 10:00 1234  clock read     KEEP.189     done, clock +1 s\n"),
      std::string::npos)
      << history.out;
  EXPECT_NE(history.out.find("\n2 records\n"), std::string::npos) << history.out;
  const Outcome all = units({"--all", "--since", "2026-12-21", "--wide"});
  // Header, three records and summary make 5 lines: --since keeps the record of 21 December itself
  // and drops that of the 20th.
  ASSERT_EQ(std::count(all.out.begin(), all.out.end(), '\n'), 5) << all.out;
  EXPECT_NE(all.out.find(" -    psion send     A: TEST.191=TEST    .191 done"), std::string::npos)
      << all.out;
  // The CSV also has 5 lines, but as a header and four records: it carries no summary line, which
  // a spreadsheet would read as a row.
  const Outcome csv = units({"--all", "--csv=plain"});
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 5)
      << "a header, then a line a record";
  // rfind with position 0 can match at the start alone, so this is a starts-with check:
  // --csv=plain puts no byte-order mark before the header.
  EXPECT_EQ(csv.out.rfind("id,utc_ms,local_time,", 0), 0u);
  EXPECT_EQ(units({"--all", "--csv"}).out.rfind("\xEF\xBB\xBFid,utc_ms,", 0), 0u)
      << "Excel reads UTF-8 only after a byte-order mark";
}

TEST_F(UnitsCommand, AnAssignedPlanMatchesARenamedCopyByItsBytes) {
  add(sent(1234, "2026-12-22 10:30:00", plan_));
  // A file on disk ends in the byte 0x1A, which the bytes in a record do not have. The match below
  // holds only if that byte is left out of both the comparison and the checksum.
  std::vector<std::uint8_t> file = plan_;
  file.push_back(0x1A);
  dir_.write("RENAMED.926", file);
  const Outcome a = units(
      {"--assign", "1234", dir_.file("RENAMED.926").string(), "--site", "St Mary's, Church Road"});
  EXPECT_EQ(a.status, 0) << a.err;
  const Outcome r = units({"--today", "2026-12-23"});
  // Status 0 means no flag: RENAMED.926 and KEEP.189 are different names for the same bytes and
  // count as the same plan.
  EXPECT_EQ(r.status, 0) << r.out;
  // The SITE column is eight characters wide, so the name is cut to seven and an ellipsis. The CSV
  // below gives it in full, quoted because it contains a comma.
  EXPECT_NE(r.out.find("\n1234  St Mary\u2026 RENAMED.926  2026-12-22 KEEP.189"), std::string::npos)
      << r.out;
  const Outcome csv = units({"--today", "2026-12-23", "--csv=plain"});
  EXPECT_NE(csv.out.find("\n1234,\"St Mary's, Church Road\","), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(",,RENAMED.926," + std::to_string(reg::data_checksum(plan_)) + "\n"),
            std::string::npos)
      << csv.out;
  // 100 bytes are too few for a plan, which has 582, so the assignment is refused.
  dir_.write("SHORT.926", std::vector<unsigned char>(100, 1));
  EXPECT_EQ(units({"--assign", "1234", dir_.file("SHORT.926").string()}).status, 2);
}

// The last row leaves its area empty, so the import also has to take a trailing empty cell.
const std::string kSites =
    "site,name,unit,school,nation,terms,tables,area\n"
    "NORTH012,North Road,1001,Brookfield Park,England,north.csv,SCHOOL.TBL,North\n"
    "EAST3,East Lane,1002,Curran Primary,England,east.csv,SCHOOL.TBL,East\n"
    "WEST7,West Street,1003,Ysgol y Garn,Wales,west.csv,SCHOOL.TBL,\n";

// The supervisor's question: which units have not been given this year's
// plan? Each unit's assigned plan (by lampcom year or --assign) is in the
// table, its site by code where the sites know it.
TEST_F(UnitsCommand, TheListShowsEachUnitsAssignedPlanAndItsSiteCode) {
  dir_.write("SITES.csv", kSites);
  Outcome imported = sites({"import", dir_.file("SITES.csv").string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  // The plan for the year from September 2027. The unit is later sent old_plan, from September
  // 2026, so what 1001 holds and what it is assigned differ.
  const auto year_plan = plan_bytes(1, 9, 27, 1);
  {
    // The block ends the life of this register object before units() opens the same file.
    UnitRegister reg(db_, UnitRegister::Open::kCreate);
    reg::SiteTable(reg).keep_plans(
        {{"NORTH012", 1001, year_plan, {"NORTH012.927", "digest", "2027-28", 5}}});
  }
  const auto old_plan = plan_bytes(1, 9, 26, 2);
  std::vector<std::uint8_t> file = old_plan;
  file.push_back(0x1A);
  dir_.write("OLD.926", file);
  // Unit 77 is in no row of kSites. It is known by --assign alone, so it is listed with its name
  // and with an empty site code in the CSV.
  ASSERT_EQ(
      units({"--assign", "77", dir_.file("OLD.926").string(), "--site", "Depot bench"}).status, 0);
  add(sent(1001, "2027-07-20 10:30:00", old_plan));
  const std::string year_sum = std::to_string(reg::data_checksum(year_plan));
  const std::string old_sum = std::to_string(reg::data_checksum(old_plan));

  // The four units cover the cases of the list: assigned but never seen, seen with another plan
  // than assigned, and twice known from the sites list alone with neither plan nor contact.
  const Outcome list = units({"--today", "2027-07-21"});
  EXPECT_EQ(list.status, 1) << "1001 holds another plan than assigned";
  for (const std::string& row :
       std::vector<std::string>{"\n77    Depot b\u2026 OLD.926      never      nothing known\n",
                                "\n1001  NORTH012 NORTH012.927 2027-07-20 KEEP.189 #" + old_sum,
                                "\n1002  EAST3    none         never      nothing known\n",
                                "\n1003  WEST7    none         never      nothing known\n"})
    EXPECT_NE(list.out.find(row), std::string::npos) << row << "\n" << list.out;
  // Measures the longest line in characters: bytes of the form 10xxxxxx continue a UTF-8 character
  // and are not counted. The ellipsis, E2 80 A6, is three bytes and counts as one.
  std::size_t widest = 0, from = 0;
  for (std::size_t end; (end = list.out.find('\n', from)) != std::string::npos; from = end + 1) {
    const std::string line = list.out.substr(from, end - from);
    std::size_t chars = 0;
    for (unsigned char c : line) chars += (c & 0xC0) != 0x80;
    widest = std::max(widest, chars);
  }
  // A limit of 79 and not 80 leaves the last column of an eighty-column screen free.
  EXPECT_LE(widest, 79u) << list.out;

  // With --wide the code and the name stand together, and the assigned plan gains its checksum,
  // details the narrow list has no room for.
  const Outcome wide = units({"--today", "2027-07-21", "--wide"});
  for (const std::string& cell :
       std::vector<std::string>{"NORTH012 North Road", "NORTH012.927 #" + year_sum, "Depot bench",
                                "OLD.926 #" + old_sum, "2027-07-20 10:30"})
    EXPECT_NE(wide.out.find(cell), std::string::npos) << cell << "\n" << wide.out;

  const Outcome csv = units({"--today", "2027-07-21", "--csv=plain"});
  // The tails end in a newline, so they pin the last columns of a row: 1002 has a site code but an
  // empty plan and checksum, 77 a plan but no code.
  for (const std::string& tail :
       std::vector<std::string>{",NORTH012,NORTH012.927," + year_sum + "\n", ",EAST3,,\n",
                                ",,OLD.926," + old_sum + "\n"})
    EXPECT_NE(csv.out.find(tail), std::string::npos) << tail << "\n" << csv.out;
  EXPECT_NE(csv.out.find("\n1002,East Lane,"), std::string::npos) << "the name stays in its column";

  // A retired site's unit is no longer of a site in service.
  ASSERT_EQ(sites({"--retire", "1002"}).status, 0);
  // With the site retired, the code EAST3 gives way to the unit's name, cut to eight characters.
  // The unit itself stays in the list.
  EXPECT_NE(units({"--today", "2027-07-21"}).out.find("\n1002  East La\u2026 none"),
            std::string::npos)
      << units({"--today", "2027-07-21"}).out;
}

TEST_F(UnitsCommand, ExportWritesTheDataAUnitWasGivenOnOrBeforeThatDay) {
  // The two sends carry different plans, so the exported bytes show which record was chosen.
  const auto older = plan_bytes(1, 9, 25, 9);
  add(sent(1234, "2025-09-02 10:00:00", older));
  add(sent(1234, "2026-09-02 10:00:00", plan_, /*agreed=*/false));
  const std::string out = dir_.file("UNIT.926").string();
  // The send of 2026 was never acknowledged: the last acknowledged is 2025's.
  Outcome r = units({"--export", "1234", "--at", "2026-12-01", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  // The export puts the end-of-file byte 0x1A after the record's bytes, so the file compared is
  // one byte longer than the plan.
  auto expected = older;
  expected.push_back(0x1A);
  EXPECT_EQ(file_bytes(out), expected);
  EXPECT_EQ(units({"--export", "1234", "--at", "2026-12-01", "-o", out}).status, 2)
      << "an existing file stays without --force";
  EXPECT_EQ(units({"--export", "1234", "--at", "2025-01-01", "-o", out, "--force"}).status, 2)
      << "nothing given by then";
  // The refused run had --force, so this shows that the old file is not emptied before there is
  // data to put in its place.
  EXPECT_EQ(file_bytes(out), expected);
}

// The two records merged have the same time and the same clock error. Telling records apart by
// time alone would add one and not two.
TEST_F(UnitsCommand, AMergeTwiceAddsOnce) {
  add(clock_read(1234, "2026-12-20 10:00:00", 1));
  const std::string other = dir_.file("OTHER.DB").string();
  {
    UnitRegister reg(other, UnitRegister::Open::kCreate);
    reg.add(clock_read(77, "2026-12-21 10:00:00", 2));
    reg.add(clock_read(78, "2026-12-21 10:00:00", 2));
  }
  EXPECT_EQ(units({"--merge", other}).out, other + ": 2 records added\n");
  EXPECT_EQ(units({"--merge", other}).out, other + ": 0 records added\n");
  EXPECT_EQ(units({"--all"}).out.size() > 0, true);
  // Named like a register but holding plain text: the refusal must come from the contents and not
  // from the file's name.
  dir_.write("NOTES.DB", std::string("not a register"));
  const Outcome bad = units({"--merge", dir_.file("NOTES.DB").string()});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("not a LAMPCOM register"), std::string::npos) << bad.err;
}

// Two laptops' registers, each made by an import of its own list: a site
// one lacks comes over, one both hold alike stays one, and one they hold
// differently is kept as it is on each, the difference said on a line.
class SitesMerge : public UnitsCommand {
 public:
  // Writes the list as a CSV and imports it into a register of the same name in the test's folder,
  // which the import creates. The check inside is an EXPECT because an ASSERT cannot be used in a
  // function that returns a value.
  std::string made_from(const std::string& list, const std::string& name) {
    dir_.write(name + ".csv", list);
    const std::string path = dir_.file(name + ".DB").string();
    const Outcome r = on(path, {"import", dir_.file(name + ".csv").string()}, true);
    EXPECT_EQ(r.status, 0) << r.err;
    return path;
  }
  // units() and sites() take the register from db_, so it is swapped for the call and put back
  // after it. The parameter sites_command hides the free function of that name in here; the
  // command is reached through sites().
  Outcome on(const std::string& path, std::vector<std::string> args, bool sites_command = false) {
    const std::string kept = db_;
    db_ = path;
    Outcome r = sites_command ? sites(std::move(args)) : units(std::move(args));
    db_ = kept;
    return r;
  }
  // The true asks for retired sites too, as the "OLD1 retired" row below shows. The sites come
  // sorted by code, and tests that use an index depend on that order.
  std::vector<reg::Site> sites_of(const std::string& path) {
    UnitRegister reg(path, UnitRegister::Open::kReadOnly);
    return reg::SiteTable(reg).sites(true);
  }
  // Returns the matching lines in their order and without the newline, so a test can compare the
  // lines about sites whole and ignore the rest of the output.
  static std::vector<std::string> lines_from(const std::string& text, const std::string& start) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with(start)) out.push_back(line);
    return out;
  }
};

// Against kListB this covers the three cases of a merge: NORTH012 is in this list alone, EAST3 is
// alike in both, and CHURCH1 is in both with another name and area.
const std::string kListA =
    "site,name,unit,school,nation,terms,tables,area\n"
    "NORTH012,North Road,1001,Brookfield Park,England,north.csv,SCHOOL.TBL,North\n"
    "EAST3,East Lane,1002,Curran Primary,England,east.csv,SCHOOL.TBL,East\n"
    "CHURCH1,Church Road,1004,St Mary's,England,church.csv,SCHOOL.TBL,North\n";
// CHURCH1 keeps unit 1004 in both lists, so its difference is one of details and not a clash over
// a unit.
const std::string kListB =
    "site,name,unit,school,nation,terms,tables,area\n"
    "EAST3,East Lane,1002,Curran Primary,England,east.csv,SCHOOL.TBL,East\n"
    "WEST7,West Street,1003,Ysgol y Garn,Wales,west.csv,SCHOOL.TBL,West\n"
    "CHURCH1,Church Lane,1004,St Mary's,England,church.csv,SCHOOL.TBL,South\n";

TEST_F(SitesMerge, BothOrdersGiveTheSameSitesAndNeitherOverwritesTheOther) {
  // Four registers, because a merge changes the one it goes into: a and b stay as sources while ab
  // and ba, made from the same lists, take the merges. Both directions thus start from unmerged
  // sites.
  const std::string a = made_from(kListA, "A"), b = made_from(kListB, "B");
  const std::string ab = made_from(kListA, "AB"), ba = made_from(kListB, "BA");
  // B's names of its units are the newer: they are still not taken for a
  // unit of a site here.
  query(b, "UPDATE units SET site_utc_ms = site_utc_ms + 86400000");
  {
    // Gives WEST7 a plan in b, so the merge has something to bring over besides the row of the
    // site. The checks on the CSV and on last_plan below rest on it.
    UnitRegister reg(b, UnitRegister::Open::kCreate);
    reg::SiteTable(reg).keep_plans(
        {{"WEST7", 1003, plan_bytes(1, 9, 27, 3), {"WEST7.927", "digest", "2027-28", 5}}});
  }
  const Outcome into_a = on(ab, {"--merge", b});
  const Outcome into_b = on(ba, {"--merge", a});
  EXPECT_EQ(into_a.status, 1) << "a site that differs is a finding";
  EXPECT_EQ(into_b.status, 1);
  // No records are added because importing a list makes sites and no records. The use of at(0)
  // turns a missing line into a failed test where an index would read past the end.
  EXPECT_EQ(lines_from(into_a.out, b).at(0), b + ": 0 records added, 1 site added");
  EXPECT_EQ(lines_from(into_b.out, a).at(0), a + ": 0 records added, 1 site added");
  // Names only the fields that differ. School, nation, terms and tables are the same in both lists
  // and must not appear.
  EXPECT_EQ(lines_from(into_a.out, "site "),
            std::vector<std::string>{"site CHURCH1 kept as it is here; " + b +
                                     " has name \"Church Lane\" (here \"Church Road\"), area "
                                     "\"South\" (here \"North\")"});
  EXPECT_EQ(lines_from(into_b.out, "site "),
            std::vector<std::string>{"site CHURCH1 kept as it is here; " + a +
                                     " has name \"Church Road\" (here \"Church Lane\"), area "
                                     "\"North\" (here \"South\")"});

  // Both lists are sorted by code, CHURCH1, EAST3, NORTH012, WEST7, so the same index means the
  // same site. The ASSERTs on the sizes keep the loop from reading past the shorter one.
  const auto from_a = sites_of(ab), from_b = sites_of(ba);
  ASSERT_EQ(from_a.size(), 4u);
  ASSERT_EQ(from_b.size(), 4u);
  for (std::size_t i = 0; i < from_a.size(); ++i) {
    EXPECT_EQ(from_a[i].code, from_b[i].code);
    if (from_a[i].code != "CHURCH1") {
      EXPECT_TRUE(from_a[i].same_as(from_b[i])) << from_a[i].code;
    }
  }
  // Index 0 is CHURCH1, the one site on which the two registers must go on differing.
  EXPECT_EQ(from_a[0].name, "Church Road") << "kept as it was here";
  EXPECT_EQ(from_b[0].name, "Church Lane");

  // Merged again, nothing comes twice; the difference is still said.
  const Outcome again = on(ab, {"--merge", b});
  EXPECT_NE(again.out.find(b + ": 0 records added, 0 sites added\n"), std::string::npos)
      << again.out;
  EXPECT_EQ(lines_from(again.out, "site CHURCH1").size(), 1u) << again.out;
  EXPECT_EQ(sites_of(ab).size(), 4u);

  // The units: the new site's unit with its name and its plan, and the name
  // of a unit of a site here left as it is here, though the other's is newer.
  const Outcome csv = on(ab, {"--today", "2027-07-21", "--csv=plain"});
  const std::string west = std::to_string(reg::data_checksum(plan_bytes(1, 9, 27, 3)));
  EXPECT_NE(csv.out.find("\n1003,West Street,"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find(",WEST7,WEST7.927," + west + "\n"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find("\n1004,Church Road,"), std::string::npos) << csv.out;
  // Reads the register itself, because the school year of the plan is not among the CSV's columns.
  UnitRegister reg(ab, UnitRegister::Open::kReadOnly);
  const auto last = reg::SiteTable(reg).last_plan("WEST7");
  ASSERT_TRUE(last.has_value()) << "how the site's plan was made comes with it";
  EXPECT_EQ(last->school_year, "2027-28");
}

TEST_F(SitesMerge, ASiteWhoseUnitIsTakenHereOrThatIsNoSiteIsLeftOutAndSaid) {
  const std::string here = made_from(kListA, "HERE");
  // Each row meets a different obstacle here: unit 1001 belongs to NORTH012 in this register and
  // 1002 to EAST3. The area column is missing from the header, and the import takes the list
  // without it.
  const std::string other = made_from(
      "site,name,unit,school,nation,terms,tables\n"
      "SOUTH9,South Street,1001,Brookfield Park,England,south.csv,SCHOOL.TBL\n"
      "OLD1,Old Lane,1002,Curran Primary,England,old.csv,SCHOOL.TBL\n",
      "OTHER");
  // A retired site holds no unit; a row another hand put in names a file
  // outside the folder.
  ASSERT_EQ(on(other, {"--retire", "1002"}, true).status, 0);
  // The copied row gets unit 77, which no site here has, so it can be refused for its code alone
  // and not for a unit already taken.
  query(other,
        "INSERT INTO sites SELECT '../../X', name, 77, school, nation, terms, tables, area, notes, "
        "folder, 0, utc_ms FROM sites WHERE code = 'SOUTH9'");
  const Outcome r = on(here, {"--merge", other});
  EXPECT_EQ(r.status, 1) << r.out << r.err;
  // The one site added is OLD1. Its unit 1002 is EAST3's here, but OLD1 was retired before the
  // merge and so does not compete for it.
  EXPECT_NE(r.out.find(other + ": 0 records added, 1 site added\n"), std::string::npos) << r.out;
  EXPECT_NE(
      r.out.find("site SOUTH9 of " + other + " not added: its unit 1001 is site NORTH012's here\n"),
      std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("site \"../../X\" of " + other + " left out: not a site"), std::string::npos)
      << r.out;
  std::vector<std::string> codes;
  for (const auto& s : sites_of(here)) codes.push_back(s.code + (s.retired ? " retired" : ""));
  EXPECT_EQ(codes, (std::vector<std::string>{"CHURCH1", "EAST3", "NORTH012", "OLD1 retired"}));
  // SOUTH9 was refused, so its name must not reach unit 1001 either.
  EXPECT_NE(on(here, {"--csv=plain"}).out.find("\n1001,North Road,"), std::string::npos);
}

// The count of 3 is one record in the register and two in the waiting file beside it,
// OTHER.REG.txt for OTHER.DB. The second merge reads the same waiting lines again and must add
// none of them.
TEST_F(UnitsCommand, AMergeTakesTheOtherLaptopsWaitingRecordsAndLeavesItsFileAlone) {
  const std::string other = dir_.file("OTHER.DB").string();
  {
    UnitRegister reg(other, UnitRegister::Open::kCreate);
    reg.add(clock_read(77, "2026-12-21 10:00:00", 2));
  }
  // Written by the other laptop while its register could not take them.
  const std::string waiting = reg::record_json(clock_read(78, "2026-12-21 11:00:00", 4)) + "\n" +
                              "not a record\n" +
                              reg::record_json(clock_read(79, "2026-12-21 12:00:00", 5)) + "\n";
  dir_.write("OTHER.REG.txt", waiting);
  EXPECT_EQ(units({"--merge", other}).out, other + ": 3 records added\n");
  EXPECT_EQ(units({"--merge", other}).out, other + ": 0 records added\n");
  // The waiting file belongs to the other laptop, which has yet to take its records in, so a merge
  // may read it but must leave its bytes as they were.
  const auto kept = dir_.read("OTHER.REG.txt");
  EXPECT_EQ(std::string(kept.begin(), kept.end()), waiting);
  // Unit 79 stands after the unreadable line, so its presence shows that reading went on past that
  // line.
  EXPECT_NE(units({}).out.find("79  "), std::string::npos);
}

TEST_F(UnitsCommand, ExportLooksAtEveryRecordUpToTheDayWhateverTheirOrder) {
  // Three sends: one that qualifies, one whose local date lies far past --at, and a later one that
  // qualifies. A search that stopped at the first record past the day would export plan_ and not
  // later_plan.
  add(sent(1234, "2026-12-01 10:00:00", plan_));
  // Another laptop's clock: first by UTC, a local date far ahead.
  auto odd = sent(1234, "2026-12-02 10:00:00", plan_bytes(1, 9, 26, 9));
  // Overwrites the local date after the record is made, so it no longer agrees with the record's
  // place in the order.
  odd.local_time = "9999-99-99 10:00:00";
  add(odd);
  const auto later_plan = plan_bytes(1, 9, 26, 7);
  add(sent(1234, "2026-12-10 10:00:00", later_plan));
  const Outcome to_file =
      units({"--export", "1234", "--at", "2026-12-20", "-o", dir_.file("OUT.926").string()});
  ASSERT_EQ(to_file.status, 0) << to_file.err;
  auto bytes = dir_.read("OUT.926");
  bytes.pop_back();  // the end-of-file byte
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), later_plan);
  // "-" is standard output, the file's bytes alone there.
  const Outcome to_stdout = units({"--export", "1234", "--at", "2026-12-20", "-o", "-"});
  EXPECT_EQ(to_stdout.status, 0) << to_stdout.err;
  // 582 bytes of plan and the end-of-file byte make 583. The message about the writing goes to
  // standard error, since a word of it here would spoil the file for whoever pipes it.
  EXPECT_EQ(to_stdout.out.size(), 583u);
  EXPECT_EQ(to_stdout.out.substr(0, 582), std::string(later_plan.begin(), later_plan.end()));
  EXPECT_NE(to_stdout.err.find("standard output: written, 583 bytes"), std::string::npos);
  // Looks in the working directory, where a "-" taken for a file name would have been written.
  EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST_F(UnitsCommand, AListingChangesNothingInOrBesideTheRegister) {
  add(clock_read(77, "2026-12-21 10:00:00", 2));
  const auto names = dir_.names();
  const auto before = dir_.read("LAMPCOM.DB");
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--all"}, {"--history", "77"}})
    EXPECT_LE(units(args).status, 1);
  // The names are compared as well as the bytes, because a journal or a new file beside the
  // register would not show in the register's own contents.
  EXPECT_EQ(dir_.names(), names) << "no journal left beside it";
  EXPECT_EQ(dir_.read("LAMPCOM.DB"), before);
}

// Another program holds the register past the wait: the records waiting
// beside it cannot come in, so the list that is shown says it is incomplete.
TEST_F(UnitsCommand, AListOfAHeldRegisterWithRecordsWaitingIsMarkedIncomplete) {
  add(clock_read(77, "2026-12-21 10:00:00", 2));
  dir_.write("LAMPCOM.REG.txt", reg::record_json(clock_read(78, "2026-12-21 11:00:00", 4)) + "\n");
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  // EXCLUSIVE takes SQLite's lock at once and not at the first write, so the register is held
  // although this connection changes nothing.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const Outcome r = units({"--today", "2026-12-22"});
  // The lock is given back before the checks; the command's result is already in r.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  // The list is printed and the status is still 2, so a script that looks at the status alone does
  // not take a partial list for a full one.
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.out.find("77  "), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("LAMPCOM.DB: incomplete: "), std::string::npos) << r.err;
  EXPECT_TRUE(dir_.exists("LAMPCOM.REG.txt")) << "the waiting record is not lost";
}

TEST_F(UnitsCommand, AnUnusableStateFolderDoesNotStopAnAssignment) {
  // With a plain file called "state", no folder can be made at state/deeper, whatever rights the
  // test runs with. The variable is set for the whole process, so it is removed right after the
  // run and before the checks.
  dir_.write("state", std::string("a file where the folder should be"));
  ::setenv("XDG_STATE_HOME", dir_.file("state/deeper").c_str(), 1);
  const Outcome r = units({"--assign", "1234", "--site", "School Lane"});
  ::unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(r.status, 0) << r.err;
}

// With a umask of 0 nothing is masked out of the mode asked for, so 0700 appears only if the code
// that makes the folders asks for it. The umask belongs to the whole process and is put back
// before the checks.
TEST(SpareFallbackFolder, IsMadePrivateWhateverTheUmask) {
  TempDir dir;
  const auto folder = dir.file("state/lampcom");
  const mode_t old = ::umask(0);
  reg::append_line((folder / "x.REG.txt").string(), "{}", /*make_directory=*/true);
  ::umask(old);
  // Both levels are checked, because state is made on the way to lampcom and must be as private.
  for (const auto& f : {dir.file("state"), folder}) {
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << f;
  }
}

TEST_F(UnitsCommand, NoRegisterOrAForeignOneIsStatus2) {
  Outcome r = units({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("no register here"), std::string::npos) << r.err;
  EXPECT_FALSE(dir_.exists("LAMPCOM.DB")) << "listing makes no register";
  dir_.write("LAMPCOM.DB", std::string("text"));
  r = units({});
  EXPECT_EQ(r.status, 2);
  // A foreign file must come out byte for byte as it was: the four letters, with no database
  // written over them.
  EXPECT_EQ(dir_.read("LAMPCOM.DB"), std::vector<unsigned char>({'t', 'e', 'x', 't'}));
  EXPECT_EQ(units({"--history", "x"}).status, 2);
  EXPECT_EQ(units({"--since", "22/12/2026"}).status, 2);
  EXPECT_EQ(units({"--export", "1234"}).status, 2) << "-o is needed";
}

// 31 February has the right form, so a check of the digits alone would let it pass. There is no
// register in this test, and the message is still the one about the date.
TEST_F(UnitsCommand, ADayTheCalendarDoesNotHaveIsAUsageError) {
  for (const char* option : {"--since", "--at", "--today"}) {
    const Outcome r = units({option, "2026-02-31"});
    EXPECT_EQ(r.status, 2) << option;
    EXPECT_NE(r.err.find(std::string(option) + " needs a date as yyyy-mm-dd"), std::string::npos)
        << r.err;
  }
}

}  // namespace
}  // namespace lampcom::testing

namespace lampcom::testing {
namespace {

// Looks for control characters a terminal could act on: below 0x20 except the newline, 0x7F, and
// C2 followed by a byte under 0xA0. So C2 9B is found, while C2 A0, a no-break space, passes, as
// does the list's own ellipsis E2 80 A6.
bool raw_controls(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n') || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)
      return true;  // a C1 control as UTF-8
  }
  return false;
}

// Texts from merged registers and Psion names, as an attacker writes them:
// every list and CSV shows them escaped, and no CSV cell is a formula.
TEST_F(UnitsCommand, OutsideTextsAreShownEscapedAndNoCellIsAFormula) {
  auto r = sent(1234, "2026-12-22 10:30:00", plan_);
  r.data_file = "\x1b[2J\x1b]0;X\x07.926";
  r.operator_name = "=HYPERLINK(\"http://x\",\"y\")";
  // The literal is in two pieces because a hex escape takes all the hex digits that follow: in one
  // piece the 3 and the 1 would become part of \x9b.
  r.host =
      "\xc2\x9b"
      "31m";
  r.outcome = "done\x1b]52;c;ZXZpbA==\x07";
  add(r);
  auto psion = make_record("psion get", std::nullopt, "2026-12-22 11:00:00");
  psion.pc_names = {"@SUM(A1)"};
  psion.psion_names = {"-2+3"};
  // The local time is text from the record too, so it gets the same treatment as the names; both
  // times here are spoilt on purpose.
  psion.local_time = "=1+2\x1b[2J";
  add(psion);
  auto read = clock_read(1234, "2026-12-22 11:00:00", 3);
  read.local_time = "2026-12-22 1\x1b]0;X\x07";
  add(read);
  {
    UnitRegister reg(db_, UnitRegister::Open::kCreate);
    // No plan is assigned here, just a site name, so this text reaches the list of units through
    // the register's units and not through a record.
    reg.assign(1234, std::nullopt, "", std::string("+cmd|' /C calc'!A0\x1b[31m"), 1);
  }
  // Goes through the lists in their narrow, wide and CSV forms, so that a column which prints its
  // text unescaped is caught in whichever form it appears.
  for (const auto& args : std::vector<std::vector<std::string>>{{"--today", "2026-12-23"},
                                                                {"--today", "2026-12-23", "--wide"},
                                                                {"--today", "2026-12-23", "--csv"},
                                                                {"--all"},
                                                                {"--all", "--wide"},
                                                                {"--all", "--csv=plain"},
                                                                {"--history", "1234", "--wide"}}) {
    const Outcome o = units(args);
    EXPECT_FALSE(raw_controls(o.out)) << args.back() << ":\n" << o.out;
    EXPECT_FALSE(raw_controls(o.err)) << o.err;
  }
  const std::string wide = units({"--all", "--wide"}).out;
  EXPECT_NE(wide.find("\\x1B[2J\\x1B]0;X\\x07.926"), std::string::npos) << wide;
  EXPECT_NE(wide.find("\\xC2\\x9B31m"), std::string::npos) << wide;
  const std::string csv = units({"--all", "--csv=plain"}).out;
  // The four cells begin with =, @, - and +, and each gets an apostrophe in front. The first is
  // also quoted, with its inner quotes doubled, because it contains quotes and a comma. The
  // command's own numbers stay bare, like the +10 in the drift test.
  for (const char* cell :
       {"\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"", ",'@SUM(A1),", ",'-2+3,", ",'=1+2\\x1B[2J,"})
    EXPECT_NE(csv.find(cell), std::string::npos) << cell << "\n" << csv;
  const std::string units_csv = units({"--today", "2026-12-23", "--csv=plain"}).out;
  EXPECT_NE(units_csv.find("\n1234,'+cmd|' /C calc'!A0\\x1B[31m,"), std::string::npos) << units_csv;
}

TEST_F(UnitsCommand, EveryLineFitsEightyColumnsUnlessWide) {
  // The send disagreed, and the plan assigned next is another one, so the row has two flags and a
  // long site name to fit in.
  add(sent(1234, "2026-12-22 10:30:00", plan_, false));
  {
    UnitRegister reg(db_, UnitRegister::Open::kCreate);
    reg.assign(1234, plan_bytes(1, 9, 26, 6), "NEW.926",
               std::string("St Mary's Church of England Primary School, Church Road"), 1);
  }
  auto psion = make_record("psion send", std::nullopt, "2026-12-22 11:00:00");
  // Three pairs of names and a long outcome make a record line that cannot fit in 79 characters
  // unless it is broken or shortened.
  psion.pc_names = {"AAAAAAAA.926", "BBBBBBBB.926", "CCCCCCCC.926"};
  psion.psion_names = {"AAAAAAAA.926", "BBBBBBBB.926", "CCCCCCCC.926"};
  psion.outcome = "done; the PAK was full at CCCCCCCC.926; not sent (no control data file): X";
  add(psion);
  // Measures in characters as the list of sites' test does, by not counting UTF-8 continuation
  // bytes. A line is counted at its newline, so text after the last newline is not measured.
  auto widest = [](const std::string& text) {
    std::size_t most = 0, line = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      if (text[i] == '\n') {
        most = std::max(most, line);
        line = 0;
      } else if ((c & 0xC0) != 0x80) {
        ++line;
      }
    }
    return most;
  };
  const Outcome list = units({"--today", "2026-12-23"});
  EXPECT_LE(widest(list.out), 79u) << list.out;
  // Flags are broken between words, never cut.
  for (const char* line : {" holds\n", " another\n", " plan than\n", " assigned\n"})
    EXPECT_NE(list.out.find(line), std::string::npos) << line << "\n" << list.out;
  EXPECT_NE(list.out.find("\u2026"), std::string::npos) << "the long site is shortened";
  EXPECT_LE(widest(units({"--all"}).out), 79u) << units({"--all"}).out;
  const Outcome wide = units({"--today", "2026-12-23", "--wide"});
  EXPECT_NE(wide.out.find("St Mary's Church of England Primary School, Church Road"),
            std::string::npos)
      << wide.out;
  EXPECT_NE(units({"--all", "--wide"}).out.find(psion.outcome), std::string::npos);
}

// What the command cannot take is refused before anything is opened.
TEST_F(UnitsCommand, InputsAreChecked) {
  // Unit 1234 has a send that could be exported, so the two export cases below are refused for the
  // name of the file and not for want of data.
  add(sent(1234, "2026-12-22 10:30:00", plan_));
  // Some cases sit just outside what is allowed: 25756 is one above the 25755 accepted below, and
  // 2027-2-3 is a real day written without its zeros. --csv and --wide are each valid but not
  // together.
  const std::vector<std::vector<std::string>> refused = {
      {"--assign", "25756", "--site", "X"},
      {"--history", "99999"},
      {"--since", "2027-02-30"},
      {"--since", "2027-2-3"},
      {"--today", "2026-13-01"},
      {"--export", "1234", "-o", dir_.file("E.txt").string()},
      {"--export", "1234", "-o", dir_.file("PART.SCH").string()},
      {"--csv=excel"},
      {"--csv", "--wide"},
  };
  for (const auto& args : refused) {
    const Outcome o = units(args);
    EXPECT_EQ(o.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(o.err.empty());
  }
  EXPECT_FALSE(dir_.exists("E.txt"));
  // A unit with no records is not an error: its history is empty and the status 0.
  EXPECT_EQ(units({"--history", "25755"}).status, 0) << "the most two bytes can give";
}

TEST_F(UnitsCommand, VerifyNamesAChangedRecordAndTheExportRefusesIt) {
  add(sent(1234, "2026-12-22 10:30:00", plan_));
  const Outcome whole = units({"--verify"});
  EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
  EXPECT_EQ(whole.out.rfind("the chain is whole: 1 records; last link ", 0), 0u) << whole.out;
  // Puts 582 zero bytes in place of the plan. The length stays right, so only a check of the
  // contents can notice the change.
  query(db_, "UPDATE record_bytes SET data = zeroblob(582)");
  const Outcome broken = units({"--verify"});
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.out.find(": changed"), std::string::npos) << broken.out;
  const Outcome e = units({"--export", "1234", "-o", dir_.file("OUT.926").string()});
  // Status 1 and not 2: the request was valid, and the finding is about the record. No output file
  // may be left behind.
  EXPECT_EQ(e.status, 1) << e.err;
  EXPECT_NE(e.err.find("changed since it was kept; not exported"), std::string::npos) << e.err;
  EXPECT_FALSE(dir_.exists("OUT.926"));
  // The lists still run and mark the record, where the export refuses it. For the same reason the
  // list of units must not name a plan as held on the strength of changed bytes.
  const Outcome listed = units({"--all"});
  EXPECT_EQ(listed.status, 1);
  EXPECT_NE(listed.out.find("changed since it was kept"), std::string::npos) << listed.out;
  const Outcome held = units({"--today", "2026-12-23", "--wide"});
  EXPECT_NE(held.out.find("not known: the record of its data is changed"), std::string::npos)
      << held.out;
}

TEST_F(UnitsCommand, ARecordThatCannotBeReadIsNamedAndLeftOut) {
  add(clock_read(1234, "2026-12-22 10:00:00", 1));
  // Kept in a variable because its id is needed twice, to spoil this one row and to find it named
  // in the message.
  auto bad = clock_read(1234, "2026-12-22 11:00:00", 2);
  add(bad);
  query(db_, "UPDATE records SET pc_names = 'not json' WHERE id = '" + bad.id + "'");
  const Outcome o = units({"--all"});
  EXPECT_EQ(o.status, 1);
  EXPECT_NE(o.err.find("record " + bad.id + " is not readable; left out"), std::string::npos)
      << o.err;
  // The summary counts the readable record and the other apart, so one left out of the list is
  // still accounted for.
  EXPECT_NE(o.out.find("\n1 record, 1 not whole\n"), std::string::npos) << o.out;
  EXPECT_EQ(units({"--today", "2026-12-23"}).status, 0) << "the list of units still reads";
}

}  // namespace
}  // namespace lampcom::testing
