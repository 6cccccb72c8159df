// Files the commands cannot read: one line on standard error naming the file
// and the reason, exit status 2, nothing on standard output and nothing
// written.
#include <gtest/gtest.h>

#include <sstream>

#include "commands/calendar_command.h"
#include "commands/check_command.h"
#include "commands/command_line.h"
#include "commands/diff_command.h"
#include "tests/commands/plan_builder.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::PlanBuilder;
using testing::TempDir;

// One file that cannot be read. The name becomes the test's suffix, so it has to be unique and
// made of letters, digits or underscores.
struct BadCase {
  const char* name;
  const char* file;    // in the test's directory
  const char* reason;  // in the error line
};

using Command = int (*)(std::span<const std::string_view>, std::ostream&, std::ostream&);

// Each case gets a fresh directory from SetUp with one readable plan and three unreadable entries;
// the missing file is simply never made.
class BadInput : public ::testing::TestWithParam<BadCase> {
 protected:
  void SetUp() override {
    PlanBuilder good("01:09:26");
    good.table(1, "081500090500").day(9, 2, 1).changeovers("28:03:27", "25:10:26");
    dir_.write("GOOD.926", good.bytes());
    // Cutting the readable plan from 583 bytes to 580 leaves the length as the only thing wrong
    // with it.
    auto short_bytes = good.bytes();
    short_bytes.resize(580);
    dir_.write("SHORT.926", short_bytes);
    std::filesystem::create_directory(dir_.file("FOLDER.926"));
    // The contents are the readable plan's, so only the newline and the escape character in the
    // name can cause the refusal.
    dir_.write("ODD\n\x1b[2J.926", good.bytes());
  }

  // Calls the command in this process with string streams, so both outputs and the directory can
  // be compared afterwards. args is taken by value because the views passed to run point into its
  // strings.
  void expect_refused(const char* command, Command run, std::vector<std::string> args,
                      const std::string& bad) {
    const auto before = dir_.names();
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    const int status = run(views, out, err);
    EXPECT_EQ(status, 2) << command;
    EXPECT_EQ(out.str(), "") << command;
    const std::string e = err.str();
    // A newline from the file name printed raw would make this count 2.
    EXPECT_EQ(std::count(e.begin(), e.end(), '\n'), 1) << command << ": " << e;
    EXPECT_TRUE(e.starts_with(std::string("lampcom ") + command + ": ")) << e;
    EXPECT_NE(e.find(GetParam().reason), std::string::npos) << command << ": " << e;
    EXPECT_EQ(e.find('\x1b'), std::string::npos) << "a control character reached the terminal";
    // The name, as it can be shown.
    std::string shown;
    // Builds the name with its control characters spelled out: a newline becomes a backslash and
    // n, an escape becomes \x1B with a capital B. Other names stay as they are.
    for (char c : bad)
      shown += c == '\n'     ? std::string("\\n")
               : c == '\x1b' ? std::string("\\x1B")
                             : std::string(1, c);
    EXPECT_NE(e.find(shown), std::string::npos) << command << ": " << e;
    EXPECT_EQ(dir_.names(), before) << command << " wrote something";
  }

  TempDir dir_;
};

TEST_P(BadInput, EachCommandRefusesTheFile) {
  const std::string bad = dir_.file(GetParam().file).string();
  const std::string good = dir_.file("GOOD.926").string();
  expect_refused("check", check_command, {bad}, bad);
  // The readable plan goes first, so diff has to get past it and name the second file.
  expect_refused("diff", diff_command, {good, bad}, bad);
  expect_refused("calendar", calendar_command, {bad}, bad);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadInput,
    ::testing::Values(
        BadCase{"Missing", "NONE.926", "No such file or directory"},
        BadCase{"WrongLength", "SHORT.926", "580 bytes, but a control data file has 583"},
        BadCase{"Directory", "FOLDER.926", "is a directory"},
        BadCase{"OddCharacters", "ODD\n\x1b[2J.926", "the name holds control characters"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(Commands, HelpListsThemAndTheProgramDispatchesWithoutATerminal) {
  const std::string usage = usage_text();
  // The spaces around each name match an entry in the list, not the word inside a sentence.
  for (const char* name : {"  check ", "  diff ", "  calendar "})
    EXPECT_NE(usage.find(name), std::string::npos) << name;

  TempDir dir;
  PlanBuilder good("01:09:26");
  good.table(1, "081500090500").day(9, 5, 1).changeovers("28:03:27", "25:10:26");
  dir.write("GOOD.926", good.bytes());
  const auto found = testing::run_program(LAMPCOM_BINARY, {"check", dir.file("GOOD.926").string()});
  EXPECT_EQ(found.status, 1) << found.err;
  // Status 1 is also what the program gives without a terminal, so the finding itself shows that
  // check ran. 5 September 2026 is the Saturday given table 1 above.
  EXPECT_NE(found.out.find("Sat 5 Sep 2026: table 1 runs on a Saturday"), std::string::npos)
      << found.out;
  // With --quiet the status alone tells of the failure: still 2, but no error line.
  const auto missing = testing::run_program(LAMPCOM_BINARY, {"diff", "--quiet", "A", "B"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "");
  const auto usage_error = testing::run_program(LAMPCOM_BINARY, {"calendar", "--bogus"});
  EXPECT_EQ(usage_error.status, 2);
  EXPECT_NE(usage_error.err.find("unknown option '--bogus'"), std::string::npos);
}

}  // namespace
}  // namespace lampcom
