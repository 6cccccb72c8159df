// The real program on a pseudo-terminal with beaconeer-sim or orgcom-sim at
// the other end, and `lampcom units` afterwards: what the operator did is in
// the register; a register held, damaged, read-only or on a full disc
// changes nothing on the screens but one line, and loses no record.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tests/e2e/orgcom_sim_process.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"
#include "tests/register/register_fixture.h"
#include "tests/unit/sim_process.h"

namespace lampcom::testing {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr const char* kLinkMenu = "CHOOSE.... 1,2,3,4,5,6";
// Only the fixed beginning of the note; the reason follows the bracket and differs from test to
// test.
constexpr const char* kNote = "Record not in LAMPCOM.DB (";

Bytes loaded_file() {
  Bytes file = control_data_file(2, 9, 91, 5);
  file[20] = 0x53;
  return file;
}

class RegisterE2e : public ::testing::Test {
 protected:
  // `lampcom units` looks for the spare fallback where the program put it.
  // The home directory is a fresh one too, so the note names the folder as
  // ~/lampcom.
  RegisterE2e() {
    ::setenv("XDG_STATE_HOME", state_.path().c_str(), 1);
    ::setenv("HOME", state_.path().c_str(), 1);
  }

  // The program in `dir_` (or `work` when given), KEEP.189 loaded, sub-menu 3.
  void start(const std::vector<std::string>& sim_options, const std::string& work = {},
             const std::vector<std::string>& env = {}) {
    work_ = work.empty() ? dir_.path().string() : work;
    sim_ = std::make_unique<SimProcess>(sim_options);
    {
      std::ofstream f(work_ + "/KEEP.189", std::ios::binary);
      const Bytes b = loaded_file();
      f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::vector<std::string> environment = {"LAMPCOM_COM1=" + sim_->device(),
                                            "XDG_STATE_HOME=" + state_.path().string(),
                                            "HOME=" + state_.path().string()};
    environment.insert(environment.end(), env.begin(), env.end());
    term_->start(lampcom_binary(), work_, environment);
    ASSERT_TRUE(term_->wait_for("within LAMPCOM")) << term_->screen_text();
    term_->send(" 21");
    ASSERT_TRUE(term_->wait_for("that you are going to Load,Save or Delete"));
    term_->send("KEEP.189\rL");
    ASSERT_TRUE(term_->wait_for("OPTION No. 2 menu")) << term_->screen_text();
    term_->send("5");
    ASSERT_TRUE(term_->wait_for(kLinkMenu)) << term_->screen_text();
  }
  void back_to_menu() {
    term_->send(" ");
    const auto end = std::chrono::steady_clock::now() + seconds(5);
    while (term_->contains("PRESS ANY KEY TO CONTINUE") && std::chrono::steady_clock::now() < end)
      term_->pump(milliseconds(20));
    ASSERT_TRUE(term_->wait_for(kLinkMenu)) << term_->screen_text();
  }
  // Option 1 to its report; the row of the note is returned.
  std::string clock_read() {
    term_->send("1x");
    EXPECT_TRUE(term_->wait_for("TIME ERROR....", seconds(10))) << term_->screen_text();
    term_->pump(milliseconds(200));
    return term_->row(16);
  }
  ProgramResult units(std::vector<std::string> args) {
    args.insert(args.begin(), {"units", "--register", work_ + "/LAMPCOM.DB"});
    return run_program(lampcom_binary(), args);
  }

  TempDir dir_;
  TempDir state_;  // the operator's own state directory, for the spare fallback
  std::string work_;
  std::unique_ptr<SimProcess> sim_;
  std::unique_ptr<PtyTerminal> term_ = std::make_unique<PtyTerminal>();
};

TEST_F(RegisterE2e, Option6ThenUnitsShowsTheUnitWithTheFileTheChecksumAndAgreed) {
  start({"--unit-number", "1234"});
  term_->send("6x");
  ASSERT_TRUE(term_->wait_for("If the checksums agree", seconds(15))) << term_->screen_text();
  const long pc_sum =
      std::strtol(term_->row(20).c_str() + term_->row(20).rfind('.') + 1, nullptr, 10);
  back_to_menu();
  const auto r = units({});
  EXPECT_EQ(r.status, 1) << "KEEP.189 is a plan of 1991: " << r.out << r.err;
  EXPECT_NE(r.out.find(" plan ended"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n1234 "), std::string::npos) << r.out;
  // Agreed: the holds column says no more than the file and its checksum.
  EXPECT_NE(r.out.find(" KEEP.189 #" + std::to_string(pc_sum) + " "), std::string::npos)
      << r.out << "\n"
      << pc_sum;
  EXPECT_FALSE(dir_.exists("LAMPCOM.REG.txt"));
}

TEST_F(RegisterE2e, ASendToAFaultyUnitIsRecordedAsABreakWithItsReason) {
  start({"--stop-after", "0"});
  term_->send("4");
  ASSERT_TRUE(term_->wait_for("There has been a break in the RS232C SERIAL LINK", seconds(15)))
      << term_->screen_text();
  // The screen says it in a few words, the record as the port said it.
  const std::string row = term_->row(20);
  ASSERT_NE(row.find(": no reply in "), std::string::npos) << row;
  const std::string reason = row.substr(3, row.find(": no reply in") - 3) + ": no reply within ";
  back_to_menu();
  const auto r = units({"--all", "--csv"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(",send and check,KEEP.189,"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("break: " + reason), std::string::npos) << r.out << "\n" << reason;
}

TEST_F(RegisterE2e, AGetIsRecordedWithTheUnitsBytesAndItsExportEqualsTheFileSavedFromTheMenus) {
  dir_.write("OTHER.492", control_data_file(1, 4, 92, 77));
  // A get reads no unit number of its own: with the unit read first its
  // record names the unit.
  start({"--data", dir_.file("OTHER.492").string()}, {}, {"LAMPCOM_READ_UNIT=1"});
  clock_read();
  back_to_menu();
  term_->send("5");
  ASSERT_TRUE(term_->wait_for("Data now in the computer", seconds(10))) << term_->screen_text();
  back_to_menu();
  term_->send("\r1");  // sub-menu 2, then load/save/delete
  ASSERT_TRUE(term_->wait_for("that you are going to Load,Save or Delete")) << term_->screen_text();
  term_->send("GOT.492\rS");
  const auto end = std::chrono::steady_clock::now() + seconds(10);
  while (!dir_.exists("GOT.492") && std::chrono::steady_clock::now() < end)
    term_->pump(milliseconds(50));
  term_->pump(milliseconds(300));
  ASSERT_TRUE(dir_.exists("GOT.492")) << term_->screen_text();
  const auto history = units({"--history", "1234"});
  EXPECT_NE(history.out.find(" 1234  get                         done"), std::string::npos)
      << "what was got comes from no file: " << history.out;
  const auto e = units({"--export", "1234", "-o", dir_.file("UNIT.492").string()});
  ASSERT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(dir_.read("UNIT.492"), dir_.read("GOT.492"));
  EXPECT_EQ(dir_.read("UNIT.492"), dir_.read("OTHER.492"));
}

TEST_F(RegisterE2e, ARegisterHeldByAnotherWriterShowsOneLineAndLosesNoRecord) {
  start({});
  sqlite3* other = nullptr;
  {
    const std::string first = clock_read();
    EXPECT_EQ(first.find(kNote), std::string::npos) << first;
    back_to_menu();
  }
  sqlite3_open(dir_.file("LAMPCOM.DB").c_str(), &other);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string note = clock_read();
  EXPECT_NE(note.find(std::string(kNote) + "locked); kept in LAMPCOM.REG.txt"), std::string::npos)
      << term_->screen_text();
  EXPECT_NE(term_->row(10).find("BEACONEER UNIT No.... 1234"), std::string::npos);
  EXPECT_NE(term_->row(14).find("TIME ERROR"), std::string::npos);
  back_to_menu();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_EQ(clock_read().find(kNote), std::string::npos);
  back_to_menu();
  const auto r = units({"--history", "1234", "--csv"});
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out;
  EXPECT_FALSE(dir_.exists("LAMPCOM.REG.txt")) << file_lines(dir_.file("LAMPCOM.REG.txt")).at(0);
}

TEST_F(RegisterE2e, ADamagedRegisterIsLeftAsItIsAndTheRecordsGoToTheFallback) {
  dir_.write("LAMPCOM.DB", std::string(8192, '\x5A'));
  start({});
  const std::string note = clock_read();
  EXPECT_NE(note.find(std::string(kNote) + "not a LAMPCOM register"), std::string::npos)
      << term_->screen_text();
  back_to_menu();
  EXPECT_EQ(dir_.read("LAMPCOM.DB"), std::vector<unsigned char>(8192, 0x5A));
  // The intent before the first byte, then the record.
  EXPECT_EQ(file_lines(dir_.file("LAMPCOM.REG.txt")).size(), 2u);
  const auto r = units({});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("not a LAMPCOM register"), std::string::npos) << r.err;
}

// Four rounds of three finished reads make 12 records shown. Each round also ends with a read cut
// short, which may or may not have been recorded, so between 12 and 16 records must be found.
TEST_F(RegisterE2e, SigkillDuringManyOperationsLosesNoRecordShownAndLeavesTheRegisterWhole) {
  std::size_t shown = 0;
  for (int round = 0; round < 4; ++round) {
    if (round > 0) {
      // Ends the program that the round before left in the middle of a read, with no chance to
      // tidy up. The same directory is used again, so the next start has to cope with whatever it
      // finds there.
      term_->kill(SIGKILL);
      term_.reset();
      term_ = std::make_unique<PtyTerminal>();
      sim_.reset();
    }
    start({});
    for (int i = 0; i < 3; ++i) {
      clock_read();
      ++shown;
      back_to_menu();
    }
    // Killed in the middle of the next one, wherever it is.
    term_->send("1x");
    // Waits 0, 40, 80 and 120 ms in turn, so that the kill strikes a different point of the
    // operation in each round.
    term_->pump(milliseconds(40 * round));
  }
  term_->kill(SIGKILL);
  term_.reset();  // waits for the program's end
  const std::string db = dir_.file("LAMPCOM.DB").string();
  EXPECT_EQ(query(db, "PRAGMA integrity_check").at(0), "ok");
  // A record counts wherever it ended up, in the register or still in the fallback file.
  const auto records = record_count(db) + file_lines(dir_.file("LAMPCOM.REG.txt")).size();
  EXPECT_GE(records, shown);
  // At most one extra for each round; a larger sum would mean that records had been stored twice.
  EXPECT_LE(records, shown + 4);
}

// The program's own records make a whole chain; a byte changed in the
// stored data, or a record deleted, is named by --verify.
TEST_F(RegisterE2e, VerifyNamesAChangedByteAndADeletedRecord) {
  start({});
  for (int i = 0; i < 3; ++i) {
    clock_read();
    back_to_menu();
  }
  term_->send("4");
  ASSERT_TRUE(term_->wait_for("If the checksums agree", seconds(15))) << term_->screen_text();
  back_to_menu();
  term_->send("\rq");
  ASSERT_EQ(term_->wait_exit(), 0) << term_->screen_text();
  term_.reset();
  const std::string db = dir_.file("LAMPCOM.DB").string();
  const auto whole = units({"--verify"});
  EXPECT_EQ(whole.status, 0) << whole.out << whole.err;
  EXPECT_EQ(whole.out.rfind("the chain is whole: 4 records; last link ", 0), 0u) << whole.out;
  const auto ids = query(db, "SELECT id FROM records ORDER BY rowid");
  ASSERT_EQ(ids.size(), 4u);
  query(db,
        "UPDATE record_bytes SET data = CAST(replace(CAST(data AS TEXT), char(1), char(2)) "
        "AS BLOB) WHERE id = '" +
            ids[3] + "'");
  query(db, "DELETE FROM records WHERE id = '" + ids[1] + "'");
  const auto broken = units({"--verify"});
  EXPECT_EQ(broken.status, 1) << broken.out;
  EXPECT_NE(broken.out.find("record " + ids[1] + ": removed"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find("record " + ids[3] + " ("), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find(" send and check): changed"), std::string::npos) << broken.out;
}

// Killed at once after "Data sent": the unit holds the new plan, and the
// register says the send was broken off, and what the unit holds is not
// known.
TEST_F(RegisterE2e, ASigkillAfterDataSentLeavesASendBrokenOff) {
  start({}, {}, {"LAMPCOM_READ_UNIT=1"});
  term_->send("4");
  ASSERT_TRUE(term_->wait_for("Data sent", seconds(10))) << term_->screen_text();
  term_->kill(SIGKILL);
  term_.reset();
  const auto all = units({"--all", "--wide"});
  EXPECT_EQ(all.status, 1) << all.out << all.err;
  EXPECT_NE(all.out.find("send and check"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("broken off: the unit may hold part of it"), std::string::npos) << all.out;
  const auto list = units({"--wide"});
  EXPECT_NE(list.out.find("not known: the send and check of "), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("last send broken off"), std::string::npos) << list.out;
}

// What someone else planted at the register's names: the menus never wait
// on it, never write through it, and keep the record in the operator's own
// folder.
TEST_F(RegisterE2e, PlantedRegisterFilesAreRefusedAndTheRecordKeptInTheOperatorsFolder) {
  TempDir outside;
  outside.write("shadow", std::string("root:x:0:0\n"));
  ASSERT_EQ(::mkfifo(dir_.file("LAMPCOM.DB").c_str(), 0600), 0);
  std::filesystem::create_symlink(outside.file("shadow"), dir_.file("LAMPCOM.REG.txt"));
  start({});
  const std::string note = clock_read();
  EXPECT_NE(note.find("Record not in LAMPCOM.DB (not a file); kept in ~/lampcom"),
            std::string::npos)
      << term_->screen_text();
  back_to_menu();
  term_->send("\r\rq");
  ASSERT_EQ(term_->wait_exit(), 0) << term_->screen_text();
  const auto shadow = outside.read("shadow");
  EXPECT_EQ(std::string(shadow.begin(), shadow.end()), "root:x:0:0\n");
  EXPECT_EQ(outside.names(), std::vector<std::string>{"shadow"});
  std::size_t kept = 0;
  for (const auto& f : std::filesystem::directory_iterator(state_.path() / "lampcom"))
    kept += file_lines(f.path()).size();
  // The intent before the first byte, then the record.
  EXPECT_EQ(kept, 2u);
}

// The working directory on a file system of its own, in this test's own
// mount namespace (root only, as in CI).
class RegisterOnItsOwnDiscE2e : public RegisterE2e {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    ASSERT_EQ(::unshare(CLONE_NEWNS), 0);
    ASSERT_EQ(::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr), 0);
    std::filesystem::create_directories(disc_);
  }
  // The mount point is left an empty directory, which the temporary
  // directory's removal takes with it.
  void TearDown() override { ::umount2(disc_.c_str(), MNT_DETACH); }
  void mount_disc(const std::string& options) {
    ASSERT_EQ(::mount("tmpfs", disc_.c_str(), "tmpfs", 0, options.c_str()), 0);
  }
  std::filesystem::path disc_ = dir_.file("disc");
};

TEST_F(RegisterOnItsOwnDiscE2e, AReadOnlyDirectoryShowsOneLineAndTheRecordIsTakenInLater) {
  mount_disc("size=4m");
  start({}, disc_.string());
  EXPECT_EQ(clock_read().find(kNote), std::string::npos);
  back_to_menu();
  // The next day the operator works from a write-protected copy.
  term_->send("\r\rq");
  ASSERT_EQ(term_->wait_exit(), 0) << term_->screen_text();
  term_.reset();
  sim_.reset();
  ASSERT_EQ(::mount(nullptr, disc_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
      << std::strerror(errno);
  term_ = std::make_unique<PtyTerminal>();
  sim_ = std::make_unique<SimProcess>(std::vector<std::string>{});
  term_->start(lampcom_binary(), work_,
               {"LAMPCOM_COM1=" + sim_->device(), "XDG_STATE_HOME=" + state_.path().string(),
                "HOME=" + state_.path().string()});
  ASSERT_TRUE(term_->wait_for("within LAMPCOM")) << term_->screen_text();
  term_->send(" 3");
  ASSERT_TRUE(term_->wait_for(kLinkMenu)) << term_->screen_text();
  const std::string note = clock_read();
  EXPECT_NE(note.find(kNote), std::string::npos) << term_->screen_text();
  // SQLite says "read-only" or "cannot be opened", as the journal's files are
  // there or not; the record went to the operator's own folder either way.
  EXPECT_NE(note.find("); kept in ~/lampcom"), std::string::npos) << note;
  EXPECT_NE(term_->row(14).find("TIME ERROR"), std::string::npos);
  back_to_menu();
  term_->send("\rq");
  ASSERT_EQ(term_->wait_exit(), 0) << term_->screen_text();
  term_.reset();
  sim_.reset();
  ASSERT_EQ(::mount(nullptr, disc_.c_str(), nullptr, MS_REMOUNT, nullptr), 0);
  const auto r = units({"--history", "1234"});
  // The header, two records, the summary.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 4) << r.out << r.err;
  EXPECT_EQ(query(disc_.string() + "/LAMPCOM.DB", "PRAGMA integrity_check").at(0), "ok");
  EXPECT_TRUE(std::filesystem::is_empty(state_.path() / "lampcom")) << "taken in";
}

TEST_F(RegisterOnItsOwnDiscE2e, AFullDiscShowsOneLineAndTheRecordIsTakenInLater) {
  mount_disc("size=512k");
  start({}, disc_.string());
  EXPECT_EQ(clock_read().find(kNote), std::string::npos);
  back_to_menu();
  const std::string filler = disc_.string() + "/FILLER";
  {
    std::ofstream f(filler, std::ios::binary);
    const std::string block(4096, 'x');
    while (f.write(block.data(), block.size())) {
    }
  }
  const std::string note = clock_read();
  EXPECT_NE(note.find(kNote), std::string::npos) << term_->screen_text();
  back_to_menu();
  std::filesystem::remove(filler);
  EXPECT_EQ(clock_read().find(kNote), std::string::npos);
  back_to_menu();
  const auto r = units({"--history", "1234"});
  // The header, three records, the summary.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 5) << r.out << r.err;
  EXPECT_EQ(query(disc_.string() + "/LAMPCOM.DB", "PRAGMA integrity_check").at(0), "ok");
}

TEST(RegisterPsionE2e, APsionSendIsRecordedWithItsNames) {
  TempDir dir, paks;
  std::filesystem::create_directories(paks.path() / "A");
  dir.write("TEST.191", loaded_file());
  OrgcomSimProcess sim({"--dir", paks.path().string()});
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {sim.com1()});
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send(" 41");
  ASSERT_TRUE(term.wait_for("Press  A or B")) << term.screen_text();
  term.send("a");
  ASSERT_TRUE(term.wait_for("This is Your PSION System configuration", seconds(10)));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("indicate end of list")) << term.screen_text();
  term.send("TEST.191\r\r");
  ASSERT_TRUE(term.wait_for("All files successfully transferred", seconds(20)))
      << term.screen_text();
  const auto r = run_program(lampcom_binary(),
                             {"units", "--register", dir.file("LAMPCOM.DB").string(), "--all"});
  EXPECT_NE(r.out.find(" -     psion send     A: TEST.191"), std::string::npos) << r.out << r.err;
  const auto wide =
      run_program(lampcom_binary(),
                  {"units", "--register", dir.file("LAMPCOM.DB").string(), "--all", "--wide"});
  EXPECT_NE(wide.out.find(" A: TEST.191=TEST    .191 "), std::string::npos) << wide.out;
}

TEST(RegisterPsionE2e, AGetOntoAnExistingFileKeepsTheOldOneAndTheRegisterNamesIt) {
  TempDir dir, paks;
  std::filesystem::create_directories(paks.path() / "A");
  const Bytes master = loaded_file();
  Bytes other = control_data_file(2, 9, 91, 6);
  dir.write("TEST.191", master);
  paks.write("A/TEST.191", other);
  OrgcomSimProcess sim({"--dir", paks.path().string()});
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {sim.com1()});
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send(" 42");
  ASSERT_TRUE(term.wait_for("Press  A or B")) << term.screen_text();
  term.send("a");
  ASSERT_TRUE(term.wait_for("This is Your PSION System configuration", seconds(10)));
  term.send(" ");
  ASSERT_TRUE(term.wait_for("TEST.191 replaced; the old one kept as TEST.191.~1~", seconds(20)))
      << term.screen_text();
  ASSERT_TRUE(term.wait_for("PRESS ANY KEY TO CONTINUE", seconds(20))) << term.screen_text();
  EXPECT_EQ(dir.read("TEST.191.~1~"), master);
  EXPECT_EQ(dir.read("TEST.191"), other);
  const auto r =
      run_program(lampcom_binary(),
                  {"units", "--register", dir.file("LAMPCOM.DB").string(), "--all", "--wide"});
  EXPECT_NE(r.out.find("TEST.191 replaced; the old one kept as TEST.191.~1~"), std::string::npos)
      << r.out << r.err;
}

}  // namespace
}  // namespace lampcom::testing

namespace lampcom::testing {
namespace {

// The cells of one CSV line, quotes taken off.
std::vector<std::string> csv_cells(const std::string& line) {
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      cells.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      cells.emplace_back();
    } else {
      cells.back() += c;
    }
  }
  return cells;
}

// One run of a technician going from unit to unit: option 1 on unit 1001,
// then the lead goes into unit 2002 for a send (option 4) and a get (option
// 5). COM1 is a link the test points from the one simulator to the other
// between the operations, as the lead moves; each simulator keeps what it
// received.
struct TwoUnitRun {
  std::vector<std::string> units;     // each record's unit, in order
  std::vector<std::string> read;      // each record's unit_read
  std::vector<std::string> outcomes;  // each record's outcome
  Bytes wire_1001, wire_2002;
};

TwoUnitRun run_across_two_units(bool read_unit) {
  TempDir dir, state;
  TwoUnitRun out;
  dir.write("KEEP.189", loaded_file());
  dir.write("OTHER.492", control_data_file(1, 4, 92, 77));
  const std::string log_1001 = dir.file("1001.bin").string();
  const std::string log_2002 = dir.file("2002.bin").string();
  SimProcess first({"--unit-number", "1001", "--log", log_1001});
  SimProcess next(
      {"--unit-number", "2002", "--data", dir.file("OTHER.492").string(), "--log", log_2002});
  const auto com1 = dir.file("COM1");
  std::filesystem::create_symlink(first.device(), com1);

  std::vector<std::string> env = {"LAMPCOM_COM1=" + com1.string(),
                                  "XDG_STATE_HOME=" + state.path().string(),
                                  "HOME=" + state.path().string()};
  if (read_unit) env.push_back("LAMPCOM_READ_UNIT=1");
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), env);
  auto back_to_menu = [&term] {
    term.send(" ");
    const auto end = std::chrono::steady_clock::now() + seconds(5);
    while (term.contains("PRESS ANY KEY TO CONTINUE") && std::chrono::steady_clock::now() < end)
      term.pump(milliseconds(20));
    EXPECT_TRUE(term.wait_for(kLinkMenu)) << term.screen_text();
  };
  EXPECT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send(" 21");
  EXPECT_TRUE(term.wait_for("that you are going to Load,Save or Delete"));
  term.send("KEEP.189\rL");
  EXPECT_TRUE(term.wait_for("OPTION No. 2 menu")) << term.screen_text();
  term.send("5");
  EXPECT_TRUE(term.wait_for(kLinkMenu)) << term.screen_text();

