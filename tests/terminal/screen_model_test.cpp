#include "terminal/screen_model.h"

#include <gtest/gtest.h>

namespace lampcom {
namespace {

TEST(ScreenModel, TextThatReachesColumn80MovesTheCursorToTheNextRow) {
  ScreenModel s;
  s.locate(5, 1);
  s.print(std::string(80, 'x'));
  EXPECT_EQ(s.row(), 6);
  EXPECT_EQ(s.col(), 1);
  // A line end right after it gives an empty row.
  s.locate(5, 1);
  s.print_line(std::string(80, 'x'));
  EXPECT_EQ(s.row(), 7);
}

TEST(ScreenModel, AnItemThatDoesNotFitTheRestOfTheRowStartsOnTheNext) {
  ScreenModel s;
  s.locate(3, 75);
  s.print("0123456789");
  EXPECT_EQ(s.text(3, 75, 6), "      ");
  EXPECT_EQ(s.text(4, 1, 10), "0123456789");
  // An item longer than a row wraps where it stands.
  s.locate(10, 75);
  s.print(std::string(90, 'y'));
  EXPECT_EQ(s.text(10, 75, 6), "yyyyyy");
}

TEST(ScreenModel, WritesKeepTheirColoursAndClsUsesTheCurrentColour) {
  ScreenModel s;
  s.colour(kBlackOnWhite);
  s.cls();
  EXPECT_EQ(s.at(25, 80).colour, kBlackOnWhite);
  s.colour(kBlackOnGreen);
  s.print_at(2, 3, "AB");
  EXPECT_EQ(s.at(2, 3).colour, kBlackOnGreen);
  EXPECT_EQ(s.at(2, 5).colour, kBlackOnWhite);
  EXPECT_TRUE(s.has_text(2, 3, "AB"));
}

TEST(ScreenModel, Row24TextEndingInColumn80DoesNotScroll) {
  ScreenModel s;
  s.print_at(1, 1, "top");
  s.print_at(24, 1, std::string(80, 'z'));
  EXPECT_TRUE(s.has_text(1, 1, "top"));
  EXPECT_EQ(s.text(24), std::string(80, 'z'));
  // A line end on row 24 scrolls rows 1 to 24 up.
  s.print_at(24, 1, "last");
  s.new_line();
  EXPECT_TRUE(s.has_text(23, 1, "last"));
  EXPECT_FALSE(s.has_text(1, 1, "top"));
}

}  // namespace
}  // namespace lampcom
