// The fleet's year against the simulators: thirty sites made by `lampcom
// year`, option 6 at ten of their units (one send broken off, one whose
// check disagrees), and `lampcom units --due` lists the twenty never
// visited and those two, each with its reason.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"
#include "tests/unit/sim_process.h"

namespace lampcom::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kLinkMenu = "CHOOSE.... 1,2,3,4,5,6";
constexpr int kSites = 30;
constexpr int kFirstUnit = 2001;

std::string code_of(int i) {
  char code[16];
  std::snprintf(code, sizeof code, "N%02d", i + 1);
  return code;
}

class FleetDueE2e : public ::testing::Test {
 protected:
  FleetDueE2e() {
    ::setenv("XDG_STATE_HOME", dir_.path().c_str(), 1);
    ::setenv("HOME", dir_.path().c_str(), 1);
  }
  std::string db() const { return dir_.file("LAMPCOM.DB").string(); }

  // Option 6 at a unit with the site's plan loaded; `ends` is what the
  // screen shows when it is over.
  void visit(int i, std::vector<std::string> sim_options, const std::string& ends) {
    sim_options.insert(sim_options.begin(), {"--unit-number", std::to_string(kFirstUnit + i)});
    SimProcess sim(sim_options);
    PtyTerminal term;
    term.start(lampcom_binary(), dir_.path().string(),
               {"LAMPCOM_COM1=" + sim.device(), "XDG_STATE_HOME=" + dir_.path().string(),
                "HOME=" + dir_.path().string()});
    ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
    term.send(" 21");
    ASSERT_TRUE(term.wait_for("that you are going to Load,Save or Delete"));
    term.send(code_of(i) + ".926\rL");
    ASSERT_TRUE(term.wait_for("OPTION No. 2 menu")) << term.screen_text();
    term.send("5");
    ASSERT_TRUE(term.wait_for(kLinkMenu)) << term.screen_text();
    term.send("6x");
    ASSERT_TRUE(term.wait_for(ends, seconds(15))) << term.screen_text();
    term.pump(milliseconds(200));
  }

  TempDir dir_;
};

TEST_F(FleetDueE2e, TheUnitsNeverVisitedAndThoseNotProvenAreDueWithTheirReasons) {
  {
    std::ifstream in(std::string(LAMPCOM_SOURCE_DIR) + "/tools/samples/TERMS2627.csv");
    std::stringstream dates;
    dates << in.rdbuf();
    dir_.write("TERMS2627.csv", dates.str());
  }
  // Table 1: 08:15-09:05 and 15:00-15:45; the others empty.
  Bytes tables(192, 0);
  const Bytes table1 = {0x08, 0x15, 0x00, 0x09, 0x05, 0x00, 0x15, 0x00, 0x00, 0x15, 0x45, 0x00};
  std::copy(table1.begin(), table1.end(), tables.begin());
  tables.push_back(0x1A);
  dir_.write("SCHOOL.TBL", tables);
  std::string list = "site,name,unit,school,nation,terms,tables,area\n";
  for (int i = 0; i < kSites; ++i)
    list += code_of(i) + ",Crossing " + std::to_string(i + 1) + "," +
            std::to_string(kFirstUnit + i) + ",School " + std::to_string(i / 3) +
            ",England,TERMS2627.csv,SCHOOL.TBL,Area " + std::to_string(i % 2) + "\n";
  dir_.write("SITES.csv", list);
  const auto imported = run_program(
      LAMPCOM_BINARY, {"sites", "import", "SITES.csv", "--register", db()}, dir_.path());
  ASSERT_EQ(imported.status, 0) << imported.err;
  const auto made = run_program(LAMPCOM_BINARY, {"year", "--register", db()}, dir_.path());
  ASSERT_EQ(made.status, 0) << made.out << made.err;
  ASSERT_TRUE(dir_.exists("N30.926")) << made.out;

  const auto before = run_program(LAMPCOM_BINARY, {"units", "--due", "--register", db()});
  EXPECT_EQ(before.status, 1);
  EXPECT_NE(before.out.find("30 of 30 units due"), std::string::npos) << before.out;

  // Ten technicians at ten units at once, each on a laptop of the same
  // register: each visit is a program and a unit of its own.
  const std::string agreed = "If the checksums agree";
  std::vector<std::thread> technicians;
  for (int i = 0; i < 8; ++i) technicians.emplace_back([&, i] { visit(i, {}, agreed); });
  // The unit stops answering after its number and clock are read and the
  // schedule block is sent.
  technicians.emplace_back([&] {
    visit(8, {"--stop-after", "4"}, "There has been a break in the RS232C SERIAL LINK");
  });
  // A byte of the schedule block is lost on the way: the sums differ.
  technicians.emplace_back([&] { visit(9, {"--drop-byte", "5"}, agreed); });
  for (std::thread& t : technicians) t.join();

  const auto due =
      run_program(LAMPCOM_BINARY, {"units", "--due", "--csv=plain", "--register", db()});
  EXPECT_EQ(due.status, 1) << due.err;
  std::istringstream lines(due.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "site,unit,name,school,area,plan,reason");
  std::vector<std::string> listed;
  while (std::getline(lines, line)) listed.push_back(line);
  ASSERT_EQ(listed.size(), 22u) << due.out;
  EXPECT_TRUE(
      listed[0].starts_with("N09,2009,Crossing 9,School 2,Area 0,N09.926,only a broken send"))
      << listed[0];
  EXPECT_TRUE(
      listed[1].starts_with("N10,2010,Crossing 10,School 3,Area 1,N10.926,the check disagreed"))
      << listed[1];
  for (int i = 10; i < kSites; ++i)
    EXPECT_EQ(listed[static_cast<std::size_t>(i - 8)],
              code_of(i) + "," + std::to_string(kFirstUnit + i) + ",Crossing " +
                  std::to_string(i + 1) + ",School " + std::to_string(i / 3) + ",Area " +
                  std::to_string(i % 2) + "," + code_of(i) + ".926,never visited");

  // The fleet sheet shows the last agreed send of a unit visited.
  const auto sheet =
      run_program(LAMPCOM_BINARY,
                  {"units", "--sheet", "-o", dir_.file("FLEET.pdf").string(), "--register", db()});
  ASSERT_EQ(sheet.status, 0) << sheet.err;
  if (!have_program("pdftotext")) return;
  const auto text = run_program("pdftotext", {"-raw", dir_.file("FLEET.pdf").string(), "-"});
  EXPECT_NE(text.out.find("30 units, 22 due"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("N01 2001 School 0 N01.926 20"), std::string::npos) << text.out;
  // The broken send is said once: as the reason it is due.
  const auto broken = text.out.find("N09 2009");
  ASSERT_NE(broken, std::string::npos) << text.out;
  const std::string row = text.out.substr(broken, text.out.find('\n', broken) - broken);
  EXPECT_NE(row.find("DUE: only a broken send"), std::string::npos) << row;
  EXPECT_EQ(row.find("last send broken off"), std::string::npos) << row;
}

}  // namespace
}  // namespace lampcom::testing
