// Every command of the real program the one way: a name holding control
// characters is shown escaped, never sent to the terminal as it is, and a
// standard output that cannot take what the command prints (a full disc)
// ends it with status 2 and the reason, never a status that claims it.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_run.h"
#include "model/file_layouts.h"
#include "options/command_args.h"
#include "tests/commands/plan_builder.h"
#include "tests/fakes/case_names.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::PlanBuilder;
using testing::PrintTo;
using testing::run_program;
using testing::TempDir;

// A name that would turn the terminal's text red, and how it is shown.
const std::string kBadName = "A\x1b[31mRED";
constexpr std::string_view kShownBadName = "A\\x1B[31mRED";

struct CommandCase {
  const char* name;
  std::vector<std::string> args;
  const char* program;  // "lampcom check": the one the messages name
};

// A directory every command can work in: two plans (one with a table on a
// Saturday, so check has findings to print), term dates with switch tables,
// and a unit register with one unit.
class CommandPath : public ::testing::TestWithParam<CommandCase> {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    PlanBuilder good("01:09:26");
    good.table(1, "081500090500").day(9, 5, 1).changeovers("28:03:27", "25:10:26");
    dir_->write("GOOD.926", good.bytes());
    good.day(9, 7, 1);
    dir_->write("OTHER.926", good.bytes());
    std::vector<unsigned char> tables(kPartialSwitchTableFileSize - 1, 0);
    tables.push_back(0x1A);
    dir_->write("SCHOOL.TBL", tables);
    dir_->write("dates.csv", std::string("03/09/2026,23/10/2026\n"));
    const auto made = run_program(
        LAMPCOM_BINARY, {"units", "--register", "R.DB", "--assign", "7", "--site", "Hall"},
        dir_->path());
    ASSERT_EQ(made.status, 0) << made.err;
  }
  static void TearDownTestSuite() {
    delete dir_;
    dir_ = nullptr;
  }

  // The program with its standard output on /dev/full. The shell only
  // redirects: the arguments reach the program as they are.
  static testing::ProgramResult run_onto_full_disc(const std::vector<std::string>& args) {
    std::vector<std::string> words = {"-c", "exec \"$0\" \"$@\" >/dev/full", LAMPCOM_BINARY};
    words.insert(words.end(), args.begin(), args.end());
    return run_program("/bin/sh", words, dir_->path());
  }

  static std::vector<std::string> with_bad_name(std::vector<std::string> args) {
    for (auto& a : args)
      if (const auto at = a.find("BAD"); at != std::string::npos) a.replace(at, 3, kBadName);
    return args;
  }

  static TempDir* dir_;
};

TempDir* CommandPath::dir_ = nullptr;

class FullDisc : public CommandPath {};

TEST_P(FullDisc, StandardOutputThatCannotBeWrittenIsStatusTwoWithTheReason) {
  const CommandCase& c = GetParam();
  // What the command prints when standard output takes it: something.
  const auto fine = run_program(LAMPCOM_BINARY, c.args, dir_->path());
  ASSERT_NE(fine.status, 2) << fine.err;
  ASSERT_FALSE(fine.out.empty());

  const auto full = run_onto_full_disc(c.args);
  EXPECT_EQ(full.status, 2) << full.err;
  EXPECT_TRUE(
      full.err.ends_with(std::string(c.program) + ": standard output: No space left on device\n"))
      << full.err;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FullDisc,
    ::testing::Values(
        CommandCase{"CheckFindings", {"check", "GOOD.926"}, "lampcom check"},
        CommandCase{"DiffDifferences", {"diff", "GOOD.926", "OTHER.926"}, "lampcom diff"},
        CommandCase{"CalendarTextToDash",
                    {"calendar", "--text", "-o", "-", "GOOD.926"},
                    "lampcom calendar"},
        CommandCase{"CalendarPdfToDash", {"calendar", "-o", "-", "GOOD.926"}, "lampcom calendar"},
        CommandCase{"TermsDryRun",
                    {"terms", "dates.csv", "-o", "T", "--tables", "SCHOOL.TBL", "--dry-run"},
                    "lampcom terms"},
        CommandCase{
            "CheckWithTerms", {"check", "--terms", "dates.csv", "GOOD.926"}, "lampcom check"},
        CommandCase{
            "UnitsRecordsCsv", {"units", "--register", "R.DB", "--all", "--csv"}, "lampcom units"},
        CommandCase{"UnitsList", {"units", "--register", "R.DB"}, "lampcom units"},
        CommandCase{"CommandHelp", {"units", "--help"}, "lampcom units"},
        CommandCase{"SitesHelp", {"sites", "--help"}, "lampcom sites"},
        CommandCase{"YearHelp", {"year", "--help"}, "lampcom year"},
        CommandCase{"ProgramHelp", {"--help"}, "lampcom"},
        CommandCase{"ProgramVersion", {"--version"}, "lampcom"}),
    testing::case_name<CommandCase>);

