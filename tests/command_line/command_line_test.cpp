// lampcom as a command-line program: --help, --version, bad options and no
// terminal each give their text, their exit status and leave the working
// directory as it was.
#include "commands/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

// Standard input from /dev/null, the two outputs into pipes: no terminal.
ProgramResult run_lampcom(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  return run_program(LAMPCOM_BINARY, args, dir);
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* out;  // found in standard output ("" for none expected)
  const char* err;  // found in standard error ("" for none expected)
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, GivesItsTextAndStatusAndTouchesNothing) {
  const Case& c = GetParam();
  TempDir dir;
  const ProgramResult r = run_lampcom(c.args, dir.path());
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  if (*c.out)
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
  else
    EXPECT_EQ(r.out, "");
  if (*c.err)
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  else
    EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the working directory was written to";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        Case{"Help", {"--help"}, 0, "Usage: lampcom", ""},
        Case{"HelpNamesTheEnvironment", {"--help"}, 0, "LAMPCOM_COM1", ""},
        Case{"Version", {"--version"}, 0, "lampcom 2.0 (build ", ""},
        Case{"UnknownOption", {"--colour"}, 2, "", "lampcom: unknown option '--colour'\nTry"},
        Case{"UnknownCommand", {"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        Case{"OptionWithoutItsValue", {"--com1"}, 2, "", "option --com1 needs a value"},
        Case{"NoTerminal", {}, 1, "", "standard input is not a terminal"},
        Case{"NoTerminalWithDevices",
             {"--com1", "/dev/null", "--lpt1=PRN.TXT"},
             1,
             "",
             "not a terminal"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// The program, each command and both simulators read their command lines
// one way: a usage error has one form and status 2, and --help lists the
// options under one heading.
TEST(CommandLines, EveryProgramGivesUsageErrorsAndHelpOneWay) {
  struct Program {
    std::string binary;
    std::vector<std::string> command;
    std::string shown;  // how errors name it
  };
  const Program programs[] = {
      {LAMPCOM_BINARY, {}, "lampcom"},
      {LAMPCOM_BINARY, {"check"}, "lampcom check"},
      {LAMPCOM_BINARY, {"diff"}, "lampcom diff"},
      {LAMPCOM_BINARY, {"calendar"}, "lampcom calendar"},
      {LAMPCOM_BINARY, {"terms"}, "lampcom terms"},
      {LAMPCOM_BINARY, {"units"}, "lampcom units"},
      {LAMPCOM_BINARY, {"sites"}, "lampcom sites"},
      {LAMPCOM_BINARY, {"year"}, "lampcom year"},
      {BEACONEER_SIM_BINARY, {}, "beaconeer-sim"},
      {ORGCOM_SIM_BINARY, {}, "orgcom-sim"},
  };
  for (const auto& p : programs) {
    TempDir dir;
    auto args = p.command;
    args.push_back("--bogus");
    const ProgramResult bad = run_program(p.binary, args, dir.path());
    EXPECT_EQ(bad.status, 2) << p.shown;
    EXPECT_EQ(bad.err, p.shown + ": unknown option '--bogus'\nTry '" + p.shown +
                           " --help' for more information.\n");
    EXPECT_EQ(bad.out, "") << p.shown;
    args.back() = "--help";
    const ProgramResult help = run_program(p.binary, args, dir.path());
    EXPECT_EQ(help.status, 0) << p.shown;
    EXPECT_TRUE(help.out.starts_with("Usage: " + p.shown)) << help.out;
    EXPECT_NE(help.out.find("\nOptions:\n"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find(" --help "), std::string::npos) << help.out;
    EXPECT_EQ(help.err, "") << p.shown;
    args.back() = "--version";
    const ProgramResult version = run_program(p.binary, args, dir.path());
    EXPECT_EQ(version.status, 0) << p.shown << version.err;
    EXPECT_TRUE(version.out.starts_with(p.shown + " 2.0")) << version.out;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << p.shown;
  }
}

TEST(CommandLineParse, OptionsMirrorTheEnvironment) {
  const std::array<std::string_view, 4> args{"--com1", "/dev/ttyUSB0", "--lpt1=out.txt"};
  const lampcom::CommandLine c = parse_command_line(std::span(args).first(3));
  EXPECT_EQ(c.action, lampcom::CommandLine::Action::kRun);
  EXPECT_EQ(c.com1, "/dev/ttyUSB0");
  EXPECT_EQ(c.lpt1, "out.txt");
}

}  // namespace
}  // namespace lampcom::testing
