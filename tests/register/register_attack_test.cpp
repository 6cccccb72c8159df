// The register's files as someone else may have left them: a link to a file
// that is not the operator's, a FIFO, a device, a link to nothing, a
// register carrying SQL of its own, a fallback far too large. `lampcom units`
// (the real program) refuses each at once with one line and writes nothing
// outside; what it may read it reads without changing it.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "register/keeping_register.h"
#include "register/record_json.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"
#include "tests/register/register_fixture.h"

namespace lampcom::testing {
namespace {

using std::chrono::seconds;

// A register of two records (unit 1234: a clock read and a send).
void make_register(const std::filesystem::path& db) {
  // The keeper is closed when the function returns, so the callers may then change the file with
  // SQLite or read its bytes.
  reg::KeepingRegister keeper(db.string(), test_keeper());
  auto read = make_record("clock read", 1234, "2026-12-22 10:00:00");
  read.unit_number_read = true;
  auto send = make_record("send and check", 1234, "2026-12-22 10:05:00");
  send.data = plan_bytes(1, 9, 26, 3);
  send.outcome = "done";
  // keep gives nothing when the record went in and a text when it did not. A failed ASSERT leaves
  // this helper only; the test that called it goes on.
  ASSERT_EQ(keeper.keep(read), std::nullopt);
  ASSERT_EQ(keeper.keep(send), std::nullopt);
}

// Goes straight to the file with SQLite, past the register's own code, to plant what that code
// would not write.
void sql(const std::filesystem::path& db, const std::string& text) {
  sqlite3* h = nullptr;
  ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
  char* why = nullptr;
  // SQLite sets the message only on an error, and a null pointer must not be streamed, hence the
  // empty text in its place.
  EXPECT_EQ(sqlite3_exec(h, text.c_str(), nullptr, nullptr, &why), SQLITE_OK) << (why ? why : "");
  // The message was allocated by SQLite and must go back through its own free, which accepts null.
  sqlite3_free(why);
  sqlite3_close(h);
}

// Read as binary, so that a comparison is byte for byte. A file that cannot be opened gives an
// empty string.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), {}};
}

// Counts line ends, so a last line without one is not counted.
std::size_t lines_of(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Attack {
  const char* name;
  // Plants the attack in `work` (where LAMPCOM.DB is looked for) and
  // `outside` (a folder of someone else's); gives the arguments after
  // `units --register work/LAMPCOM.DB`.
  std::function<std::vector<std::string>(const TempDir& work, const TempDir& outside)> plant;
  int status;
  const char* said;  // in the one line on standard error
};

// Built on the first call, so the list is ready when the suite asks for its parameters at
// start-up.
const std::vector<Attack>& attacks() {
  static const std::vector<Attack> all = {
      {"FallbackLinkedToAFileOfSomeoneElses",
       [](const TempDir& w, const TempDir& o) {
         // The register itself is a good one, so the fallback beside it is the only ground for
         // refusing.
         make_register(w.file("LAMPCOM.DB"));
         o.write("shadow", std::string("root:x:0:0\n\n\nsecret\n"));
         std::filesystem::create_symlink(o.file("shadow"), w.file("LAMPCOM.REG.txt"));
         return std::vector<std::string>{};
       },
       2, "LAMPCOM.REG.txt: is a symbolic link, not a fallback file; left alone"},
      {"FallbackIsAFifo",
       [](const TempDir& w, const TempDir&) {
         // Opening a FIFO to read waits until someone opens it to write. A program that opened it
         // before looking at its kind would hang until the time limit.
         make_register(w.file("LAMPCOM.DB"));
         ::mkfifo(w.file("LAMPCOM.REG.txt").c_str(), 0600);
         return std::vector<std::string>{};
       },
       2, "LAMPCOM.REG.txt: is a FIFO (a named pipe), not a file; left alone"},
      {"FallbackIsAHugeSparseFile",
       [](const TempDir& w, const TempDir&) {
         make_register(w.file("LAMPCOM.DB"));
         // The comma first creates the file, since resize_file needs one that exists, and then
         // gives its path. 1536 << 20 is 1610612736 bytes, 1.5 GiB, which a file system with
         // sparse files holds without storing them.
         std::filesystem::resize_file(
             (std::ofstream(w.file("LAMPCOM.REG.txt")), w.file("LAMPCOM.REG.txt")),
             std::uintmax_t{1536} << 20);
         return std::vector<std::string>{};
       },
       2, "bytes, far more than records; left as it is"},
      {"RegisterIsAFifo",
       [](const TempDir& w, const TempDir&) {
         ::mkfifo(w.file("LAMPCOM.DB").c_str(), 0600);
         return std::vector<std::string>{};
       },
       2, "LAMPCOM.DB: is a FIFO (a named pipe), not a file"},
      {"RegisterIsADevice",
       [](const TempDir& w, const TempDir&) {
         // Reading /dev/zero never comes to an end. The message speaks of a device, not of a link,
         // so the kind is judged by what the link leads to.
         std::filesystem::create_symlink("/dev/zero", w.file("LAMPCOM.DB"));
         return std::vector<std::string>{"--assign", "1234", "--site", "X"};
       },
       2, "LAMPCOM.DB: is a device, not a file"},
      {"RegisterIsALinkToNothing",
       [](const TempDir& w, const TempDir& o) {
         // The target does not exist: a program that opened the path to create a register would
         // make the file in the other folder, and the comparison of names would show it.
         std::filesystem::create_symlink(o.file("made-by-root"), w.file("LAMPCOM.DB"));
         return std::vector<std::string>{"--assign", "1234", "--site", "X"};
       },
       2, "LAMPCOM.DB: a symbolic link to nothing; not a register"},
      {"RegisterWithATrigger",
       [](const TempDir& w, const TempDir&) {
         make_register(w.file("LAMPCOM.DB"));
         // With this trigger each new record would delete all the others, so the register must be
         // refused before anything is written to it.
         sql(w.file("LAMPCOM.DB"),
             "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records "
             "WHERE id <> new.id; END");
         return std::vector<std::string>{"--assign", "1234", "--site", "X"};
       },
       2, "not a LAMPCOM register (its schema holds trigger t)"},
      {"MergeOfARegisterWithARecursiveView",
       [](const TempDir& w, const TempDir& o) {
         make_register(w.file("LAMPCOM.DB"));
         make_register(o.file("OTHER.DB"));
         // The table gives way to a view of the same name whose recursion has no end. A query on
         // records would never finish, so the schema has to be looked at before the first one.
         sql(o.file("OTHER.DB"),
             "PRAGMA writable_schema=ON; DROP TABLE records; CREATE VIEW records AS WITH "
             "RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT * FROM n");
         return std::vector<std::string>{"--merge", o.file("OTHER.DB").string()};
       },
       2, "OTHER.DB: not a LAMPCOM register (its schema holds view records)"},
      {"MergeOfTheRegisterIntoItself",
       [](const TempDir& w, const TempDir&) {
         make_register(w.file("LAMPCOM.DB"));
         // The same path is given as the register and as the one to merge.
         return std::vector<std::string>{"--merge", w.file("LAMPCOM.DB").string()};
       },
       2, "LAMPCOM.DB: is this register itself"},
  };
  return all;
}

class RegisterAttack : public ::testing::TestWithParam<Attack> {
 protected:
  // Set before the program is started, so that anything it keeps as state would land in a folder
  // the test can look into.
  RegisterAttack() { ::setenv("XDG_STATE_HOME", state_.path().c_str(), 1); }
  TempDir work_, outside_, state_;
};

TEST_P(RegisterAttack, IsRefusedAtOnceWithOneLineAndNothingWrittenOutside) {
  const Attack& a = GetParam();
  auto args = a.plant(work_, outside_);
  // Taken after the planting, so what the attack itself put there is not held against the program.
  const auto outside_before = outside_.names();
  std::vector<std::string> contents;
  for (const auto& n : outside_before) contents.push_back(slurp(outside_.file(n)));
  // Put in front, because what plant returns are the arguments that follow these.
  args.insert(args.begin(), {"units", "--register", work_.file("LAMPCOM.DB").string()});
  const auto r = run_program(lampcom_binary(), args, work_.path(), seconds(20));
  // Checked first and with ASSERT: after a timeout the status and the output would say nothing
  // useful.
  ASSERT_FALSE(r.timed_out) << "a wait for ever";
  EXPECT_EQ(r.status, a.status) << r.out << r.err;
  EXPECT_NE(r.err.find(a.said), std::string::npos) << r.err;
  EXPECT_EQ(lines_of(r.err), 1u) << r.err;
  EXPECT_EQ(outside_.names(), outside_before) << "nothing made outside";
  // The same names are not enough: a file written through a link keeps its name and changes its
  // contents.
  for (std::size_t i = 0; i < outside_before.size(); ++i)
    EXPECT_EQ(slurp(outside_.file(outside_before[i])), contents[i]) << outside_before[i];
  EXPECT_TRUE(std::filesystem::is_empty(state_.path()));
}

INSTANTIATE_TEST_SUITE_P(Planted, RegisterAttack, ::testing::ValuesIn(attacks()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RegisterAttackReading, ARegisterWithATriggerIsLeftByteIdenticalByAListing) {
  TempDir work;
  const auto db = work.file("LAMPCOM.DB");
  make_register(db);
  sql(db, "CREATE TRIGGER t AFTER INSERT ON records BEGIN DELETE FROM records; END");
  const std::string before = slurp(db);
  // A plain listing and one with --all; neither inserts a record, so the trigger would not fire,
  // yet both must refuse.
  for (const auto& args : std::vector<std::vector<std::string>>{{}, {"--all"}}) {
    auto full = args;
    full.insert(full.begin(), {"units", "--register", db.string()});
    const auto r = run_program(lampcom_binary(), full, work.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("its schema holds trigger t"), std::string::npos) << r.err;
  }
  // The bytes were read after the trigger was planted, so any difference comes from the two runs.
  EXPECT_EQ(slurp(db), before);
}

TEST(RegisterAttackReading, ARegisterLinkedFromAStickIsUsedAndTheLinkStays) {
  TempDir work, stick;
  make_register(stick.file("LAMPCOM.DB"));
  std::filesystem::create_symlink(stick.file("LAMPCOM.DB"), work.file("LAMPCOM.DB"));
  // No --register here: the program finds LAMPCOM.DB in its working folder, through the link.
  const auto r = run_program(lampcom_binary(), {"units", "--history", "1234"}, work.path());
  // The header, two records, the summary.
  EXPECT_EQ(lines_of(r.out), 4u) << r.out << r.err;
  // Replacing the file instead of writing through the link would leave an ordinary file here and
  // the stick out of date.
  EXPECT_TRUE(std::filesystem::is_symlink(work.file("LAMPCOM.DB")));
}

// Records a merged register or a fallback line may carry that this program
// never writes.
TEST(RegisterAttackReading, RecordsNoUnitCouldHaveWrittenAreNotTakenAsOneOfOurs) {
  TempDir work;
  const auto db = work.file("LAMPCOM.DB");
  make_register(db);
  // Made without a unit number so that the JSON holds a null, which is then swapped for a number
  // too large for an int.
  auto far = make_record("clock read", std::nullopt, "2026-12-23 10:00:00");
  far.unit_number_read = true;
  std::string line = reg::record_json(far);
  // A unit number past 2^32: 4294968530 would read as 1234 in an int.
  const auto at = line.find("\"unit_number\":null");
  ASSERT_NE(at, std::string::npos) << line;
  // 18 is the length of the text found: 13 for the quoted name, 1 for the colon, 4 for null. Cut
  // down to 32 bits, 4294968530 - 4294967296 leaves 1234, the very unit asked for.
  line.replace(at, 18, "\"unit_number\":4294968530");
  std::ofstream(work.file("LAMPCOM.REG.txt")) << line << "\n";
  const auto r = run_program(lampcom_binary(), {"units", "--history", "1234"}, work.path());
  // The header, two records, the summary.
  EXPECT_EQ(lines_of(r.out), 4u) << r.out << r.err;
  EXPECT_NE(r.err.find("1 line is not a record or not as it was sealed; left there"),
            std::string::npos)
      << r.err;
  // The refused line is in no register, so the file that holds it must stay.
  EXPECT_TRUE(work.exists("LAMPCOM.REG.txt"));
}

TEST(RegisterAttackReading, AClockErrorOfTheMostNegativeNumberIsListedAsItsSize) {
  TempDir work;
  const auto db = work.file("LAMPCOM.DB");
  make_register(db);
  // The smallest 64-bit number is written as a subtraction because its digits alone,
  // 9223372036854775808, are past the largest integer and SQLite would read them as a
  // floating-point number.
  sql(db,
      "UPDATE records SET clock_error = -9223372036854775807 - 1 WHERE operation = "
      "'clock read'");
  const auto r =
      run_program(lampcom_binary(), {"units", "--today", "2026-12-23", "--wide"}, work.path());
  // The size is one more than a signed 64-bit number can hold, so simply changing the sign would
  // overflow.
  EXPECT_NE(r.out.find("clock 9223372036854775808 s off"), std::string::npos) << r.out << r.err;
}

}  // namespace
}  // namespace lampcom::testing
