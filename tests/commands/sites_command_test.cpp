// `lampcom sites`: a council's list into the register, what a newer list
// changes shown before it is written, retire and rename.
#include "commands/sites_command.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "commands/units_command.h"
#include "register/site_table.h"
#include "register/unit_register.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::TempDir;

// Each test runs the command in process against a register in its own temporary directory, and
// compares the exit status and the two captured streams with what the register then holds. A list
// is written to a file and imported, the stored sites are read back through SiteTable, and
// units_command is run on the same register to see the names the units were given. Most tests
// import the same three-site list first, because updates, retirements and renames need sites to
// act on.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// GoogleTest builds a new fixture for each test, so each begins with a new directory and no
// register from the test before.
class SitesCommand : public ::testing::Test {
 protected:
  Result run(std::vector<std::string> args, bool units = false) {
    args.insert(args.begin(), {"--register", db()});
    // The views point into args, so the register option has to be inserted before they are made,
    // and args must outlive the call.
    const std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = units ? units_command(views, out, err) : sites_command(views, out, err);
    return {status, out.str(), err.str()};
  }
  // The list is written to the same name each time, so a second import in a test stands for a
  // newer copy of the list. Further options follow the path.
  Result import(const std::string& text, std::vector<std::string> more = {}) {
    dir_.write("SITES.csv", text);
    std::vector<std::string> args = {"import", dir_.file("SITES.csv").string()};
    args.insert(args.end(), more.begin(), more.end());
    return run(args);
  }
  // Reads the register itself, not the command's output, so a test can tell what was stored from
  // what was printed. Retired sites are included unless false is given.
  std::vector<reg::Site> kept(bool with_retired = true) {
    reg::UnitRegister r(db(), reg::UnitRegister::Open::kReadOnly);
    return reg::SiteTable(r).sites(with_retired);
  }
  std::string db() const { return dir_.file("LAMPCOM.DB").string(); }

  TempDir dir_;
};

const std::string kList =
    "site,name,unit,school,nation,terms,tables,area\n"
    "NORTH012,North Road,1001,Brookfield Park,England,terms/north.csv,SCHOOL.TBL,North\n"
    "EAST3,East Lane,1002,Curran Primary,Northern Ireland,terms/east.ics,SCHOOL.TBL,East\n"
    "WEST7,West Street,1003,Ysgol y Garn,Wales,west.csv,SCHOOL.926,\n";

