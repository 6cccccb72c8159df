/*
 * Checks that map_terminal_key() turns ncurses codes and plain characters into the PC key strings,
 * and gives nothing for a mouse event.
 */
#include "platform/key_mapping.h"

#include <gtest/gtest.h>
#include <ncurses.h>

#include "platform/keys.h"

namespace lampcom {
namespace {

TEST(KeyMapping, TerminalKeysBecomeThePcKeys) {
  struct Case {
    int code;
    std::string key;
  };
  const Case cases[] = {
      {KEY_UP, keys::kUp},
      {KEY_DOWN, keys::kDown},
      {KEY_LEFT, keys::kLeft},
      {KEY_RIGHT, keys::kRight},
      {'\r', keys::kReturn},
      {'\n', keys::kReturn},
      {KEY_ENTER, keys::kReturn},
      {KEY_BACKSPACE, "\b"},
      {127, "\b"},
      {8, "\b"},
      {' ', " "},
      {'q', "q"},
      {'7', "7"},
      {KEY_F(1), std::string{'\0', 59}},
  };
  for (const auto& c : cases) {
    auto key = map_terminal_key(c.code);
    // Stops the test before an empty optional is read below.
    ASSERT_TRUE(key.has_value()) << c.code;
    EXPECT_EQ(*key, c.key) << c.code;
  }
  // The table compares with the constants themselves, so their bytes are pinned here: zero, then
  // the key's code.
  EXPECT_EQ(keys::kUp, std::string({'\0', 72}));
  EXPECT_EQ(keys::kDown, std::string({'\0', 80}));
  EXPECT_EQ(keys::kLeft, std::string({'\0', 75}));
  EXPECT_EQ(keys::kRight, std::string({'\0', 77}));
  EXPECT_FALSE(map_terminal_key(KEY_MOUSE).has_value());
}

}  // namespace
}  // namespace lampcom
