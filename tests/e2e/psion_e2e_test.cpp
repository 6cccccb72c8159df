// The Psion link end to end: build/lampcom on a pseudo-terminal of its own,
// its serial port on the pseudo-terminal of build/orgcom-sim.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/e2e/orgcom_sim_process.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/psion/psion_fixture.h"

namespace lampcom::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string text_of(const std::vector<std::uint8_t>& b) {
  return {b.begin(), b.end()};
}

// The program, its working directory, and ORGCOM with its PAKs beside it.
class PsionEndToEnd : public ::testing::Test {
 protected:
  void start(std::vector<std::string> sim_args = {}) {
    fs::create_directories(paks.path() / "A");
    fs::create_directories(paks.path() / "B");
    sim_args.insert(sim_args.end(),
                    {"--dir", paks.path().string(), "--record", (paks.path() / "wire").string()});
    sim = std::make_unique<OrgcomSimProcess>(sim_args);
    // The register beside ORGCOM's PAKs: the working directory holds only
    // what the link puts there.
    term.start(lampcom_binary(), dir.path().string(),
               {sim->com1(), "LAMPCOM_REGISTER=" + (paks.path() / "LAMPCOM.DB").string()});
    ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
    term.send(" ");
    ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU"));
    term.send("4");
    ASSERT_TRUE(term.wait_for("OPTION No.4 menu links you to the PSION LZ"));
  }
  // Option 1, 2 or 3 up to the configuration box, and past it.
  void query(char option, char pak) {
    term.send(std::string(1, option));
    ASSERT_TRUE(term.wait_for("Press  A or B")) << term.screen_text();
    term.send(std::string(1, pak));
    ASSERT_TRUE(term.wait_for("This is Your PSION System configuration")) << term.screen_text();
    term.send(" ");
  }
  std::string wire() const { return read_all(paks.path() / "wire"); }
  // Text at row, column (both from 1) of a row without box characters.
  std::string at(int row, int col, std::size_t len) const {
    const std::string r = term.row(row);
    return r.size() < static_cast<std::size_t>(col) ? "" : r.substr(col - 1, len);
  }
  void finish() {
    term.send(" ");
    ASSERT_TRUE(term.wait_for("OPTION No.4 menu links you to the PSION LZ"));
    term.send("q");
    EXPECT_EQ(term.wait_exit(), 0);
  }

  TempDir dir;
  TempDir paks;
  std::unique_ptr<OrgcomSimProcess> sim;
  PtyTerminal term;
};

TEST_F(PsionEndToEnd, SendThreeFilesTheSecondAScheduleFile) {
  const auto test = control_file(1, 9, 91);
  const auto third = control_file(15, 11, 91);
  dir.write("TEST.191", test);
  dir.write("SCHED.SCH", std::vector<std::uint8_t>(393, 7));
  dir.write("THIRD.B91", third);
  start();
  query('1', 'a');
  ASSERT_TRUE(term.wait_for("indicate end of list")) << term.screen_text();
  term.send("TEST.191\rSCHED.SCH\rTHIRD.B91\r\r");
  ASSERT_TRUE(term.wait_for("THIRD.B91   ", seconds(30))) << term.screen_text();
  ASSERT_TRUE(term.wait_for("PRESS ANY KEY TO CONTINUE", seconds(30))) << term.screen_text();
  EXPECT_EQ(at(2, 17, 11), "TEST.191   ");
  EXPECT_EQ(at(2, 49, 12), "THIRD.B91   ");
  EXPECT_EQ(at(17, 1, 9), "SCHED.SCH");
  EXPECT_FALSE(term.contains("All files successfully transferred"));
  auto file = [](const std::string& name, const std::vector<std::uint8_t>& bytes) {
    return "1111111111" + name + text_of({bytes.begin(), bytes.begin() + 582}) +
           std::string(20, ' ') + "\x1A";
  };
  EXPECT_EQ(wire(),
            "HHHHHHHHHHAAAAAAAAAA" + file("TEST    .191", test) + file("THIRD   .B91", third));
  EXPECT_EQ(paks.read("A/TEST.191"), test);
  EXPECT_EQ(paks.read("A/THIRD.B91"), third);
  finish();
}

TEST_F(PsionEndToEnd, APakFullOnTheFirstFile) {
  dir.write("TEST.191", control_file(1, 9, 91));
  start({"--fault", "pak-full"});
  query('1', 'a');
  ASSERT_TRUE(term.wait_for("indicate end of list"));
  term.send("TEST.191\r\r");
  ASSERT_TRUE(term.wait_for("Your PSION PAK appears to be FULL", seconds(15)))
      << term.screen_text();
  EXPECT_EQ(at(17, 1, 8), "TEST.191");
  EXPECT_EQ(wire(), "HHHHHHHHHHAAAAAAAAAA1111111111");
  finish();
}