TEST_F(SitesCommand, ADryRunShowsTheSitesAndWritesNothing) {
  const Result r = import(kList, {"--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("added    NORTH012 (unit 1001, North Road)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("3 sites; 3 added, 0 moved, 0 changed, 0 retired; not written (--dry-run)"),
            std::string::npos)
      << r.out;
  // A dry run does not even create the register file.
  EXPECT_FALSE(dir_.exists("LAMPCOM.DB"));
}

TEST_F(SitesCommand, AnImportKeepsTheSitesAndGivesEachUnitItsSiteName) {
  ASSERT_EQ(import(kList).status, 0);
  const auto sites = kept();
  ASSERT_EQ(sites.size(), 3u);
  // Sorted by code the sites are EAST3, NORTH012, WEST7, so index 1 is NORTH012 although the list
  // names it first.
  EXPECT_EQ(sites[0].code, "EAST3") << "by code";
  EXPECT_EQ(sites[1].terms, "terms/north.csv");
  EXPECT_EQ(sites[1].folder, dir_.path().string()) << "the files are found from the list's folder";
  const Result units = run({"--csv=plain"}, true);
  EXPECT_NE(units.out.find("\n1001,North Road,"), std::string::npos) << units.out;
  const Result list = run({});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("NORTH012  1001   North Road"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("3 sites"), std::string::npos) << list.out;
  const Result again = import(kList);
  EXPECT_NE(again.out.find("the register has them already"), std::string::npos) << again.out;
}

TEST_F(SitesCommand, ANewerListShowsWhatItAddsMovesChangesAndRetires) {
  ASSERT_EQ(import(kList).status, 0);
  // Against the first list, NORTH012 has another unit, EAST3 another terms file, SOUTH1 is new and
  // WEST7 is left out: one site for each kind of change.
  const Result r = import(
      "Site,Name,Unit,School,Nation,Terms,Tables,Area\n"
      "NORTH012,North Road,1004,Brookfield Park,England,terms/north.csv,SCHOOL.TBL,North\n"
      "EAST3,East Lane,1002,Curran Primary,Northern Ireland,terms/east2.ics,SCHOOL.TBL,East\n"
      "SOUTH1,South Gate,1005,Oakhaven Academy,England,south.csv,SCHOOL.TBL,South\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("moved    NORTH012 from unit 1001 to unit 1004"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("changed  EAST3 (terms)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("added    SOUTH1 (unit 1005, South Gate)"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("retired  WEST7 (unit 1003, West Street): not in the list"),
            std::string::npos)
      << r.out;
  const auto in_service = kept(false);
  ASSERT_EQ(in_service.size(), 3u);
  const auto all = kept(true);
  ASSERT_EQ(all.size(), 4u) << "a retired site is kept";
  // WEST7 has the last code of the four, so it is at index 3.
  EXPECT_TRUE(all[3].retired) << all[3].code;
}

TEST_F(SitesCommand, AListWithABadLineImportsNothingUnlessTheGoodOnesAreAskedFor) {
  ASSERT_EQ(import(kList).status, 0);
  const std::string bad =
      kList + "BAD LINE,x,1006,s,England,a,t,\n" + "SOUTH1,x,1001,s,England,a,t,\n";
  const Result refused = import(bad);
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.err.find("SITES.csv: line 5: site \"BAD LINE\""), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("SITES.csv: line 6: unit 1001 is on line 2 already"),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("2 bad lines; nothing imported"), std::string::npos) << refused.err;
  EXPECT_EQ(kept().size(), 3u);

  const Result skipped = import(bad, {"--skip-bad"});
  // Skipping lines gives status 1, apart from 0 for a clean import and 2 for a refusal, and the
  // skipped lines are told on standard output.
  EXPECT_EQ(skipped.status, 1) << skipped.err;
  EXPECT_NE(skipped.out.find("line 5: site \"BAD LINE\""), std::string::npos) << skipped.out;
  EXPECT_NE(skipped.out.find("(skipped)"), std::string::npos) << skipped.out;
}

TEST_F(SitesCommand, RetireAndRenameChangeOneSite) {
  ASSERT_EQ(import(kList).status, 0);
  // A site is retired by its unit number but renamed by its code, which may be typed in small
  // letters.
  const Result retired = run({"--retire", "1003"});
  EXPECT_EQ(retired.status, 0) << retired.err;
  EXPECT_NE(retired.out.find("retired  WEST7"), std::string::npos) << retired.out;
  EXPECT_EQ(run({"--retire", "1003"}).status, 2) << "no site in service has it now";
  EXPECT_EQ(run({}).out.find("WEST7"), std::string::npos);
  EXPECT_NE(run({"--all"}).out.find("retired"), std::string::npos);

  const Result renamed = run({"--rename", "north012", "North Road (school gate)"});
  EXPECT_EQ(renamed.status, 0) << renamed.err;
  // Still index 1, since the retired WEST7 is counted here and sorts after it.
  EXPECT_EQ(kept()[1].name, "North Road (school gate)");
  // The new name must reach the unit's own entry too, not the site alone.
  EXPECT_NE(run({"--csv=plain"}, true).out.find("\n1001,North Road (school gate),"),
            std::string::npos);
  EXPECT_EQ(run({"--rename", "NOSUCH", "x"}).status, 2);
}

TEST_F(SitesCommand, UsageErrorsSayWhatIsWrong) {
  for (const auto& [args, says] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{"import"}, "import takes one list"},
           {{"--retire", "99999"}, "--retire needs a unit number"},
           {{"--rename", "N1"}, "--rename CODE takes the new name"},
           {{"--dry-run"}, "--dry-run and --skip-bad go with import"},
           {{"import", "a.csv", "--retire", "1"}, "go alone"},
       }) {
    const Result r = run(args);
    EXPECT_EQ(r.status, 2) << says;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace lampcom
