// The one reader of command lines: the program's options, its commands' and
// the simulators'.
#include "options/command_args.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fakes/case_names.h"

namespace lampcom {
namespace {

using testing::PrintTo;

// The tests below pick entries by position, kSpecs[0] to kSpecs[2] and first(4), so a new option
// goes at the end or those indexes must change too. A letter of 0 means no short form. The true
// that closes --version makes it end the command line: what follows it is not read, not even a -o
// that lacks its value.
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
  // Long name and value in the order given, repeats kept. The short form is listed under the long
  // name, so -o a.pdf becomes {"--output", "a.pdf"}, and a flag has an empty value.
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> operands;
  // Empty when the line parses. Otherwise the message spells the option as typed: -o and --output=
  // both lack a value but are named differently.
  std::string error;
};

class ParseArgs : public ::testing::TestWithParam<Case> {};

// All three results are compared on bad lines as well. Parsing stops at the first mistake and
// keeps what came before it: -q --colour --help leaves --quiet in the options and never reaches
// --help.
TEST_P(ParseArgs, TakesEachFormOneWay) {
  const Case& c = GetParam();
  const ParsedArgs p = parse_args(c.args, kSpecs);
  EXPECT_EQ(p.error, c.error);
  EXPECT_EQ(p.options, c.options);
  EXPECT_EQ(p.operands, c.operands);
}

using Options = std::vector<std::pair<std::string, std::string>>;

// The case names become part of the test names, so each must be unique and made of letters, digits
// or underscores, as GoogleTest requires.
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

// The widest left part, "-o, --output OUT", is 16 characters; with an indent of 2 and a gap of 2
// the descriptions start at column 20, and so does the line after a \n in a description. An option
// without a description gets no trailing spaces.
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
  std::ostringstream err;
  EXPECT_EQ(program_usage_error("beaconeer-sim", "unknown option '--x'", err), 2);
  EXPECT_EQ(err.str(),
            "beaconeer-sim: unknown option '--x'\n"
            "Try 'beaconeer-sim --help' for more information.\n");
}

// The options a command declares bound to its variables, as it reads them.
struct Bound {
  std::optional<std::string> output;
  std::vector<std::string> holidays;
  bool quiet = false;

  // The entries write to this object's members, so it must outlive the table and stay where it is
  // until parsing is done.
  std::array<BoundOption, 4> table() {
    return {value(kSpecs[0], output), values(kSpecs[1], holidays), flag(kSpecs[2], quiet),
            answered(kHelpOption)};
  }
};

// The operand F in the middle does not end the options. For --output b.pdf replaces a.pdf, while
// --holidays collects x and then y.
TEST(BoundOptions, SetTheirVariablesTheLastValueOrEveryOneAndLeaveThemOnABadLine) {
  Bound b;
  const std::array<std::string_view, 8> args{"-o", "a.pdf",    "--holidays=x", "F",
                                             "-q", "--output", "b.pdf",        "--holidays=y"};
  const ParsedArgs p = parse_options(args, b.table());
  EXPECT_EQ(p.error, "");
  EXPECT_EQ(b.output, "b.pdf");
  EXPECT_EQ(b.holidays, (std::vector<std::string>{"x", "y"}));
  EXPECT_TRUE(b.quiet);
  EXPECT_EQ(p.operands, std::vector<std::string>{"F"});

  // The -q before the mistake is valid, yet quiet stays false: the variables are set after the
  // whole line has parsed, so a bad line leaves none half set.
  Bound untouched;
  const std::array<std::string_view, 2> unknown{"-q", "--colour"};
  EXPECT_EQ(parse_options(unknown, untouched.table()).error, "unknown option '--colour'");
  EXPECT_FALSE(untouched.quiet);
  EXPECT_EQ(help_text("", b.table()), options_help(std::span(kSpecs).first(4)));
}

TEST(BoundOptions, AMistakenTableOrANameItDoesNotHoldFailsAtOnce) {
  bool given = false;
  std::optional<std::string> last;
  EXPECT_THROW(flag(kSpecs[0], given), std::logic_error);  // --output takes a value
  EXPECT_THROW(value(kSpecs[2], last), std::logic_error);  // --quiet takes none
  EXPECT_THROW(answered(kSpecs[0]), std::logic_error);     // it sets nothing
  const std::array<std::string_view, 1> args{"-q"};
  const ParsedArgs p = parse_args(args, kSpecs);
  EXPECT_TRUE(p.has("--quiet"));
  // A misspelt name throws instead of answering false, which would look just like an option the
  // user did not give.
  EXPECT_THROW(p.has("--quite"), std::logic_error);
  EXPECT_THROW(p.value("--outptu"), std::logic_error);
  EXPECT_THROW(p.values("--holiday"), std::logic_error);
}

}  // namespace
}  // namespace lampcom
