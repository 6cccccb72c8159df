// The register's write with each of SQLite's file operations failing in
// turn, as SQLite's own tests fail the Nth I/O for every N: a file system
// under SQLite that fails the call it is told to (the default for the time
// of one record) and passes every other to the system's.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "register/keeping_register.h"
#include "tests/register/register_fixture.h"

namespace lampcom::testing {
namespace {

using reg::KeepingRegister;

// SQLite's file system with the Nth of its I/O calls failing (opening,
// deleting, reading, writing, truncating, syncing, the size of a file), or
// every call from the Nth on, until told to stop. It is SQLite's default
// while it is alive. A sync that does not fail is not made: the sweep is
// about which call fails, and a few hundred syncs would be most of its time.
class FailingFileSystem {
 public:
  FailingFileSystem(int fail_at, bool from_then_on)
      : real_(sqlite3_vfs_find(nullptr)), fail_at_(fail_at), from_then_on_(from_then_on) {
    vfs_ = *real_;
    vfs_.zName = "lampcom-failing";
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.pAppData = this;
    vfs_.xOpen = open;
    vfs_.xDelete = remove;
    methods_.iVersion = 2;
    methods_.xClose = close;
    methods_.xRead = read;
    methods_.xWrite = write;
    methods_.xTruncate = truncate;
    methods_.xSync = sync;
    methods_.xFileSize = file_size;
    methods_.xLock = [](sqlite3_file* f, int l) { return real(f)->pMethods->xLock(real(f), l); };
    methods_.xUnlock = [](sqlite3_file* f, int l) {
      return real(f)->pMethods->xUnlock(real(f), l);
    };
    methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
      return real(f)->pMethods->xCheckReservedLock(real(f), out);
    };
    methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
      return real(f)->pMethods->xFileControl(real(f), op, arg);
    };
    methods_.xSectorSize = [](sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); };
    methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
      return real(f)->pMethods->xDeviceCharacteristics(real(f));
    };
    methods_.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** p) {
      return real(f)->pMethods->xShmMap(real(f), page, size, extend, p);
    };
    methods_.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
      return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); };
    methods_.xShmUnmap = [](sqlite3_file* f, int remove) {
      return real(f)->pMethods->xShmUnmap(real(f), remove);
    };
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~FailingFileSystem() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
  }
  FailingFileSystem(const FailingFileSystem&) = delete;
  FailingFileSystem& operator=(const FailingFileSystem&) = delete;

  bool failed() const { return failed_; }
  void stop_failing() {
    fail_at_ = 0;
    from_then_on_ = false;
  }

 private:
  // SQLite's handle of a file: ours, then the real file system's after it.
  struct File {
    sqlite3_file base;
    FailingFileSystem* owner;
  };
  static sqlite3_file* real(sqlite3_file* f) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<File*>(f) + 1);
  }
  static FailingFileSystem& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->owner; }
  bool fails() {
    ++count_;
    const bool fail = count_ == fail_at_ || (from_then_on_ && count_ > fail_at_);
    failed_ = failed_ || fail;
    return fail;
  }

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* out_flags) {
    auto& self = *static_cast<FailingFileSystem*>(vfs->pAppData);
    auto* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    if (self.fails()) return SQLITE_CANTOPEN;
    const int rc = self.real_->xOpen(self.real_, name, real(f), flags, out_flags);
    if (rc != SQLITE_OK) return rc;
    file->owner = &self;
    file->base.pMethods = &self.methods_;
    return SQLITE_OK;
  }
  static int remove(sqlite3_vfs* vfs, const char* name, int sync_dir) {
    auto& self = *static_cast<FailingFileSystem*>(vfs->pAppData);
    if (self.fails()) return SQLITE_IOERR_DELETE;
    return self.real_->xDelete(self.real_, name, sync_dir);
  }
  static int close(sqlite3_file* f) {
    const int rc = real(f)->pMethods->xClose(real(f));
    return rc;
  }
  static int read(sqlite3_file* f, void* out, int n, sqlite3_int64 at) {
    if (of(f).fails()) return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), out, n, at);
  }
  static int write(sqlite3_file* f, const void* bytes, int n, sqlite3_int64 at) {
    if (of(f).fails()) return SQLITE_IOERR_WRITE;
    return real(f)->pMethods->xWrite(real(f), bytes, n, at);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (of(f).fails()) return SQLITE_IOERR_TRUNCATE;
    return real(f)->pMethods->xTruncate(real(f), size);
  }
  static int sync(sqlite3_file* f, int flags) {
    (void)flags;
    return of(f).fails() ? SQLITE_IOERR_FSYNC : SQLITE_OK;
  }
  static int file_size(sqlite3_file* f, sqlite3_int64* size) {
    if (of(f).fails()) return SQLITE_IOERR_FSTAT;
    return real(f)->pMethods->xFileSize(real(f), size);
  }

  sqlite3_vfs* real_;
  sqlite3_vfs vfs_{};
  sqlite3_io_methods methods_{};
  int fail_at_;
  bool from_then_on_;
  int count_ = 0;
  bool failed_ = false;
};

