// `cmake --install` into a staging directory: every file in its place, the
// manual page renders, the print scripts print, and the installed program
// started in an empty directory finds its help menu, its texts and T.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/help/pty_programs.h"

namespace lampcom::testing {
namespace {

namespace fs = std::filesystem;

// Runs `cmake --install` once for the whole suite, into a stage directory that the tests share,
// and then checks the tree it left by looking at files and by running the programs in it. The
// shell helper carries the installs and the script runs, with output sent to files that are read
// back for the checks and the failure messages. The exit status of the install is kept in the
// fixture, and no test body runs unless it is 0. Tests that need a current directory make one of
// their own, so the staged programs are started outside the stage.
const std::string kBuildDir = LAMPCOM_BUILD_DIR;
const std::string kCmake = LAMPCOM_CMAKE;
const std::string kPrefix = "/opt/lampcom-test";

// Makes one shell word of any text by wrapping it in single quotes. A quote inside closes the
// word, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// Gives the command's own exit status, or -1 when the shell did not exit normally, a value none of
// the expected statuses can equal.
int shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, without an exception. A check that some
// text is absent would then pass by itself, so it needs a check for a text that is present beside
// it.
std::string read_text(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool executable(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_exec) != fs::perms::none;
}

class HelpInstall : public ::testing::Test {
 protected:
  // GoogleTest calls this once before the first test of the suite, so one install serves them all.
  // The status is only stored here; SetUp turns it into a failure.
  static void SetUpTestSuite() {
    stage_ = new TempDir;
    const std::string log = (stage_->path() / "install.log").string();
    // DESTDIR is put in front of the prefix when files are copied, so they land in
    // root/opt/lampcom-test under the stage while the prefix itself stays /opt/lampcom-test. Both
    // output streams go to the log that SetUp prints.
    install_status_ = shell("DESTDIR=" + quoted((stage_->path() / "root").string()) + " " +
                            quoted(kCmake) + " --install " + quoted(kBuildDir) + " --prefix " +
                            kPrefix + " >" + quoted(log) + " 2>&1");
  }
  static void TearDownTestSuite() {
    delete stage_;
    stage_ = nullptr;
  }
  // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can take a finished
  // install for granted.
  void SetUp() override {
    ASSERT_EQ(install_status_, 0) << read_text(stage_->path() / "install.log");
  }
  // The leading slash of the prefix has to go: joining a path with an absolute one drops the left
  // side, and the result would be /opt/lampcom-test on the real system instead of the stage.
  static fs::path root() { return stage_->path() / "root" / kPrefix.substr(1); }

