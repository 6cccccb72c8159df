// The one reader of command lines: the program's options, its commands' and
// the simulators'.
#include "options/command_args.h"

#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fakes/case_names.h"

namespace lampcom {
namespace {

using testing::PrintTo;

constexpr std::array<OptionSpec, 5> kSpecs = {{
    {"--output", 'o', true, "OUT", "the file to write"},
    {"--holidays", 0, true, "FILE", "more closed days\none a line"},
    {"--quiet", 'q', false, {}, "print nothing"},
    kHelpOption,
    {"--version", 0, false, {}, {}, true},
}};

struct Case {
  const char* name;
  std::vector<std::string_view> args;
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> operands;
  std::string error;
};

class ParseArgs : public ::testing::TestWithParam<Case> {};

TEST_P(ParseArgs, TakesEachFormOneWay) {
  const Case& c = GetParam();
  const ParsedArgs p = parse_args(c.args, kSpecs);
  EXPECT_EQ(p.error, c.error);
  EXPECT_EQ(p.options, c.options);
  EXPECT_EQ(p.operands, c.operands);
}

using Options = std::vector<std::pair<std::string, std::string>>;

INSTANTIATE_TEST_SUITE_P(
    Forms, ParseArgs,
    ::testing::Values(
        Case{"LongShortAndEquals",
             {"-o", "a.pdf", "--output", "b.pdf", "--output=c.pdf", "-q", "F.926"},
             Options{{"--output", "a.pdf"},
                     {"--output", "b.pdf"},
                     {"--output", "c.pdf"},
                     {"--quiet", ""}},
             {"F.926"},
             ""},
        Case{"InTheOrderGiven",
             {"A", "--holidays", "x", "--quiet", "--holidays=y", "B"},
             Options{{"--holidays", "x"}, {"--quiet", ""}, {"--holidays", "y"}},
             {"A", "B"},
             ""},
        Case{"AValueMayStartWithADash", {"-o", "-"}, Options{{"--output", "-"}}, {}, ""},
        Case{"DashDashEndsTheOptions", {"--", "-q", "-"}, Options{}, {"-q", "-"}, ""},
        Case{"HelpEndsTheCommandLine", {"--help", "--bogus"}, Options{{"--help", ""}}, {}, ""},
        Case{"VersionEndsItToo", {"--version", "-o"}, Options{{"--version", ""}}, {}, ""},
        Case{"UnknownOption",
             {"-q", "--colour", "--help"},
             Options{{"--quiet", ""}},
             {},
             "unknown option '--colour'"},
        Case{"UnknownLetter", {"-x"}, Options{}, {}, "unknown option '-x'"},
        Case{"NoValueAtTheEnd", {"F", "-o"}, Options{}, {"F"}, "option -o needs a value"},
        Case{"EmptyValue", {"--output="}, Options{}, {}, "option --output needs a value"},
        Case{"AFlagTakesNoValue", {"--quiet=yes"}, Options{}, {}, "option --quiet takes no value"},
        Case{"ANameThatOnlyStartsLikeAnOption",
             {"--outputs"},
             Options{},
             {},
             "unknown option '--outputs'"}),
    testing::case_name<Case>);

TEST(OptionsHelp, ListsTheTableInOneColumnWithLettersValuesAndFollowOnLines) {
  EXPECT_EQ(help_text("Usage: x [OPTION]... FILE\n\n", kSpecs, "\nExit status: 0.\n"),
            "Usage: x [OPTION]... FILE\n"
            "\n"
            "Options:\n"
            "  -o, --output OUT  the file to write\n"
            "  --holidays FILE   more closed days\n"
            "                    one a line\n"
            "  -q, --quiet       print nothing\n"
            "  -h, --help        print this text and exit\n"
            "  --version\n"
            "\n"
            "Exit status: 0.\n");
}

TEST(UsageErrors, AreTheMessageAndTheHintToHelpWithStatusTwo) {
  std::ostringstream err, out;
  EXPECT_EQ(program_usage_error("beaconeer-sim", "unknown option '--x'", err), 2);
  EXPECT_EQ(err.str(),
            "beaconeer-sim: unknown option '--x'\n"
            "Try 'beaconeer-sim --help' for more information.\n");
  err.str("");
  const std::array<std::string_view, 1> bad{"--quiet=1"};
  EXPECT_EQ(usage_or_help(parse_args(bad, kSpecs), "check", "HELP", out, err), 2);
  EXPECT_EQ(err.str(),
            "lampcom check: option --quiet takes no value\n"
            "Try 'lampcom check --help' for more information.\n");
  const std::array<std::string_view, 1> help{"-h"};
  err.str("");
  EXPECT_EQ(usage_or_help(parse_args(help, kSpecs), "check", "HELP", out, err), 0);
  EXPECT_EQ(out.str(), "HELP");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace lampcom
