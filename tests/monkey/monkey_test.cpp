// The monkey with fixed seeds: 10 runs of 5,000 keys each. `make monkey`
// runs it for longer with a random seed.
#include "tests/monkey/monkey.h"

#include <gtest/gtest.h>

#include <thread>

#include "tests/fakes/case_names.h"
#include "tests/monkey/data_seeds.h"

namespace lampcom::testing::monkey {
namespace {

using lampcom::testing::case_name;
using lampcom::testing::PrintTo;

constexpr std::size_t kKeysPerSeed = 5000;

class Monkey : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(Monkey, RandomKeysBreakNoRule) {
  Options options;
  const std::string report = check_seed(GetParam(), kKeysPerSeed, options);
  EXPECT_TRUE(report.empty()) << report;
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, Monkey, ::testing::Values(1, 2, 3, 5, 8, 13, 21, 34, 55, 89),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

// With a unit on COM1 that fails at random, the paths of the BEACONEER link
// menu run to their end or into the serial link recovery.
class MonkeyWithUnit : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(MonkeyWithUnit, RandomKeysAndRandomLinkFaultsBreakNoRule) {
  Options options;
  options.unit_seed = GetParam();
  Reach reach;
  const std::string report = check_seed(GetParam(), kKeysPerSeed, options, &reach);
  EXPECT_TRUE(report.empty()) << report;
  EXPECT_GT(reach.serial_bytes, 0u) << "no operation of the link menu ran";
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, MonkeyWithUnit, ::testing::Values(4, 7, 10, 16, 25));

TEST(MonkeyKeys, TheSameSeedGivesTheSameKeys) {
  EXPECT_EQ(random_keys(7, 3000), random_keys(7, 3000));
  EXPECT_NE(random_keys(7, 3000), random_keys(8, 3000));
  EXPECT_EQ(random_keys(7, 3000).size(), 3000u);
}

TEST(MonkeyRun, QuitsRestartTheProgramAndTheRunGoesOn) {
  Options options;
  options.quiet_child = true;
  const Keys keys = {"x", "Q", "x", "2", "\r", "Q", "x", "2"};
  const Outcome o = run_in_child(keys, 1, options);
  EXPECT_EQ(o.verdict, Verdict::kPassed) << o.message;
  EXPECT_EQ(o.reach.quits, 2u);
}

// The watch itself: a fault planted on the key "Z" must be caught as what it
// is, and the keys shrunk to that one key.
struct Planted {
  const char* name;
  Verdict verdict;
  std::function<void(const std::filesystem::path&)> plant;
};

class MonkeyWatch : public ::testing::TestWithParam<Planted> {};

TEST_P(MonkeyWatch, CatchesThePlantedFaultAndShrinksToItsKey) {
  Options options;
  options.quiet_child = true;
  // Long enough that a loaded machine's fsync of a save is not taken for a
  // hang (each run of the planted hang pays it, so no longer).
  options.hang_limit = std::chrono::milliseconds(1000);
  options.shrink_runs = 60;
  const auto plant = GetParam().plant;
  options.sabotage = [plant](const std::string& key, const std::filesystem::path& dir) {
    if (key == "Z") plant(dir);
  };
  Keys keys = random_keys(4, 200);
  std::erase(keys, std::string("Z"));
  keys.insert(keys.begin() + 150, "Z");
  const Outcome o = run_in_child(keys, 1, options);
  ASSERT_EQ(o.verdict, GetParam().verdict) << o.message;
  EXPECT_EQ(o.at_key, 150u);
  EXPECT_EQ(shrink(keys, 1, o, options), Keys{"Z"});
}

const Planted kPlanted[] = {
    {"TruncatedFile", Verdict::kBrokeARule,
     [](const std::filesystem::path& dir) {
       std::filesystem::resize_file(dir / "SCHOOL.926", 100);
     }},
    {"FileOutside", Verdict::kBrokeARule,
     [](const std::filesystem::path& dir) {
       write_bytes(dir.parent_path() / "STRAY.189", Bytes(583, 0));
     }},
    {"Crash", Verdict::kCrashed, [](const std::filesystem::path&) { std::abort(); }},
    {"Hang", Verdict::kHung,
     [](const std::filesystem::path&) {
       for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
     }},
};

INSTANTIATE_TEST_SUITE_P(Planted, MonkeyWatch, ::testing::ValuesIn(kPlanted), case_name<Planted>);

}  // namespace
}  // namespace lampcom::testing::monkey
