// Which units are still due: only a record that read the unit's number and
// shows its assigned plan in it, checked and agreed, takes a unit off the
// list; everything less is said with its reason.
#include "commands/due_list.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sstream>

#include "register/site_table.h"
#include "register/unit_register.h"
#include "tests/fakes/temp_dir.h"
#include "tests/register/register_fixture.h"

namespace lampcom::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// How a unit's records go, and what the list must make of them.
struct DueCase {
  const char* name;
  // Each record: operation, time, what was sent, what was read back, agreed,
  // the unit's number read, outcome.
  struct Step {
    const char* operation;
    const char* time;
    int sent;    // 0: none, 1: the assigned plan, 2: another plan
    int proof;   // as `sent`
    // With -1 the step leaves the agreement and both checksums as make_record gave them.
    int agreed;  // -1: no check, 0, 1
    bool read;
    const char* outcome = "done";
  };
  std::vector<Step> steps;
  // A part of the reason is enough: the test looks for this text anywhere in what the list says.
  const char* reason;  // empty: not due
  // The last day whose records count; empty sets no limit.
  const char* by = "";
};

class DueList : public ::testing::TestWithParam<DueCase> {};

// The two plans differ in their bytes, by the year and the last argument, so a record can be told
// apart by what it carries and not just by its file name.
const Bytes kPlan = plan_bytes(1, 9, 27, 1);
const Bytes kOther = plan_bytes(1, 9, 26, 2);

// Gives references to objects that last the whole run; any number but 1 or 2 means no bytes at
// all.
const Bytes& bytes_of(int which) {
  static const Bytes kNone;
  return which == 1 ? kPlan : which == 2 ? kOther : kNone;
}

TEST_P(DueList, SaysWhyAUnitIsDue) {
  const DueCase& c = GetParam();
  TempDir dir;
  reg::UnitRegister r(dir.file("LAMPCOM.DB").string(), reg::UnitRegister::Open::kCreate);
  reg::Site site;
  site.code = "NORTH012";
  site.name = "North Road";
  site.unit = 1001;
  site.school = "Brookfield";
  site.nation = "England";
  site.terms = "t.csv";
  site.tables = "T.TBL";
  reg::SiteTable(r).import({site}, 1);
  // The plan is tied to the site by the code and unit number imported just above, and every record
  // below carries that same unit number.
  reg::SiteTable(r).keep_plans({{"NORTH012", 1001, kPlan, {"NORTH012.927", "", "2027-28", 1}}});
  for (const auto& s : c.steps) {
    LinkRecord rec = make_record(s.operation, 1001, s.time);
    rec.data = bytes_of(s.sent);
    rec.proof = bytes_of(s.proof);
    // The name follows the bytes sent. OLD.926 is later looked for in the reason, so the list must
    // name the plan the unit holds, not the one assigned.
    rec.data_file = s.sent == 2 ? "OLD.926" : "NORTH012.927";
    if (s.agreed >= 0) {
      rec.agreed = s.agreed == 1;
      // The sums are made up to fit the flag: 100 and 100 when agreed, 100 and 99 when not, so
      // that a record never contradicts itself.
      rec.pc_checksum = 100;
      rec.unit_checksum = s.agreed == 1 ? 100 : 99;
    }
    rec.unit_number_read = s.read;
    rec.outcome = s.outcome;
    r.add(rec);
  }
  const auto units = fleet_units(r, c.by);
  ASSERT_EQ(units.size(), 1u);
  EXPECT_EQ(units[0].plan_name, "NORTH012.927");
  // Due exactly when the case names a reason. The std::string matters: two bare char pointers
  // would be compared by address, not by text.
  EXPECT_EQ(units[0].due, std::string(c.reason) != "") << units[0].reason;
  // An empty reason is found in any text, so for a unit not due the line above is the one that
  // decides.
  EXPECT_NE(units[0].reason.find(c.reason), std::string::npos) << units[0].reason;
  std::ostringstream out;
  // The return value tells the caller whether anything is due: 1 if so, 0 if not.
  EXPECT_EQ(due_list(r, c.by, ListingStyle{}, out), units[0].due ? 1 : 0);
}

constexpr const char* kSix = "all-in-one";
constexpr const char* kFour = "send and check";

