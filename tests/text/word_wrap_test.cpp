// Messages broken into rows at their blanks, for any width.
#include "text/word_wrap.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lampcom {
namespace {

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// At every width from the longest word ("terminal") up, each row is whole words and as
// full as it can be; read in order the rows give the text.
TEST(WordWrap, WholeWordsAtEveryWidth) {
  const std::string text =
      "LAMPCOM needs a terminal of at least 80 x 25; this one is 79 x 25. Make the window "
      "larger and the screen comes back.";
  const auto words = words_of(text);
  for (std::size_t width = 8; width <= text.size() + 1; ++width) {
    const auto rows = word_wrap(text, width);
    std::vector<std::string> read;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string& row = rows[i];
      ASSERT_LE(row.size(), width) << width;
      ASSERT_FALSE(row.empty()) << width;
      EXPECT_NE(row.front(), ' ') << width << ": " << row;
      EXPECT_NE(row.back(), ' ') << width << ": " << row;
      EXPECT_EQ(row.find("  "), std::string::npos) << width << ": " << row;
      // Greedy: the next row's first word did not fit on this one.
      if (i + 1 < rows.size()) {
        EXPECT_GT(row.size() + 1 + words_of(rows[i + 1]).front().size(), width)
            << width << ": " << row;
      }
      for (const auto& w : words_of(row)) read.push_back(w);
    }
    EXPECT_EQ(read, words) << width;
  }
  EXPECT_EQ(word_wrap(text, 200), std::vector<std::string>{text});
}

TEST(WordWrap, AWordLongerThanTheRowIsBrokenWhereTheRowEnds) {
  EXPECT_EQ(word_wrap(" PRINTER FAULT: /a/very/long/path/name", 16),
            (std::vector<std::string>{" PRINTER FAULT:", "/a/very/long/pat", "h/name"}));
  EXPECT_EQ(word_wrap("LAMPCOM needs", 3),
            (std::vector<std::string>{"LAM", "PCO", "M", "nee", "ds"}));
  EXPECT_EQ(word_wrap("", 10), std::vector<std::string>{""});
  EXPECT_EQ(word_wrap("abc", 0), (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace lampcom
