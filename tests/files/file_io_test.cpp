// The one atomic save and the one bounded read: what stands at a name that
// is not a file, a full disc, the mode of a replaced file, a FIFO that would
// hold an open for ever, and the temporary files a killed save leaves.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "files/atomic_save.h"
#include "files/bounded_read.h"
#include "platform/errors.h"
#include "tests/fakes/case_names.h"
#include "tests/fakes/not_a_file.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::PrintTo;
using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;

std::string reason_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const DiscError& e) {
    return e.what();
  }
  return "(no fault)";
}

using testing::kNotAFileTargets;
using Target = testing::NotAFileTarget;

class NotAFile : public ::testing::TestWithParam<Target> {};

TEST_P(NotAFile, IsRefusedBeforeAnythingIsWrittenAndStaysWhatItWas) {
  TempDir dir;
  const std::string path = dir.file("OUT").string();
  if (!GetParam().make(path)) GTEST_SKIP() << "this user cannot make one";
  EXPECT_EQ(reason_of([&] { atomic_save(path, Bytes(100, 1)); }), GetParam().reason);
  EXPECT_EQ(fs::symlink_status(path).type(), GetParam().type);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"OUT"}) << "no temporary file is left";
  // Read the same way, it is refused at once (a FIFO without a writer
  // would hold a blocking open for ever).
  EXPECT_EQ(reason_of([&] { read_bounded(path, 100); }), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Targets, NotAFile, ::testing::ValuesIn(kNotAFileTargets),
                         testing::case_name<Target>);

TEST(AtomicSave, AReplacedFileKeepsItsModeAndANewOneTakesTheUmask) {
  TempDir dir;
  const std::string private_file = dir.file("PRIVATE.PDF").string();
  dir.write("PRIVATE.PDF", std::string("old"));
  ::chmod(private_file.c_str(), 0600);
  atomic_save(private_file, Bytes{'n', 'e', 'w'});
  struct stat st {};
  ASSERT_EQ(::stat(private_file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(dir.read("PRIVATE.PDF"), Bytes({'n', 'e', 'w'}));

  const mode_t mask = ::umask(022);
  atomic_save(dir.file("NEW.PDF").string(), Bytes{1});
  ::umask(mask);
  ASSERT_EQ(::stat(dir.file("NEW.PDF").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u) << "not mkstemp's private 0600";
}

TEST(AtomicSave, AFullDiscLeavesTheOldFileAndNoTemporaryOneAndSaysWhy) {
  TempDir dir;
  const std::string path = dir.file("A.189").string();
  atomic_save(path, Bytes(583, 0x11));
  for (std::size_t after : {0u, 1u, 582u}) {
    EXPECT_EQ(reason_of([&] { atomic_save(path, Bytes(583, 0x22), SaveOptions{after}); }),
              "No space left on device")
        << after;
    EXPECT_EQ(dir.read("A.189"), Bytes(583, 0x11)) << after;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"A.189"}) << after;
  }
}

// The reason a save gives as an unprivileged user (nobody, when the test
// runs as root, in a child that gives up root first).
std::string reason_as_user(const std::function<void()>& save) {
  if (::geteuid() != 0) return reason_of(save);
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return "(no pipe)";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipe_fds[0]);
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    const std::string reason = reason_of(save);
    if (::write(pipe_fds[1], reason.data(), reason.size()) < 0) ::_exit(4);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  std::string reason;
  char buf[256];
  ssize_t n;
  while ((n = ::read(pipe_fds[0], buf, sizeof buf)) > 0)
    reason.append(buf, static_cast<std::size_t>(n));
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return "(cannot become nobody)";
  return reason;
}

