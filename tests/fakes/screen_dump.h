#pragma once
// Whole screens as checked-in text files: the 25 rows as UTF-8 between bars,
// then the colours of every cell, one letter each:
//   .  black on white     g  black on green     k  white on black
//   ?  any other pair
// Files live in tests/screens/. `make screens` (LAMPCOM_UPDATE_SCREENS=1)
// writes them anew from what the program draws; review the diff before
// committing, never edit them by hand.

#include <string>

#include "terminal/screen_model.h"

namespace lampcom::testing {

std::string dump_screen(const ScreenModel& screen);

// Compares the screen with tests/screens/<name>.txt. Returns an empty string
// when they agree, else a description of the first difference.
std::string compare_screen(const ScreenModel& screen, const std::string& name);

}  // namespace lampcom::testing

// Use inside a test: EXPECT_SCREEN(h.screen, "welcome");
#define EXPECT_SCREEN(screen, name) \
  EXPECT_EQ("", ::lampcom::testing::compare_screen((screen), (name)))
