// What a laptop in the field meets: a register locked, a
// damaged register, a read-only directory and a full disc. The record is
// never lost: it goes to the fallback and into the register the next time.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "commands/units_command.h"
#include "register/keeping_register.h"
#include "register/unit_register.h"
#include "tests/register/register_fixture.h"

namespace lampcom::testing {
namespace {

using reg::KeepingRegister;
using reg::UnitRegister;

// The fallback is a detour and not an end: the held record waits in LAMPCOM.REG.txt while another
// connection has the lock, and the next keep() that gets through moves it into the register and
// removes the file.
TEST(RegisterFaults, ARegisterHeldByAnotherWriterPastTheTimeoutGoesToTheFallback) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  KeepingRegister keeper(db, test_keeper());
  auto first = make_record("clock read", 1234, "2026-12-22 10:00:00");
  ASSERT_EQ(keeper.keep(first), std::nullopt);
  sqlite3* other = nullptr;
  sqlite3_open(db.c_str(), &other);
  // Holds the write lock until the ROLLBACK below. Nothing is written in this transaction, so
  // ending it changes no data and only lets the keeper in again.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  auto held = make_record("check", 1234, "2026-12-22 10:01:00");
  const auto why = keeper.keep(held);
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("(locked); kept in LAMPCOM.REG.txt"), std::string::npos) << *why;
  EXPECT_EQ(file_lines(dir.file("LAMPCOM.REG.txt")).size(), 1u);
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  auto later = make_record("get", 1234, "2026-12-22 10:02:00");
  EXPECT_EQ(keeper.keep(later), std::nullopt);
  EXPECT_EQ(record_count(db), 3u);
  EXPECT_FALSE(dir.exists("LAMPCOM.REG.txt")) << "taken in";
}

TEST(RegisterFaults, ADamagedRegisterIsLeftAsItIsAndTheRecordGoesToTheFallback) {
  TempDir dir;
  const std::string db = dir.file("LAMPCOM.DB").string();
  {
    KeepingRegister keeper(db, test_keeper());
    // 40 records of 582 data bytes are 23280 bytes of data alone, so the file is well past its
    // first 4096 bytes and size - 4096 below cannot wrap round.
    for (int i = 0; i < 40; ++i) {
      auto r = make_record("send and check", 1234, "2026-12-22 10:00:00");
      r.data = plan_bytes(1, 9, 26, i);
      ASSERT_EQ(keeper.keep(r), std::nullopt);
    }
  }  // the program ends: everything is in the file itself
  {
    // Bad sectors: every page after the first overwritten.
    const auto size = std::filesystem::file_size(db);
    // in together with out opens the file without truncating it; out alone would empty it.
    std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
    // The first 4096 bytes stay, SQLite's header among them, so the file still looks like a
    // database when it is opened and the damage is met further in.
    f.seekp(4096);
    const std::string junk(size - 4096, '\xA5');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  // The next run of the program meets the damage.
  KeepingRegister next_run(db, test_keeper());
  auto r = make_record("check", 1234, "2026-12-22 11:00:00");
  const auto before = file_bytes(db);
  const auto why = next_run.keep(r);
  ASSERT_TRUE(why);
  EXPECT_NE(why->find("kept in LAMPCOM.REG.txt"), std::string::npos) << *why;
  EXPECT_EQ(file_lines(dir.file("LAMPCOM.REG.txt")).size(), 1u);
  EXPECT_EQ(file_bytes(db), before);
}

// The rest needs a file system of its own: a tmpfs in a mount namespace of
// a child process, so nothing outlives the test. Root only (as in CI).
// `body` runs in the child with the mount point; its exit status is the
// number of failed checks.
int in_own_tmpfs(const std::string& options, const std::function<int(const std::string&)>& body,
                 const std::string& point) {
  // Only the child changes its mounts. It leaves through _exit(), so the destructors of objects
  // copied by fork(), the TempDir among them, do not run a second time there.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // 100 to 102 name the setup step that failed, and lie far above the number of checks a body
    // can fail.
    if (::unshare(CLONE_NEWNS) != 0) ::_exit(100);
    // A new namespace can still share mount events with the old one; made private first, the tmpfs
    // mounted next does not appear outside the child.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(101);
    if (::mount("tmpfs", point.c_str(), "tmpfs", 0, options.c_str()) != 0) ::_exit(102);
    ::_exit(body(point));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status; 200 keeps a crash from passing as 0 failed
  // checks.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200;
}

// gtest's own EXPECT would note a failure in the child's memory, which is gone at _exit(). This
// one prints it and counts it in a local `failed`, which the body must declare and return.
#define CHILD_EXPECT(cond)                                                    \
  do {                                                                        \
    if (!(cond)) {                                                            \
      std::fprintf(stderr, "%s:%d: failed: %s\n", __FILE__, __LINE__, #cond); \
      ++failed;                                                               \
    }                                                                         \
  } while (0)

class RegisterOnItsOwnDisc : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    std::filesystem::create_directories(point_);
  }
  TempDir outside_;  // the operator's own spare fallback lives here
  // Built from outside_, as is spare_, so outside_ has to be declared before both.
  std::filesystem::path point_ = outside_.file("disc");
  // Not under point_, so it can still be written when the disc mounted there is read-only or full.
  std::string spare_ = outside_.file("spare/LAMPCOM.REG.txt").string();
};