TEST(AtomicSave, AReadOnlyFileOrDirectoryIsLeftAsItIs) {
  TempDir dir;
  // The folder belongs to the user the save runs as, so only the modes below
  // stand in its way.
  ASSERT_EQ(::chown(dir.path().c_str(), ::geteuid() == 0 ? 65534 : ::geteuid(), -1), 0);
  dir.write("RO.189", std::string("old"));
  ::chmod(dir.file("RO.189").c_str(), 0444);
  const std::string reason =
      reason_as_user([&] { atomic_save(dir.file("RO.189").string(), Bytes{1}); });
  if (reason == "(cannot become nobody)") GTEST_SKIP() << reason;
  EXPECT_EQ(reason, "Permission denied");
  EXPECT_EQ(dir.read("RO.189"), Bytes({'o', 'l', 'd'}));

  ::chmod(dir.path().c_str(), 0555);
  EXPECT_EQ(reason_as_user([&] { atomic_save(dir.file("NEW.189").string(), Bytes{1}); }),
            "Permission denied");
  ::chmod(dir.path().c_str(), 0755);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"RO.189"});
}

TEST(BoundedRead, ReadsARegularFileUpToItsLimit) {
  TempDir dir;
  dir.write("F", Bytes(10, 7));
  const std::string path = dir.file("F").string();
  EXPECT_EQ(read_bounded(path, 10), Bytes(10, 7));
  EXPECT_EQ(reason_of([&] { read_bounded(path, 9); }), "more than 9 bytes");
  EXPECT_EQ(read_bounded(path, 4, Beyond::kLeftUnread), Bytes(4, 7));
  EXPECT_EQ(reason_of([&] { read_bounded(dir.file("NONE").string(), 9); }),
            "No such file or directory");
}

// The open itself must not wait: without a writer a FIFO's blocking open
// never returns. The test opens the FIFO for writing itself when the read
// has not answered in time, so a fault fails the test instead of hanging it.
TEST(BoundedRead, AFifoIsRefusedWithoutWaitingForAWriter) {
  TempDir dir;
  const std::string path = dir.file("DATES.csv").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  auto read =
      std::async(std::launch::async, [&] { return reason_of([&] { read_bounded(path, 9); }); });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    const int w = ::open(path.c_str(), O_WRONLY);
    ::close(w);
    ADD_FAILURE() << "the read waited for a writer";
  }
  EXPECT_EQ(read.get(), "is a FIFO (a named pipe), not a file");
}

void age(const fs::path& p, std::chrono::seconds by) {
  const std::time_t then = std::time(nullptr) - static_cast<std::time_t>(by.count());
  const timespec times[2] = {{then, 0}, {then, 0}};
  ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST(StaleSaveFiles, OnlyTheProgramsOwnOlderThanTheLimitAreRemoved) {
  TempDir dir;
  using std::chrono::seconds;
  dir.write(".lampcom-save-Ab12Cd", std::string("killed save"));
  age(dir.file(".lampcom-save-Ab12Cd"), seconds(120));
  dir.write(".lampcom-save-Fresh1", std::string("save in progress"));
  age(dir.file(".lampcom-save-Fresh1"), seconds(10));
  dir.write(".lampcom-save-toolong", std::string("not mkstemp's"));
  age(dir.file(".lampcom-save-toolong"), seconds(120));
  dir.write(".lampcom-save-Ab.2Cd", std::string("not mkstemp's"));
  age(dir.file(".lampcom-save-Ab.2Cd"), seconds(120));
  dir.write("SCHOOL.926", std::string("a data file"));
  age(dir.file("SCHOOL.926"), seconds(120));
  fs::create_symlink("SCHOOL.926", dir.file(".lampcom-save-Link12"));
  age(dir.file(".lampcom-save-Link12"), seconds(120));
  fs::create_directory(dir.file(".lampcom-save-Dir123"));
  age(dir.file(".lampcom-save-Dir123"), seconds(120));

  EXPECT_EQ(remove_stale_save_files(dir.path().string(), seconds(60)), 1);
  EXPECT_EQ(dir.names(), (std::vector<std::string>{".lampcom-save-Ab.2Cd", ".lampcom-save-Dir123",
                                                   ".lampcom-save-Fresh1", ".lampcom-save-Link12",
                                                   ".lampcom-save-toolong", "SCHOOL.926"}));
}

}  // namespace
}  // namespace lampcom