  term.send("1x");
  EXPECT_TRUE(term.wait_for("BEACONEER UNIT No.... 1001", seconds(10))) << term.screen_text();
  back_to_menu();
  // The lead goes into the next unit: the link is replaced whole, never
  // missing for a moment.
  const auto moved = dir.file("COM1.next");
  std::filesystem::create_symlink(next.device(), moved);
  std::filesystem::rename(moved, com1);
  term.send("4");
  EXPECT_TRUE(term.wait_for("If the checksums agree", seconds(15))) << term.screen_text();
  back_to_menu();
  term.send("5");
  EXPECT_TRUE(term.wait_for("Data now in the computer", seconds(10))) << term.screen_text();
  back_to_menu();
  term.send("\rq");
  EXPECT_EQ(term.wait_exit(), 0) << term.screen_text();

  const auto r =
      run_program(lampcom_binary(),
                  {"units", "--register", dir.file("LAMPCOM.DB").string(), "--all", "--csv=plain"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  std::istringstream lines(r.out);
  std::string line;
  std::getline(lines, line);
  const auto header = csv_cells(line);
  auto column = [&header](const std::string& name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  const std::size_t unit = column("unit"), read = column("unit_read"), outcome = column("outcome");
  EXPECT_LT(std::max({unit, read, outcome}), header.size()) << line;
  while (std::getline(lines, line)) {
    const auto cells = csv_cells(line);
    if (cells.size() != header.size()) {
      ADD_FAILURE() << "a record of " << cells.size() << " cells: " << line;
      continue;
    }
    out.units.push_back(cells[unit]);
    out.read.push_back(cells[read]);
    out.outcomes.push_back(cells[outcome]);
  }
  out.wire_1001 = dir.read("1001.bin");
  out.wire_2002 = dir.read("2002.bin");
  return out;
}

// Each record names only the unit its own operation read: the send and the
// get after the switch read no number and say so, unless the unit is read
// first, which puts that read, and nothing else, in front of each on the
// wire.
TEST(RegisterUnitSwitchE2e, EachRecordNamesTheUnitItsOperationReadAcrossARealSwitch) {
  const TwoUnitRun plain = run_across_two_units(false);
  EXPECT_EQ(plain.units, (std::vector<std::string>{"1001", "", ""}));
  EXPECT_EQ(plain.read, (std::vector<std::string>{"yes", "no", "no"}));
  const TwoUnitRun read = run_across_two_units(true);
  EXPECT_EQ(read.units, (std::vector<std::string>{"1001", "2002", "2002"}));
  EXPECT_EQ(read.read, (std::vector<std::string>{"yes", "yes", "yes"}));
  for (const auto* run : {&plain, &read})
    for (const auto& o : run->outcomes) EXPECT_EQ(o.rfind("done", 0), 0u) << o;

  // Unit 1001 heard option 1 alone, the same either way.
  EXPECT_EQ(read.wire_1001, plain.wire_1001);
  EXPECT_EQ(plain.wire_1001, (Bytes{0x7F, '6', '3'}));
  // Unit 2002: the send with its check, then the get; with the unit read
  // first, the wake-up, "6" and the clock's "3" before each.
  const Bytes get = {0x7F, '1', '5', 0, '5', 1, '5', 2, '5', 3};
  const Bytes number_and_clock = {0x7F, '6', '3'};
  ASSERT_GT(plain.wire_2002.size(), get.size());
  const auto send_end = plain.wire_2002.end() - static_cast<std::ptrdiff_t>(get.size());
  EXPECT_EQ(Bytes(send_end, plain.wire_2002.end()), get);
  Bytes expected = number_and_clock;
  expected.insert(expected.end(), plain.wire_2002.begin(), send_end);
  expected.insert(expected.end(), number_and_clock.begin(), number_and_clock.end());
  expected.insert(expected.end(), get.begin(), get.end());
  EXPECT_EQ(read.wire_2002, expected);
}

}  // namespace
}  // namespace lampcom::testing
