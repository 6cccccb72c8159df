// Outside text as every command shows it: UTF-8 as it is, every control
// character a terminal could obey (C0, DEL, C1) and every byte that is not
// UTF-8 written out, so a name can never clear the screen or end a line.
#include "text/shown_name.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fakes/case_names.h"

namespace lampcom {
namespace {

using testing::PrintTo;

struct Case {
  const char* name;
  std::string text;
  std::string shown;
  bool refused;  // has_control_characters: a name holding it is refused
};

class ShownName : public ::testing::TestWithParam<Case> {};

TEST_P(ShownName, EscapesWhatATerminalWouldObey) {
  EXPECT_EQ(shown_name(GetParam().text), GetParam().shown);
  EXPECT_EQ(has_control_characters(GetParam().text), GetParam().refused);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShownName,
                         ::testing::Values(Case{"Plain", "SCHOOL.926", "SCHOOL.926", false},
                                           Case{"Escape", "A\x1b[31mRED", "A\\x1B[31mRED", true},
                                           Case{"LineEndAndTab", "A\nB\tC\r", "A\\nB\\tC\\x0D",
                                                true},
                                           Case{"Delete", "A\x7f", "A\\x7F", true},
                                           Case{"Utf8StaysAsItIs", "Caf\xc3\xa9 \xe2\x82\xac",
                                                "Caf\xc3\xa9 \xe2\x82\xac", false},
                                           Case{"C1Csi",
                                                "A\xc2\x9b"
                                                "2J",
                                                "A\\xC2\\x9B2J", false},
                                           Case{"ALatin1Byte", "Caf\xe9", "Caf\\xE9", false},
                                           Case{"ACutSequence", "A\xe2\x82", "A\\xE2\\x82", false},
                                           Case{"Empty", "", "", false}),
                         testing::case_name<Case>);

}  // namespace
}  // namespace lampcom
