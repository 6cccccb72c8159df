// The data-present check: what it warns of and the flag it sets.
#include "data/data_present_check.h"

#include <gtest/gtest.h>

#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

// A byte of 0 means that the case leaves that block as the harness made it. `word` is the part of
// the warning that differs between cases.
struct Warning {
  const char* name;
  int day_byte;
  int changeover_byte;
  const char* word;
};

TEST(DataPresentCheck, WarnsOfWhatIsMissingAndSetsTheNoDataFlag) {
  const Warning cases[] = {
      {"nothing", 0, 0, "NO DATA FILE"},
      {"no dates", 1, 0, "NO BST/GMT DATE"},
      {"dates only", 0, 0x03, "NO DATA FILE"},
  };
  for (const auto& c : cases) {
    // A new harness for each case, so that neither the flag nor the tone count carries over from
    // the last one.
    testing::Harness h;
    if (c.day_byte) h.session.data.block(32) = static_cast<std::uint8_t>(c.day_byte);
    if (c.changeover_byte) h.session.data.block(385) = static_cast<std::uint8_t>(c.changeover_byte);
    // Typed before the check runs, so that its PRESS ANY KEY prompt finds a key waiting.
    h.type(" ");
    // Starts as the opposite of the expected answer, so the check has to change it. The test below
    // does the same with false.
    bool present = true;
    h.run([&](Session& s) { present = data_present_check(s); });
    EXPECT_FALSE(present) << c.name;
    EXPECT_EQ(h.session.state.no_data_flag, 1) << c.name;
    EXPECT_TRUE(h.has_text(
        23, 2, std::string("WARNING!! ") + c.word + " EXISTS IN MEMORY....get one or make one"))
        << c.name;
    EXPECT_EQ(h.colour(23, 2), kBlackOnGreen);
    EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
    ASSERT_EQ(h.speaker.tones.size(), 1u);
    EXPECT_EQ(h.speaker.tones[0][0].hz, 900);
  }
}

TEST(DataPresentCheck, AStartDateAloneCountsAsDataPresent) {
  testing::Harness h;
  h.session.data.block(32) = 1;
  // Block 385 is left alone here, so this byte and the day byte are enough for the data to count
  // as present.
  h.session.data.block(386) = 0x25;
  bool present = false;
  h.run([&](Session& s) { present = data_present_check(s); });
  EXPECT_TRUE(present);
  EXPECT_EQ(h.session.state.no_data_flag, 0);
  EXPECT_FALSE(h.screen.contains("WARNING!!"));
}

}  // namespace
}  // namespace lampcom
