#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <string>

namespace lampcom {
namespace {

struct ScaleCase {
  const char* value;  // of LAMPCOM_TEST_PAUSE_SCALE; nullptr: not set
  std::optional<double> scale;
};

// Only a plain number from 0 to 1 shortens the pauses; whatever could
// lengthen them, or be read more than one way, is refused.
TEST(TestPauseScale, IsANumberFromZeroToOneOrRefused) {
  const ScaleCase cases[] = {
      {nullptr, 1.0},         {"1", 1.0},
      {"1.0", 1.0},           {"0", 0.0},
      {"0.25", 0.25},         {".5", 0.5},
      {"", std::nullopt},     {"2", std::nullopt},
      {"1.01", std::nullopt}, {"-0.5", std::nullopt},
      {"-0", std::nullopt},   {"+0.5", std::nullopt},
      {" 0.5", std::nullopt}, {"0.5 ", std::nullopt},
      {"1e-1", std::nullopt}, {"nan", std::nullopt},
      {"inf", std::nullopt},  {"0,5", std::nullopt},
      {"half", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(test_pause_scale(c.value), c.scale) << (c.value ? c.value : "(not set)");
}

struct ScalesCase {
  std::map<std::string, std::string> set;  // the environment
  std::array<double, timing::kPauseKinds> scales;
  const char* refused;  // nullptr: none
};

// The shared variable scales every kind; a kind's own variable holds over it
// for that kind alone, and a bad value in either is refused by its name.
TEST(TestPauseScales, TheSharedScaleAndEachKindsOwnOverIt) {
  const std::string all = timing::kTestPauseScaleVariable;
  const std::string start_up = timing::kTestPauseScaleKindVariables[0];
  const std::string held = timing::kTestPauseScaleKindVariables[1];
  const std::string link = timing::kTestPauseScaleKindVariables[2];
  const ScalesCase cases[] = {
      {{}, {1, 1, 1}, nullptr},
      {{{all, "0"}}, {0, 0, 0}, nullptr},
      {{{all, "0.25"}}, {0.25, 0.25, 0.25}, nullptr},
      {{{all, "0"}, {link, "1"}}, {0, 0, 1}, nullptr},
      {{{link, "0"}}, {1, 1, 0}, nullptr},
      {{{all, "1"}, {start_up, "0"}, {held, "0.5"}}, {0, 0.5, 1}, nullptr},
      {{{all, "2"}, {link, "1"}}, {1, 1, 1}, timing::kTestPauseScaleVariable},
      {{{all, "0"}, {held, "-1"}}, {0, 1, 1}, timing::kTestPauseScaleKindVariables[1]},
      {{{link, ""}}, {1, 1, 1}, timing::kTestPauseScaleKindVariables[2]},
  };
  for (const auto& c : cases) {
    const auto got = test_pause_scales([&c](const char* variable) -> const char* {
      const auto it = c.set.find(variable);
      return it == c.set.end() ? nullptr : it->second.c_str();
    });
    std::string shown;
    for (const auto& [name, value] : c.set) shown += name + "=" + value + " ";
    if (c.refused) {
      EXPECT_STREQ(got.refused, c.refused) << shown;
      continue;
    }
    EXPECT_EQ(got.refused, nullptr) << shown << (got.refused ? got.refused : "");
    EXPECT_EQ(got.scales.of, c.scales) << shown;
    const bool all_real = c.scales[0] == 1 && c.scales[1] == 1 && c.scales[2] == 1;
    EXPECT_EQ(got.scales.all_real(), all_real) << shown;
  }
}

}  // namespace
}  // namespace lampcom