TEST_F(RegisterOnItsOwnDisc, AReadOnlyDirectoryKeepsTheRecordInTheSpareFallback) {
  const std::string spare = spare_;
  const int status = in_own_tmpfs(
      "size=4m",
      [&](const std::string& point) {
        int failed = 0;
        const std::string db = point + "/LAMPCOM.DB";
        {
          // An earlier run made the register; the directory is read-only now.
          KeepingRegister earlier(db, test_keeper(), spare);
          auto first = make_record("clock read", 1234, "2026-12-22 10:00:00");
          CHILD_EXPECT(!earlier.keep(first));
        }
        // The inner scope has closed the earlier keeper by now: the kernel refuses to turn a file
        // system read-only while a file on it is open for writing.
        CHILD_EXPECT(::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
                     0);
        KeepingRegister keeper(db, test_keeper(), spare);
        auto second = make_record("check", 1234, "2026-12-22 10:01:00");
        const auto why = keeper.keep(second);
        // The note has to give the spare's directory, since the file does not lie beside the
        // register.
        CHILD_EXPECT(why &&
                     why->find("kept in " + std::filesystem::path(spare).parent_path().string()) !=
                         std::string::npos);
        if (why) std::fprintf(stderr, "note: %s\n", why->c_str());
        CHILD_EXPECT(file_lines(spare).size() == 1);
        // Writable again under the same keeper, which has to recover without being made anew.
        CHILD_EXPECT(::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT, nullptr) == 0);
        auto third = make_record("get", 1234, "2026-12-22 10:02:00");
        CHILD_EXPECT(!keeper.keep(third));
        CHILD_EXPECT(record_count(db) == 3);
        CHILD_EXPECT(!std::filesystem::exists(spare));
        return failed;
      },
      point_.string());
  EXPECT_EQ(status, 0);
}

TEST_F(RegisterOnItsOwnDisc, AFullDiscLosesNoRecordAndTheRegisterStaysWhole) {
  const std::string spare = spare_;
  const int status = in_own_tmpfs(
      "size=256k",
      [&](const std::string& point) {
        int failed = 0;
        const std::string db = point + "/LAMPCOM.DB";
        KeepingRegister keeper(db, test_keeper(), spare);
        auto first = make_record("clock read", 1234, "2026-12-22 10:00:00");
        CHILD_EXPECT(!keeper.keep(first));
        // Fill the disc to its last byte.
        const std::string filler = point + "/FILLER";
        {
          const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT, 0644);
          const std::string block(4096, 'x');
          // Whole blocks first, then single bytes for what is left of the last one; a short write
          // counts as progress and the loop goes on.
          while (::write(fd, block.data(), block.size()) > 0) {
          }
          while (::write(fd, "x", 1) > 0) {
          }
          ::close(fd);
        }
        int not_kept = 0;
        for (int i = 0; i < 20; ++i) {
          auto r = make_record("send and check", 1234, "2026-12-22 10:01:00");
          r.data = plan_bytes(1, 9, 26, i);
          if (const auto why = keeper.keep(r)) {
            ++not_kept;
            // Either place will do here: the fallback beside the register or the spare. Both must
            // be gone at the end.
            CHILD_EXPECT(why->find("; kept in ") != std::string::npos);
          }
        }
        // A record may still find room, so the test asks for one refusal at least; without any it
        // would prove nothing.
        CHILD_EXPECT(not_kept > 0);
        ::unlink(filler.c_str());
        auto last = make_record("get", 1234, "2026-12-22 10:02:00");
        CHILD_EXPECT(!keeper.keep(last));
        // first, the 20 of the loop by whichever way they came, and last.
        CHILD_EXPECT(record_count(db) == 22);
        CHILD_EXPECT(query(db, "PRAGMA integrity_check").at(0) == "ok");
        CHILD_EXPECT(!std::filesystem::exists(point + "/LAMPCOM.REG.txt"));
        CHILD_EXPECT(!std::filesystem::exists(spare));
        return failed;
      },
      point_.string());
  EXPECT_EQ(status, 0);
}

TEST_F(RegisterOnItsOwnDisc, ARegisterOnAReadOnlyStickIsListedExportedAndMergedFrom) {
  const std::string home = outside_.path().string();
  const int status = in_own_tmpfs(
      "size=4m",
      [&](const std::string& point) {
        int failed = 0;
        const std::string stick = point + "/LAMPCOM.DB";
        {
          UnitRegister reg(stick, UnitRegister::Open::kCreate);
          auto send = make_record("send and check", 1234, "2026-12-22 10:00:00");
          send.data = plan_bytes(1, 9, 26, 4);
          send.agreed = true;
          reg.add(send);
        }
        CHILD_EXPECT(::mount(nullptr, point.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) ==
                     0);
        auto run = [&](std::vector<std::string> args) {
          std::vector<std::string_view> views(args.begin(), args.end());
          std::ostringstream out, err;
          const int s = units_command(views, out, err);
          if (s == 2) std::fprintf(stderr, "%s", err.str().c_str());
          return s;
        };
        CHILD_EXPECT(run({"--register", stick, "--history", "1234"}) == 0);
        // 0 and 1 both pass: what counts is that the listing can be read from the stick.
        CHILD_EXPECT(run({"--register", stick, "--today", "2026-12-23"}) <= 1);
        CHILD_EXPECT(run({"--register", stick, "--export", "1234", "-o", home + "/OUT.926"}) == 0);
        const std::string laptop = home + "/LAPTOP.DB";
        // The stick is only the source; LAPTOP.DB does not exist yet and is made by the merge.
        CHILD_EXPECT(run({"--register", laptop, "--merge", stick}) == 0);
        CHILD_EXPECT(record_count(laptop) == 1);
        return failed;
      },
      point_.string());
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace lampcom::testing