  static TempDir* stage_;
  static int install_status_;
};

TempDir* HelpInstall::stage_ = nullptr;
// Any value but 0 counts as a failed install, so the tests cannot pass on a status that was never
// set.
int HelpInstall::install_status_ = -1;

TEST_F(HelpInstall, EveryFileIsInItsPlace) {
  EXPECT_TRUE(executable(root() / "bin/lampcom"));
  for (const char* program :
       {"T", "PRINHELP.BAT", "PRINREAD.BAT", "lampcom-calendar", "lampcom-terms"})
    EXPECT_TRUE(executable(root() / "libexec/lampcom" / program)) << program;
  for (const char* text :
       {"HELP.MEN", "HELP1.TXT", "HELP2.TXT", "HELP3.TXT", "HELP4.TXT", "HELP5.TXT", "HELP6.TXT",
        "HELP7.TXT", "HELP8.TXT", "HELPH.TXT", "READ.ME"})
    EXPECT_TRUE(fs::is_regular_file(root() / "share/lampcom" / text)) << text;
  for (const char* page : {"lampcom.1.gz", "lampcom-unit-sim.1.gz", "lampcom-psion-sim.1.gz"})
    EXPECT_TRUE(fs::is_regular_file(root() / "share/man/man1" / page)) << page;
  for (const char* doc :
       {"copyright", "changelog.gz", "examples/SCHOOL.926", "examples/SCHOOL.SCH",
        "examples/SCHOOL.TBL", "examples/TERMS2627.csv", "examples/TERMS2627.ics"})
    EXPECT_TRUE(fs::is_regular_file(root() / "share/doc/lampcom" / doc)) << doc;
  // On the PATH: the program and the two simulators under names no one
  // takes for another program's; the viewer is no one-letter command there.
  std::set<std::string> on_path;
  // The directory is listed in no fixed order, hence the set. Comparing the whole set also fails
  // on a program too many, which checks by name would miss.
  for (const auto& entry : fs::directory_iterator(root() / "bin"))
    on_path.insert(entry.path().filename().string());
  EXPECT_EQ(on_path, (std::set<std::string>{"lampcom", "lampcom-psion-sim", "lampcom-unit-sim"}));
  for (const char* program : {"lampcom-unit-sim", "lampcom-psion-sim"}) {
    const std::string path = quoted((root() / "bin" / program).string());
    // The status of a pipeline is that of its last command, so 0 here means that grep found the
    // line, whatever the simulator itself returned.
    EXPECT_EQ(shell(path + " --version | grep -q '^" + program + " 2.0'"), 0) << program;
    EXPECT_EQ(shell(path + " --help | grep -q '^Usage: " + program + " '"), 0) << program;
  }
}

// Option 4 of sub-menu 2 lists the school periods, not periods to type back
// into the schedule construction.
TEST_F(HelpInstall, HelpFiveSaysWhatTheExtractionLists) {
  const std::string text = read_text(root() / "share/lampcom/HELP5.TXT");
  EXPECT_NE(text.find("the runs of school days, Monday to Friday, on which a switch"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("schedule construction"), std::string::npos) << text;
}

TEST_F(HelpInstall, TheManualPageRendersAndNamesTheDevicesAndFiles) {
  const fs::path out = stage_->path() / "man.txt";
  // `man -l` renders the given file rather than searching the manual path, and MANWIDTH fixes the
  // line width so that wrapping does not depend on the terminal of the test run.
  ASSERT_EQ(
      shell("MANWIDTH=80 man -l " + quoted((root() / "share/man/man1/lampcom.1.gz").string()) +
            " >" + quoted(out.string()) + " 2>&1"),
      0)
      << read_text(out);
  const std::string page = read_text(out);
  // The paths looked for begin with the prefix and not with the stage, since the page must name
  // the place where the files will be used.
  for (const char* text : {"LAMPCOM_COM1", "LAMPCOM_LPT1", "abcdefgh.MYY", "name.SCH", "name.TBL",
                           "HELP.MEN", "PRINHELP.BAT", "socat", "/opt/lampcom-test/libexec/lampcom",
                           "/opt/lampcom-test/share/doc/lampcom/examples",
                           "lampcom-unit-sim --link", "lampcom-psion-sim --dir"})
    EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
  EXPECT_EQ(page.find("@LAMPCOM"), std::string::npos) << "unconfigured placeholder";
}

TEST_F(HelpInstall, ThePrintScriptsPrintTheInstalledTextsToLpt1) {
  TempDir work;
  const fs::path lpt1 = work.path() / "lpt1.txt";
  // The variable is set for the one script that follows it, and lpt1.txt stands in for the
  // printer. Input from /dev/null gives a script that reads a key an end of file instead of a
  // wait.
  const std::string env =
      "cd " + quoted(work.path().string()) + " && LAMPCOM_LPT1=" + quoted(lpt1.string()) + " ";
  ASSERT_EQ(shell(env + quoted((root() / "libexec/lampcom/PRINHELP.BAT").string()) + " </dev/null"),
            0);
  std::string printed = read_text(lpt1);
  for (const char* text : {"LAMPCOM HELP 1", "LAMPCOM HELP 4", "LAMPCOM HELP 8"})
    EXPECT_NE(printed.find(text), std::string::npos) << text;
  EXPECT_EQ(printed.find("STARTING IT"), std::string::npos) << "READ.ME is printed by R";
  EXPECT_NE(printed.find('\f'), std::string::npos) << "each text on a page of its own";

  // lpt1.txt is left as the first script wrote it, because this run must add to it and not replace
  // it.
  ASSERT_EQ(shell(env + quoted((root() / "libexec/lampcom/PRINREAD.BAT").string()) + " </dev/null"),
            0);
  printed = read_text(lpt1);
  EXPECT_NE(printed.find("STARTING IT"), std::string::npos) << "appended after the help texts";
  // Had the second script overwritten the file, the first find would give npos, the largest value,
  // and this comparison would fail.
  EXPECT_LT(printed.find("LAMPCOM HELP 1"), printed.find("STARTING IT"));
}

TEST_F(HelpInstall, APrintScriptWithoutItsTextSaysSoAndFails) {
  TempDir work;
  const fs::path lpt1 = work.path() / "lpt1.txt";
  const std::string script = (root() / "libexec/lampcom/PRINHELP.BAT").string();
  const fs::path out = work.path() / "out.txt";
  // Exactly 1 is expected, which tells the script's own refusal from the shell's 126 or 127 for a
  // script it cannot run or find.
  EXPECT_EQ(
      shell("cd " + quoted(work.path().string()) + " && LAMPCOM_LPT1=" + quoted(lpt1.string()) +
            " " + quoted(script) + " NOSUCH.TXT </dev/null >" + quoted(out.string()) + " 2>&1"),
      1);
  EXPECT_NE(read_text(out).find("there is no NOSUCH.TXT"), std::string::npos) << read_text(out);
  EXPECT_FALSE(fs::exists(lpt1)) << "nothing half printed";
}

// `lampcom calendar` and `lampcom terms` run the programs installed beside
// T: their own texts and statuses come back through the installed program.
TEST_F(HelpInstall, TheInstalledProgramRunsTheCalendarAndTermsCommands) {
  TempDir work;
  const std::string lampcom = quoted((root() / "bin/lampcom").string());
  const fs::path out = work.path() / "out.txt";
  // Each command truncates out.txt, so what is read after it belongs to that command alone.
  const std::string to_out = " >" + quoted(out.string()) + " 2>&1";
  const std::string in_work = "cd " + quoted(work.path().string()) + " && ";
  EXPECT_EQ(shell(in_work + lampcom + " calendar --help" + to_out), 0);
  EXPECT_NE(read_text(out).find("Usage: lampcom calendar"), std::string::npos) << read_text(out);
  EXPECT_EQ(shell(in_work + lampcom + " terms --help" + to_out), 0);
  EXPECT_NE(read_text(out).find("Usage: lampcom terms"), std::string::npos) << read_text(out);
  // The 2 has to pass through lampcom unchanged; the subcommand's failure may not be flattened to
  // another status.
  EXPECT_EQ(shell(in_work + lampcom + " calendar NOSUCH.926" + to_out), 2);
  EXPECT_NE(read_text(out).find("lampcom calendar: NOSUCH.926"), std::string::npos)
      << read_text(out);
}

// Each key waits for the screen it is meant for. This matters most for the two q's: the first
// leaves the help text, and only once the main menu is back does the second end the program.
TEST_F(HelpInstall, TheInstalledProgramInAnEmptyDirectoryFindsItsHelp) {
  TempDir work;
  PtyTerminal term;
  term.start((root() / "bin/lampcom").string(), work.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send("H");
  ASSERT_TRUE(term.wait_for("LAMPCOM HELP MENU")) << term.screen_text();
  term.send("1");
  ASSERT_TRUE(term.wait_for("WHAT LAMPCOM IS FOR")) << term.screen_text();
  term.send("q");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_TRUE(fs::is_empty(work.path())) << "help leaves no files behind";
}

}  // namespace
}  // namespace lampcom::testing
