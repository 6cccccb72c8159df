// The Psion link end to end: build/lampcom on a pseudo-terminal of its own,
// its serial port on the pseudo-terminal of build/orgcom-sim.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "tests/e2e/orgcom_sim_process.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/psion/psion_fixture.h"

namespace lampcom::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using Steady = std::chrono::steady_clock;

// How late the test may see a step after the program has taken it.
constexpr std::chrono::milliseconds kLatency{200};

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
  void start(std::vector<std::string> sim_args = {}, double pauses = kNoPauses,
             std::vector<std::string> env = {}) {
    fs::create_directories(paks.path() / "A");
    fs::create_directories(paks.path() / "B");
    sim_args.insert(sim_args.end(),
                    {"--dir", paks.path().string(), "--record", (paks.path() / "wire").string()});
    sim = std::make_unique<OrgcomSimProcess>(sim_args);
    // The register beside ORGCOM's PAKs: the working directory holds only
    // what the link puts there.
    env.insert(env.end(),
               {sim->com1(), "LAMPCOM_REGISTER=" + (paks.path() / "LAMPCOM.DB").string()});
    term.start(lampcom_binary(), dir.path().string(), env, pauses);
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
  // When the wire first holds `bytes` (looked at every few milliseconds);
  // fails the test when they do not come within ten seconds.
  Steady::time_point on_wire(const std::string& bytes) const {
    const auto deadline = Steady::now() + seconds(10);
    while (wire().find(bytes) == std::string::npos) {
      if (Steady::now() > deadline) {
        ADD_FAILURE() << "not on the wire: " << bytes.size() << " bytes";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return Steady::now();
  }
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

// The one test of the waits of a send as operators have them: ORGCOM gets
// 2 s before the send command, 1 s before the name, 3 s before the data and
// 1 s after the file has been confirmed. Each is timed from the wire as the
// simulator records it. The start-up tone and the held messages have their
// own test and take no time here.
TEST_F(PsionEndToEnd, SendOneFileWithTheWaitsOrgcomNeeds) {
  const auto test = control_file(1, 9, 91);
  dir.write("TEST.191", test);
  start({}, kNoPauses, {pause_scale_of(timing::PauseKind::kLink, kRealPauses)});
  query('1', 'a');
  ASSERT_TRUE(term.wait_for("indicate end of list")) << term.screen_text();
  const std::string command = "HHHHHHHHHHAAAAAAAAAA1111111111";
  const std::string name = command + "TEST    .191";
  const std::string file =
      name + text_of({test.begin(), test.begin() + 582}) + std::string(20, ' ') + "\x1A";
  term.send("TEST.191\r\r");
  const auto typed = Steady::now();
  const auto commanded = on_wire(command);
  const auto named = on_wire(name);
  const auto with_data = on_wire(name + text_of({test.front()}));
  const auto sent = on_wire(file);
  ASSERT_TRUE(term.wait_for("PRESS ANY KEY TO CONTINUE", seconds(10))) << term.screen_text();
  const auto done = Steady::now();
  EXPECT_GE(commanded - typed, seconds(2) - kLatency);
  EXPECT_GE(named - commanded, seconds(1) - kLatency);
  EXPECT_GE(with_data - named, seconds(3) - kLatency);
  EXPECT_GE(done - sent, seconds(1) - kLatency);
  EXPECT_EQ(at(2, 17, 11), "TEST.191   ");
  EXPECT_TRUE(term.contains("All files successfully transferred"));
  EXPECT_EQ(wire(), file);
  EXPECT_EQ(paks.read("A/TEST.191"), test);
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

}  // namespace
}  // namespace lampcom::testing