TEST_F(PsionEndToEnd, GetNamesTheFilesFromTheirPsionNamesAndStartDates) {
  const auto plain = control_file(1, 9, 91);
  const auto dated = control_file(15, 11, 91);
  start();
  paks.write("A/TEST.191", plain);
  paks.write("A/TEST.XYZ", dated);
  query('2', 'a');
  ASSERT_TRUE(term.wait_for("TEST    .XYZ", seconds(20))) << term.screen_text();
  ASSERT_TRUE(term.wait_for("PRESS ANY KEY TO CONTINUE", seconds(20))) << term.screen_text();
  EXPECT_EQ(dir.read("TEST.191"), plain);
  EXPECT_EQ(dir.read("TEST.B91"), dated);
  finish();
}

TEST_F(PsionEndToEnd, GetFromAnEmptyPakShowsOrgcomsText) {
  start({"--empty-message", "PAK B EMPTY"});
  query('2', 'b');
  ASSERT_TRUE(term.wait_for("PAK B EMPTY", seconds(15))) << term.screen_text();
  EXPECT_EQ(at(22, 20, 11), "PAK B EMPTY");
  finish();
}

TEST_F(PsionEndToEnd, UntrustedNamesStayInTheWorkingDirectory) {
  start({"--fault", "untrusted-names"});
  paks.write("A/TEST.191", control_file(15, 11, 91));
  query('2', 'a');
  // The real file comes after the four untrusted names.
  ASSERT_TRUE(term.wait_for("TEST    .191", seconds(40))) << term.screen_text();
  ASSERT_TRUE(term.wait_for("PRESS ANY KEY TO CONTINUE", seconds(10))) << term.screen_text();
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"$$$.191", "$$$.B91", "CX.191", "ETCX.B91", "TEST.191"}));
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "EVIL.191"));
  finish();
}

TEST_F(PsionEndToEnd, ListSevenNamesOnTwoRows) {
  start();
  for (int i = 1; i <= 7; ++i) paks.write("B/FILE" + std::to_string(i) + ".191", "x");
  query('3', 'b');
  ASSERT_TRUE(term.wait_for("FILE7   .191", seconds(10))) << term.screen_text();
  EXPECT_EQ(at(4, 1, 12), "FILE1   .191");
  EXPECT_EQ(at(4, 65, 12), "FILE5   .191");
  EXPECT_EQ(at(5, 1, 12), "FILE6   .191");
  EXPECT_EQ(at(5, 17, 12), "FILE7   .191");
  finish();
}

TEST_F(PsionEndToEnd, AStreamWithoutItsControlBytesEndsWithAMessage) {
  start({"--fault", "no-name-end"});
  query('3', 'a');
  ASSERT_TRUE(term.wait_for("Aborting COMMS activity", seconds(10))) << term.screen_text();
  finish();
}

TEST_F(PsionEndToEnd, TheCommsLogIsSavedWithCrLf) {
  start({"--log-text", "SITE 1 OK\nSITE 2 NEW DATA\n"});
  term.send("5");
  ASSERT_TRUE(term.wait_for("The control of the transmission is via the PC KEYBOARD"))
      << term.screen_text();
  term.send(" ");
  ASSERT_TRUE(term.wait_for("The logfile will be stored as"));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("The LOG FILE has been saved as", seconds(10))) << term.screen_text();
  std::vector<std::string> logs;
  for (const auto& n : dir.names())
    if (n.ends_with(".LOG")) logs.push_back(n);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(text_of(dir.read(logs[0])), "SITE 1 OK\r\nSITE 2 NEW DATA\r\nENDOFPLOG\x1A");
  EXPECT_TRUE(term.contains(logs[0]));
  finish();
}

TEST_F(PsionEndToEnd, ALogThatNeverEndsIsStoppedWithAMessage) {
  start({"--fault", "endless-log"});
  term.send("5");
  ASSERT_TRUE(term.wait_for("The control of the transmission is via the PC KEYBOARD"));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("The logfile will be stored as"));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("The PSION did not end its log", seconds(30))) << term.screen_text();
  finish();
}

TEST_F(PsionEndToEnd, TheSimulatorsLinkServesAsCom1) {
  // As the README has it: orgcom-sim --link PATH, then LAMPCOM_COM1=PATH.
  const std::string link = (paks.path() / "com1").string();
  sim = std::make_unique<OrgcomSimProcess>(
      std::vector<std::string>{"--dir", paks.path().string(), "--link", link});
  term.start(lampcom_binary(), dir.path().string(), {"LAMPCOM_COM1=" + link});
  ASSERT_TRUE(term.wait_for("within LAMPCOM"));
  term.send(" 4");
  ASSERT_TRUE(term.wait_for("OPTION No.4 menu links you to the PSION LZ"));
  query('3', 'a');
  ASSERT_TRUE(term.wait_for("THERE ARE NO DATA FILES ON THIS PAK", seconds(10)))
      << term.screen_text();
  finish();
}

TEST_F(PsionEndToEnd, ASilentPsionFailsTheLinkCheck) {
  start({"--fault", "silent"});
  term.send("2");
  ASSERT_TRUE(term.wait_for("has not been correctly set up", seconds(5))) << term.screen_text();
  term.send("x");
  ASSERT_TRUE(term.wait_for("OPTION No.4 menu links you to the PSION LZ"));
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

}  // namespace
}  // namespace lampcom::testing
