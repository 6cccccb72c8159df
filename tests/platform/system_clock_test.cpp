#include "platform/system_clock.h"

#include <gtest/gtest.h>

#include <optional>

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

}  // namespace
}  // namespace lampcom