class ControlCharacters : public CommandPath {};

TEST_P(ControlCharacters, ANameHoldingEscapeIsShownEscapedInOneLine) {
  const CommandCase& c = GetParam();
  const auto before = dir_->names();
  const auto r = run_program(LAMPCOM_BINARY, with_bad_name(c.args), dir_->path());
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos) << r.out;
  EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "a raw ESC reached the terminal";
  EXPECT_TRUE(r.err.starts_with(std::string(c.program) + ": ")) << r.err;
  EXPECT_NE(r.err.find(kShownBadName), std::string::npos) << r.err;
  EXPECT_EQ(dir_->names(), before) << "something was written";
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ControlCharacters,
    ::testing::Values(
        CommandCase{"CheckFile", {"check", "BAD"}, "lampcom check"},
        CommandCase{"CheckHolidays", {"check", "--holidays", "BAD", "GOOD.926"}, "lampcom check"},
        CommandCase{"CheckZone", {"check", "--zone", "BAD", "GOOD.926"}, "lampcom check"},
        CommandCase{"CheckTerms", {"check", "--terms", "BAD", "GOOD.926"}, "lampcom check"},
        CommandCase{"DiffSecond", {"diff", "GOOD.926", "BAD"}, "lampcom diff"},
        CommandCase{"CalendarFile", {"calendar", "--text", "BAD"}, "lampcom calendar"},
        CommandCase{"CalendarOutput", {"calendar", "-o", "BAD", "GOOD.926"}, "lampcom calendar"},
        CommandCase{
            "TermsDates", {"terms", "BAD", "-o", "T", "--tables", "SCHOOL.TBL"}, "lampcom terms"},
        CommandCase{
            "TermsTables", {"terms", "dates.csv", "-o", "T", "--tables", "BAD"}, "lampcom terms"},
        CommandCase{"TermsOutput",
                    {"terms", "dates.csv", "-o", "BAD", "--tables", "SCHOOL.TBL"},
                    "lampcom terms"},
        CommandCase{
            "TermsFrom", {"terms", "dates.csv", "-o", "T", "--from", "BAD"}, "lampcom terms"},
        CommandCase{"UnitsRegister", {"units", "--register", "BAD"}, "lampcom units"},
        CommandCase{"UnitsAssignedPlan",
                    {"units", "--register", "R.DB", "--assign", "7", "BAD"},
                    "lampcom units"},
        CommandCase{"UnitsOperand", {"units", "--register", "R.DB", "BAD"}, "lampcom units"},
        CommandCase{"SitesRegister", {"sites", "--register", "BAD"}, "lampcom sites"},
        CommandCase{"SitesImport", {"sites", "import", "BAD"}, "lampcom sites"},
        CommandCase{"YearList", {"year", "BAD"}, "lampcom year"},
        CommandCase{"UnknownOption", {"units", "--BAD"}, "lampcom units"},
        CommandCase{"UnknownCommand", {"BAD"}, "lampcom"}),
    testing::case_name<CommandCase>);

