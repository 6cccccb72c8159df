// DOS text files as the help menu and the comms logs are read: CR LF or LF
// ends a line, the end-of-file mark ends the text, and no carriage return
// reaches the screen or the printer.
#include "text/dos_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/fakes/case_names.h"

namespace lampcom {
namespace {

using testing::PrintTo;

struct Case {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class DosText : public ::testing::TestWithParam<Case> {};

TEST_P(DosText, GivesTheLinesUpToTheMark) {
  const std::string& b = GetParam().bytes;
  const std::vector<std::uint8_t> bytes(b.begin(), b.end());
  EXPECT_EQ(dos_text_lines(bytes), GetParam().lines);
}

using Lines = std::vector<std::string>;

INSTANTIATE_TEST_SUITE_P(
    Files, DosText,
    ::testing::Values(Case{"CrLf", "ONE\r\nTWO\r\n", Lines{"ONE", "TWO"}},
                      Case{"BareLf", "ONE\nTWO\n", Lines{"ONE", "TWO"}},
                      Case{"ALastLineWithoutItsEnd", "ONE\r\nTWO", Lines{"ONE", "TWO"}},
                      Case{"ALastLineEndingInCr", "ONE\r\nTWO\r", Lines{"ONE", "TWO"}},
                      Case{"TheMarkEndsTheText", "ONE\r\n\x1aTWO\r\n", Lines{"ONE"}},
                      Case{"TheMarkInALine", "ONE\r\nT\x1aWO\r\n", Lines{"ONE", "T"}},
                      Case{"EmptyLinesCount", "\r\n\r\nX\r\n", Lines{"", "", "X"}},
                      Case{"ACrInsideALineIsDropped", "A\rB\r\n", Lines{"AB"}},
                      Case{"OnlyTheMark", "\x1a", Lines{}}, Case{"Nothing", "", Lines{}}),
    testing::case_name<Case>);

}  // namespace
}  // namespace lampcom
