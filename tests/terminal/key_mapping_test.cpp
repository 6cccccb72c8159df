/*
 * Checks how the pieces of a terminal's key sequences become the keys of a PC keyboard. The
 * mapping functions get a sequence with its ESC and introducer already taken off: the parameter
 * text and final byte for ESC [, the final byte alone for ESC O, and single bytes for plain input.
 * Each sequence mapping gives an optional string, empty when the sequence is no key. Cursor,
 * editing and function keys come out as a NUL followed by a scan code. The tests share no state
 * and can run in any order.
 */
#include "terminal/key_mapping.h"

#include <gtest/gtest.h>

#include "terminal/keys.h"

namespace lampcom {
namespace {

// The two bytes are spelled out here instead of built with keys::extended, so a change to the key
// format itself shows up.
TEST(KeyMapping, TheCursorKeysAreThePcsScanCodes) {
  EXPECT_EQ(keys::kUp, std::string({'\0', 72}));
  EXPECT_EQ(keys::kDown, std::string({'\0', 80}));
  EXPECT_EQ(keys::kLeft, std::string({'\0', 75}));
  EXPECT_EQ(keys::kRight, std::string({'\0', 77}));
}

TEST(KeyMapping, BothFormsOfTheCursorKeysAreTheSameKey) {
  // Cursor keys, Home and End, then F1 to F4.
  for (char final_byte : {'A', 'B', 'C', 'D', 'H', 'F', 'P', 'Q', 'R', 'S'}) {
    const auto csi = map_csi("", final_byte);
    const auto ss3 = map_ss3(final_byte);
    // The optionals are read below, so a missing key has to end the test here.
    ASSERT_TRUE(csi.has_value()) << final_byte;
    ASSERT_TRUE(ss3.has_value()) << final_byte;
    EXPECT_EQ(*csi, *ss3) << final_byte;
    EXPECT_TRUE(keys::is_extended(*csi)) << final_byte;
  }
  EXPECT_EQ(map_csi("", 'A'), keys::kUp);
  EXPECT_EQ(map_ss3('D'), keys::kLeft);
  // A modifier leaves the key: Ctrl+Up is Up.
  EXPECT_EQ(map_csi("1;5", 'A'), keys::kUp);
}

TEST(KeyMapping, EditingAndFunctionKeysGetThePcsScanCodes) {
  struct Case {
    const char* what;
    // Filled while the table is built, so a sequence that maps to nothing shows up in the loop
    // under its own name.
    std::optional<std::string> got;
    int scan_code;
  };
  // Neither numbering is even. The parameters skip 16 between F5 and F6, and the scan codes run
  // from 59 for F1 to 68 for F10 but go on at 133 for F11.
  const Case cases[] = {
      {"Home ESC [ 1 ~", map_csi("1", '~'), 71},
      {"Home ESC [ H", map_csi("", 'H'), 71},
      {"End ESC [ 4 ~", map_csi("4", '~'), 79},
      {"End ESC O F", map_ss3('F'), 79},
      {"Page Up", map_csi("5", '~'), 73},
      {"Page Down", map_csi("6", '~'), 81},
      {"Insert", map_csi("2", '~'), 82},
      {"Delete", map_csi("3", '~'), 83},
      {"F1 ESC O P", map_ss3('P'), 59},
      {"F4 ESC O S", map_ss3('S'), 62},
      {"F5 ESC [ 15 ~", map_csi("15", '~'), 63},
      {"F6 ESC [ 17 ~", map_csi("17", '~'), 64},
      {"F10 ESC [ 21 ~", map_csi("21", '~'), 68},
      {"F11", map_csi("23", '~'), 133},
      {"F12", map_csi("24", '~'), 134},
      {"F1 Linux console", map_linux_function_key('A'), 59},
      {"F5 Linux console", map_linux_function_key('E'), 63},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(c.got.has_value()) << c.what;
    EXPECT_EQ(*c.got, keys::extended(c.scan_code)) << c.what;
  }
}

// The letters p to y are the digits 0 to 9 in order. Case matters: "M" is Return, "m" a minus.
TEST(KeyMapping, TheKeypadInApplicationModeTypesWhatItsKeysSay) {
  EXPECT_EQ(map_ss3('M'), keys::kReturn);
  EXPECT_EQ(map_ss3('p'), "0");
  EXPECT_EQ(map_ss3('y'), "9");
  EXPECT_EQ(map_ss3('n'), ".");
  EXPECT_EQ(map_ss3('m'), "-");
}

// Each byte is mapped on its own, so a CR LF pair gives two Returns.
TEST(KeyMapping, ControlBytesBecomeThePcsReturnAndBackspace) {
  EXPECT_EQ(map_plain_byte('\r'), keys::kReturn);
  EXPECT_EQ(map_plain_byte('\n'), keys::kReturn);
  EXPECT_EQ(map_plain_byte(127), keys::kBackspace);
  EXPECT_EQ(map_plain_byte(8), keys::kBackspace);
  EXPECT_EQ(map_plain_byte('q'), "q");
  EXPECT_EQ(map_plain_byte(' '), " ");
}

// No value here means no key, which lets a caller drop the sequence instead of typing its bytes.
TEST(KeyMapping, ReportsAndUnknownSequencesAreNoKeys) {
  EXPECT_FALSE(map_csi("?1;2", 'c').has_value());    // a device attributes answer
  EXPECT_FALSE(map_csi("<0;3;4", 'M').has_value());  // a mouse report
  EXPECT_FALSE(map_csi("200", '~').has_value());     // start of a paste
  EXPECT_FALSE(map_ss3('z').has_value());
}

}  // namespace
}  // namespace lampcom
