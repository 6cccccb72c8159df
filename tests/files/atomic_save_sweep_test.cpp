// The atomic save with each of its system calls failing in turn, as SQLite's
// own tests fail the Nth I/O for every N: whichever call fails, the save
// either says why and leaves the target as it was, or has saved it whole;
// never half a file, never a temporary file left beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "files/atomic_save.h"
#include "platform/errors.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

// The system's calls, counted; from call number `fail_at` (1 is the first)
// one call fails, or every call from then on, with EIO. A write takes at
// most `write_limit` bytes, so a file is several writes. A close that
// fails has closed its descriptor all the same, as on Linux.
class FailingCalls : public SaveCalls {
 public:
  FailingCalls(int fail_at, bool from_then_on) : fail_at_(fail_at), from_then_on_(from_then_on) {}
  bool failed() const { return failed_; }
  // The first failure came once the file had its name.
  bool failed_after_rename() const { return failed_after_rename_; }

  int make_temp(char* name_template) override {
    return fails() ? -1 : SaveCalls::make_temp(name_template);
  }
  ssize_t write(int fd, const void* bytes, std::size_t count) override {
    return fails() ? -1 : SaveCalls::write(fd, bytes, std::min(count, kWriteLimit));
  }
  int fsync(int fd) override { return fails() ? -1 : SaveCalls::fsync(fd); }
  int fchown(int fd, uid_t owner, gid_t group) override {
    return fails() ? -1 : SaveCalls::fchown(fd, owner, group);
  }
  int fchmod(int fd, mode_t mode) override { return fails() ? -1 : SaveCalls::fchmod(fd, mode); }
  int close(int fd) override {
    const bool fail = fails();
    const int rc = SaveCalls::close(fd);
    return fail ? -1 : rc;
  }
  int rename(const char* from, const char* to) override {
    if (fails()) return -1;
    const int rc = SaveCalls::rename(from, to);
    renamed_ = rc == 0;
    return rc;
  }
  int open_directory(const char* path) override {
    return fails() ? -1 : SaveCalls::open_directory(path);
  }

 private:
  static constexpr std::size_t kWriteLimit = 200;
  bool fails() {
    ++count_;
    const bool fail = count_ == fail_at_ || (from_then_on_ && count_ > fail_at_);
    if (fail) {
      if (!failed_) failed_after_rename_ = renamed_;
      failed_ = true;
      errno = EIO;
    }
    return fail;
  }
  int fail_at_;
  bool from_then_on_;
  int count_ = 0;
  bool failed_ = false;
  bool renamed_ = false;
  bool failed_after_rename_ = false;
};

struct SweepCase {
  const char* name;
  bool replacing;     // a file of that name is there already
  bool from_then_on;  // every call after the first failing one fails too
};

void PrintTo(const SweepCase& c, std::ostream* os) {
  *os << c.name;
}

class AtomicSaveSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(AtomicSaveSweep, AFailureAtAnyCallLeavesTheOldFileOrTheNewOneWhole) {
  const SweepCase& c = GetParam();
  const Bytes old_bytes(583, 0x11);
  const Bytes new_bytes(583, 0x22);
  int saved_whole_from = 0;
  // Far more than a save makes; the sweep ends at the first N past its calls.
  for (int n = 1; n < 100; ++n) {
    TempDir dir;
    const std::string path = dir.file("A.189").string();
    if (c.replacing) {
      atomic_save(path, old_bytes);
      ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    }
    FailingCalls calls(n, c.from_then_on);
    SaveOptions options;
    options.calls = &calls;
    bool saved = true;
    try {
      atomic_save(path, new_bytes, options);
    } catch (const DiscError& e) {
      saved = false;
      EXPECT_STREQ(e.what(), std::strerror(EIO)) << n;
    }
    // Saved is said only of a file whose every step before the rename
    // succeeded; once renamed, a failure (of the directory's sync) is no
    // reason to say the file was not saved.
    EXPECT_EQ(saved, !calls.failed() || calls.failed_after_rename()) << n;
    std::string names;
    for (const auto& name : dir.names()) names += name + " ";
    EXPECT_EQ(names, saved || c.replacing ? "A.189 " : "") << n;
    if (saved) {
      EXPECT_EQ(dir.read("A.189"), new_bytes) << n;
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0) << n;
      if (c.replacing) {
        EXPECT_EQ(st.st_mode & 07777, 0640u) << n;
      }
    } else if (c.replacing) {
      EXPECT_EQ(dir.read("A.189"), old_bytes) << n;
    }
    if (!calls.failed()) {
      saved_whole_from = n;
      break;
    }
  }
  // The sweep reached past the last call: the temporary file, three writes
  // at least, the sync, the mode, the close, the rename and the directory.
  EXPECT_GT(saved_whole_from, 10);
}

const SweepCase kSweeps[] = {
    {"NewFileOneFailure", false, false},
    {"NewFileFailingFromThenOn", false, true},
    {"ReplacedFileOneFailure", true, false},
    {"ReplacedFileFailingFromThenOn", true, true},
};
INSTANTIATE_TEST_SUITE_P(EveryCall, AtomicSaveSweep, ::testing::ValuesIn(kSweeps),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lampcom