// A step reads as operation, time, sent, read back, agreed, number read. So 1, 2, 0, true is the
// assigned plan sent, another read back, the check disagreed and the unit's number known. Where
// steps follow one another the later one counts: a broken send or a get of another plan undoes an
// earlier agreement, and a check that reads the number completes a send that did not. Times come
// back without their seconds, 09:00:00 as 09:00.
INSTANTIATE_TEST_SUITE_P(
    Cases, DueList,
    ::testing::Values(
        DueCase{"NeverVisited", {}, "never visited"},
        DueCase{"OnlyAClockRead",
                {{"clock read", "2027-07-01 09:00:00", 0, 0, -1, true}},
                "visited, the plan never sent"},
        DueCase{"Option6Agreed", {{kSix, "2027-07-01 09:00:00", 1, 1, 1, true}}, ""},
        DueCase{"ABrokenSend",
                {{kSix, "2027-07-01 09:00:00", 1, 0, -1, true, "break: no reply within 2 s"}},
                "only a broken send (2027-07-01 09:00)"},
        DueCase{"TheCheckDisagreed",
                {{kSix, "2027-07-01 09:00:00", 1, 2, 0, true}},
                "the check disagreed (2027-07-01 09:00)"},
        DueCase{"AnotherPlanSentAndAgreed",
                {{kSix, "2027-07-01 09:00:00", 2, 2, 1, true}},
                "holds another plan, OLD.926"},
        DueCase{"AnAgreedSendThatReadNoUnitNumber",
                {{kFour, "2027-07-01 09:00:00", 1, 1, 1, false}},
                "no record read the unit's number"},
        DueCase{"ACheckThatReadTheNumberLater",
                {{kFour, "2027-07-01 09:00:00", 1, 1, 1, false},
                 {"check", "2027-07-01 09:05:00", 1, 1, 1, true}},
                ""},
        DueCase{"ABrokenSendAfterTheAgreedOne",
                {{kSix, "2027-07-01 09:00:00", 1, 1, 1, true},
                 {kSix, "2027-07-02 09:00:00", 1, 0, -1, true, "break: reply cut short"}},
                "only a broken send (2027-07-02 09:00)"},
        DueCase{"AGetOfAnotherPlanAfterTheAgreedSend",
                {{kSix, "2027-07-01 09:00:00", 1, 1, 1, true},
                 {"get", "2027-07-03 09:00:00", 2, 0, -1, false}},
                "holds another plan"},
        DueCase{"RecordsAfterTheDayAskedForDoNotCount",
                {{kSix, "2027-08-01 09:00:00", 1, 1, 1, true}},
                "never visited",
                "2027-07-31"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DueListFleet, ARecordChangedSinceItWasKeptProvesNothing) {
  TempDir dir;
  const std::string path = dir.file("LAMPCOM.DB").string();
  {
    // The block closes the register before the file is opened with SQLite directly, so the two
    // never hold it at once.
    reg::UnitRegister r(path, reg::UnitRegister::Open::kCreate);
    r.assign(7, kPlan, "SEVEN.927", std::string("Seven Lanes"), 1);
    LinkRecord rec = make_record("all-in-one", 7, "2027-07-01 09:00:00");
    // The assigned plan both sent and read back; with the agreement and the unit number read
    // below, the record is full proof.
    rec.data = rec.proof = kPlan;
    rec.agreed = true;
    rec.pc_checksum = rec.unit_checksum = 100;
    rec.unit_number_read = true;
    r.add(rec);
    // Not due beforehand, so the change made next is the only thing that can make it due.
    EXPECT_FALSE(fleet_units(r, "")[0].due);
  }
  // Someone rewrites who made it: the seal no longer matches.
  sqlite3* db = nullptr;
  // Writing past the register's own code changes the row without sealing it again.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "UPDATE records SET host = 'elsewhere'", nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  reg::UnitRegister r(path, reg::UnitRegister::Open::kReadOnly);
  const auto units = fleet_units(r, "");
  ASSERT_EQ(units.size(), 1u);
  EXPECT_TRUE(units[0].due);
  EXPECT_NE(units[0].reason.find("the record of its send is changed since it was kept"),
            std::string::npos)
      << units[0].reason;
  // The changed record must not be shown as the last agreed send either.
  EXPECT_EQ(units[0].last_agreed, "");
}

TEST(DueListFleet, ListsEverySiteInServiceByCodeAndNotTheRetired) {
  TempDir dir;
  reg::UnitRegister r(dir.file("LAMPCOM.DB").string(), reg::UnitRegister::Open::kCreate);
  std::vector<reg::Site> sites;
  // Given in an order that is neither by code nor by unit. By code the units come as 2, 1, 3, so a
  // list sorted by number or left as entered would fail.
  for (const auto& [code, unit] : std::vector<std::pair<std::string, int>>{
           {"WEST7", 3}, {"EAST3", 2}, {"NORTH012", 1}, {"SOUTH1", 4}}) {
    reg::Site s;
    s.code = code;
    s.name = code + " crossing";
    s.unit = unit;
    s.school = "s";
    s.nation = "England";
    s.terms = "t";
    s.tables = "t";
    sites.push_back(s);
  }
  reg::SiteTable(r).import(sites, 1);
  // SOUTH1 leaves service, so three sites remain; with the two units assigned below that makes the
  // five in the summary.
  reg::SiteTable(r).retire_unit(4, 2);
  // A unit given a site with --assign alone is on the list too, after them,
  r.assign(9, kPlan, "LONE.927", std::string("Lone Lane"), 3);
  // and so is a unit given a plan and no site.
  r.assign(12, kPlan, "BARE.927", std::nullopt, 3);
  std::ostringstream out;
  EXPECT_EQ(due_list(r, "", ListingStyle{}, out), 1);
  // The whole text is compared, so column widths count too. Units without a site code come last,
  // and 12 before 9 shows that they are not in order of number.
  EXPECT_EQ(out.str(),
            "SITE       UNIT  PLAN          WHY IT IS DUE\n"
            "EAST3         2  -             no plan assigned\n"
            "NORTH012      1  -             no plan assigned\n"
            "WEST7         3  -             no plan assigned\n"
            "-            12  BARE.927      never visited\n"
            "-             9  LONE.927      never visited\n"
            "5 of 5 units due\n");
  std::ostringstream csv;
  // As the other lists: the byte-order mark Excel needs.
  due_list(r, "", ListingStyle{true, true, false}, csv);
  // Only the start is compared. Where the table prints "-" for a missing plan, the CSV leaves the
  // field empty: after the school s come an empty area and an empty plan.
  EXPECT_TRUE(
      csv.str().starts_with("\xEF\xBB\xBF"
                            "site,unit,name,school,area,plan,reason\n"
                            "EAST3,2,EAST3 crossing,s,,,no plan assigned\n"))
      << csv.str();
}

}  // namespace
}  // namespace lampcom::testing