std::vector<std::string> ids_in(const std::string& db) {
  auto ids = query(db, "SELECT id FROM records");
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string hex_of(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

struct SweepCase {
  const char* name;
  bool new_register;  // the record is the register's first
  bool from_then_on;  // every call after the first failing one fails too
};

void PrintTo(const SweepCase& c, std::ostream* os) {
  *os << c.name;
}

class RegisterSweep : public ::testing::TestWithParam<SweepCase> {};

// Whichever call fails, the register stays whole with every record it held,
// the record goes into it or into the fallback beside it (and the note says
// which), and the next record takes it in: no record lost, none twice.
TEST_P(RegisterSweep, AFailureAtAnyIoLeavesTheRegisterWholeAndLosesNoRecord) {
  const SweepCase& c = GetParam();
  // The register as it stood before the record, made once and copied for
  // each N.
  TempDir before;
  const std::string earlier_db = before.file("LAMPCOM.DB").string();
  std::vector<std::string> earlier_ids;
  if (!c.new_register) {
    KeepingRegister earlier(earlier_db, test_keeper());
    for (const char* time : {"2026-12-22 10:00:00", "2026-12-22 10:01:00"}) {
      auto r = make_record("clock read", 1234, time);
      ASSERT_EQ(earlier.keep(r), std::nullopt);
      earlier_ids.push_back(r.id);
    }
  }
  int sweep_ended_at = 0;
  for (int n = 1; n < 2000; ++n) {
    TempDir dir;
    const std::string db = dir.file("LAMPCOM.DB").string();
    std::vector<std::string> ids = earlier_ids;
    if (!c.new_register) std::filesystem::copy_file(earlier_db, db);
    auto record = make_record("send and check", 1234, "2026-12-22 10:02:00");
    record.data = plan_bytes(1, 9, 26, n);
    FailingFileSystem disc(n, c.from_then_on);
    std::optional<std::string> why;
    {
      KeepingRegister keeper(db, test_keeper());
      why = keeper.keep(record);
    }  // closed with the faults still on
    const bool failed = disc.failed();
    disc.stop_failing();
    ids.push_back(record.id);
    if (why) {
      EXPECT_NE(why->find("; kept in LAMPCOM.REG.txt"), std::string::npos) << n << ": " << *why;
      EXPECT_EQ(file_lines(dir.file("LAMPCOM.REG.txt")).size(), 1u) << n;
    } else {
      EXPECT_FALSE(dir.exists("LAMPCOM.REG.txt")) << n;
    }
    if (dir.exists("LAMPCOM.DB")) {
      EXPECT_EQ(query(db, "PRAGMA integrity_check").at(0), "ok") << n;
      if (!why) {
        EXPECT_EQ(record_count(db), ids.size()) << n;
      }
    }
    // The next record, on a disc that works again, takes in the fallback.
    KeepingRegister next(db, test_keeper());
    auto later = make_record("get", 1234, "2026-12-22 10:03:00");
    ASSERT_EQ(next.keep(later), std::nullopt) << n;
    ids.push_back(later.id);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids_in(db), ids) << n;
    EXPECT_FALSE(dir.exists("LAMPCOM.REG.txt")) << n;
    // Its data whole, wherever it went first.
    EXPECT_EQ(query(db, "SELECT hex(data) FROM record_bytes WHERE id = '" + record.id + "'"),
              std::vector<std::string>{hex_of(record.data)})
        << n;
    if (!failed) {
      sweep_ended_at = n;
      break;
    }
  }
  // The sweep went past the last call the record made.
  EXPECT_GT(sweep_ended_at, 5);
}

const SweepCase kSweeps[] = {
    {"NewRegisterOneFailure", true, false},
    {"NewRegisterFailingFromThenOn", true, true},
    {"ThirdRecordOneFailure", false, false},
    {"ThirdRecordFailingFromThenOn", false, true},
};
INSTANTIATE_TEST_SUITE_P(EveryIo, RegisterSweep, ::testing::ValuesIn(kSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lampcom::testing
