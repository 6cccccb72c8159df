// What stands at the names the commands write and read, through the real
// program: a device, FIFO, socket or directory as calendar -o is refused with
// one line and left as it was; a replaced file keeps its mode; "-o -" is
// standard output; a FIFO given to any command to read is refused at once,
// never waited on.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "model/file_layouts.h"
#include "tests/commands/plan_builder.h"
#include "tests/fakes/case_names.h"
#include "tests/fakes/not_a_file.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::PlanBuilder;
using testing::PrintTo;
using testing::run_program;
using testing::TempDir;
namespace fs = std::filesystem;

// Far beyond what any of these commands takes; a command that waits on a
// FIFO is killed here instead of holding the test for ever.
constexpr auto kPatience = std::chrono::seconds(15);

using testing::kNotAFileTargets;
using Target = testing::NotAFileTarget;

// The program drawing a calendar under LeakSanitizer: fontconfig, under
// cairo's text, keeps its caches until the process ends, which is no leak of
// the program's. The children of this test are told so.
class FontconfigCachesAreNoLeak : public ::testing::Environment {
 public:
  void SetUp() override {
    ::setenv(
        "LSAN_OPTIONS",
        ("print_suppressions=0:suppressions=" + suppressions_.file("lsan.supp").string()).c_str(),
        1);
    suppressions_.write("lsan.supp", std::string("leak:libfontconfig.so\n"));
  }

 private:
  TempDir suppressions_;
};
const auto* const kFontconfigCaches =
    ::testing::AddGlobalTestEnvironment(new FontconfigCachesAreNoLeak);

class Plan : public ::testing::Test {
 protected:
  void SetUp() override {
    PlanBuilder plan("01:09:26");
    plan.table(1, "081500090500").weekdays_except_holidays().changeovers("28:03:27", "25:10:26");
    dir_.write("SCHOOL.926", plan.bytes());
    school_ = dir_.file("SCHOOL.926").string();
  }
  TempDir dir_;
  std::string school_;
};

class CalendarOutput : public Plan, public ::testing::WithParamInterface<Target> {};

TEST_P(CalendarOutput, ThatIsNotAFileIsRefusedInOneLineAndLeftAsItWas) {
  const std::string out = dir_.file("OUT").string();
  if (!GetParam().make(out)) GTEST_SKIP() << "this user cannot make one";
  for (const auto& form : {std::vector<std::string>{"calendar", "-o", out, school_},
                           std::vector<std::string>{"calendar", "--text", "-o", out, school_}}) {
    const auto r = run_program(LAMPCOM_BINARY, form, {}, kPatience);
    EXPECT_EQ(r.status, 2) << form[1];
    EXPECT_EQ(r.err, "lampcom calendar: " + out + ": " + GetParam().reason + "\n") << form[1];
    EXPECT_EQ(fs::symlink_status(out).type(), GetParam().type) << form[1];
    EXPECT_EQ(dir_.names(), (std::vector<std::string>{"OUT", "SCHOOL.926"})) << form[1];
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, CalendarOutput, ::testing::ValuesIn(kNotAFileTargets),
                         testing::case_name<Target>);

TEST_F(Plan, CalendarReplacesAPrivateFileAsPrivateAndWritesDashToStandardOutput) {
  const std::string out = dir_.file("year.pdf").string();
  dir_.write("year.pdf", std::string("old"));
  ::chmod(out.c_str(), 0600);
  ASSERT_EQ(run_program(LAMPCOM_BINARY, {"calendar", "-o", out, school_}).status, 0);
  struct stat st {};
  ASSERT_EQ(::stat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_GT(st.st_size, 1000);

  const auto pdf = run_program(LAMPCOM_BINARY, {"calendar", "-o", "-", school_});
  EXPECT_EQ(pdf.status, 0) << pdf.err;
  EXPECT_TRUE(pdf.out.starts_with("%PDF-")) << pdf.out.substr(0, 20);
  const auto text = run_program(LAMPCOM_BINARY, {"calendar", "--text", "-o", "-", school_});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("SCHOOL.926"), std::string::npos);
  EXPECT_EQ(dir_.names(), (std::vector<std::string>{"SCHOOL.926", "year.pdf"}))
      << "no file called -";
  const auto printed = run_program(LAMPCOM_BINARY, {"calendar", "--print", "-o", "-", school_});
  EXPECT_EQ(printed.status, 2);
  EXPECT_EQ(printed.out, "");
}

// A disc that is really full: a tmpfs of one page, where root may mount one.
// The PDF does not fit; nothing of it is left behind, the reason is given.
TEST_F(Plan, ACalendarOntoAFullDiscLeavesNothingAndSaysWhy) {
  const fs::path full = dir_.file("full");
  fs::create_directory(full);
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=4k") != 0)
    GTEST_SKIP() << "no tmpfs can be mounted here";
  const std::string out = (full / "year.pdf").string();
  const auto r = run_program(LAMPCOM_BINARY, {"calendar", "-o", out, school_}, {}, kPatience);
  const auto left = std::distance(fs::directory_iterator(full), fs::directory_iterator());
  ::umount(full.c_str());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "lampcom calendar: " + out + ": No space left on device\n");
  EXPECT_EQ(left, 0) << "a temporary file was left on the full disc";
}

// Each command given a FIFO to read: refused at once (a blocking open would
// wait for a writer that never comes).
TEST_F(Plan, AFifoToReadIsRefusedAtOnceByEveryCommand) {
  const std::string fifo = dir_.file("PIPE.926").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  dir_.write("SCHOOL.TBL", std::vector<unsigned char>(kPartialSwitchTableFileSize, 0));
  dir_.write("dates.csv", std::string("03/09/2026,23/10/2026\n"));
  const std::string tables = dir_.file("SCHOOL.TBL").string();
  const std::string dates = dir_.file("dates.csv").string();
  const std::vector<std::vector<std::string>> cases = {
      {"terms", fifo, "-o", "T", "--tables", tables},
      {"terms", dates, "-o", "T", "--tables", fifo},
      {"terms", dates, "-o", "T", "--from", fifo},
      {"check", fifo},
      {"diff", school_, fifo},
      {"calendar", fifo},
  };
  for (const auto& args : cases) {
    const auto r = run_program(LAMPCOM_BINARY, args, {}, kPatience);
    const std::string what = args[0] + " " + args[1] + " ... " + args.back();
    EXPECT_FALSE(r.timed_out) << what << ": waited on the FIFO";
    EXPECT_EQ(r.status, 2) << what;
    EXPECT_NE(r.err.find("is a FIFO (a named pipe), not a file"), std::string::npos)
        << what << ": " << r.err;
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo) << what;
  }
}

}  // namespace
}  // namespace lampcom