// A write refused by a disc that is really full (a tmpfs of one page, filled,
// where root may mount one) names the file once, with the reason, and leaves
// nothing behind.
TEST_F(CommandPath, ARefusedWriteNamesTheFileOnce) {
  const std::filesystem::path full = dir_->file("full");
  std::filesystem::create_directory(full);
  if (::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=4k") != 0) {
    std::filesystem::remove(full);
    GTEST_SKIP() << "no tmpfs can be mounted here";
  }
  {
    std::ofstream filler(full / "filler", std::ios::binary);
    const std::string page(4096, 'x');
    filler.write(page.data(), static_cast<std::streamsize>(page.size()));
  }
  const std::string at = dir_->path().string() + "/";
  const auto terms = run_program(
      LAMPCOM_BINARY, {"terms", at + "dates.csv", "-o", "T", "--tables", at + "SCHOOL.TBL"}, full);
  const std::string text = (full / "YEAR.TXT").string();
  const auto calendar =
      run_program(LAMPCOM_BINARY, {"calendar", "--text", "-o", text, at + "GOOD.926"});
  const auto left = std::distance(std::filesystem::directory_iterator(full),
                                  std::filesystem::directory_iterator());
  ::umount(full.c_str());
  std::filesystem::remove(full);
  EXPECT_EQ(terms.status, 2);
  EXPECT_EQ(terms.err, "lampcom terms: T.926: No space left on device\n");
  EXPECT_EQ(calendar.status, 2);
  EXPECT_EQ(calendar.err, "lampcom calendar: " + text + ": No space left on device\n");
  EXPECT_EQ(left, 1) << "a temporary file was left on the full disc";
}

// The front of every command: a usage error in one form, --help and
// --version answered wherever they stand on the line.
TEST(CommandFront, UsageErrorsHelpAndVersion) {
  bool quiet = false;
  const std::array<BoundOption, 3> table = {
      flag({"--quiet", 'q', false, {}, "print nothing"}, quiet),
      answered(kHelpOption),
      answered(kVersionOption),
  };
  struct Case {
    std::vector<std::string_view> args;
    std::optional<int> status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"--quiet=1"},
       2,
       "",
       "lampcom check: option --quiet takes no value\n"
       "Try 'lampcom check --help' for more information.\n"},
      {{"-h"}, 0, "HELP", ""},
      {{"-q", "--version"}, 0, "lampcom check 2.0", ""},
      {{"-q"}, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    const CommandRun run("check", err);
    EXPECT_EQ(run.usage_or_help(parse_options(c.args, table), "HELP", out), c.status)
        << c.args.front();
    EXPECT_TRUE(out.str().starts_with(c.out)) << out.str();
    EXPECT_EQ(out.str().empty(), c.out.empty()) << out.str();
    EXPECT_EQ(err.str(), c.err);
  }
}

TEST(OutsideText, ASiteHoldingEscapeIsListedEscaped) {
  TempDir dir;
  const auto assigned =
      run_program(LAMPCOM_BINARY, {"units", "--assign", "8", "--site", kBadName}, dir.path());
  EXPECT_EQ(assigned.status, 0) << assigned.err;
  EXPECT_EQ(assigned.out, "unit 8: site " + std::string(kShownBadName) + "\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"units"}, {"units", "--wide"}, {"units", "--csv"}}) {
    const auto listed = run_program(LAMPCOM_BINARY, args, dir.path());
    EXPECT_NE(listed.status, 2) << listed.err;
    EXPECT_EQ(listed.out.find('\x1b'), std::string::npos) << "a raw ESC reached the terminal";
    // The site's start, as the narrow column of 8 shows it.
    EXPECT_NE(listed.out.find("A\\x1B[3"), std::string::npos) << listed.out;
  }
}

}  // namespace
}  // namespace lampcom
