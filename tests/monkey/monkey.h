#pragma once
// The monkey: the whole program driven by long random key sequences in a
// working directory seeded with valid and damaged data files. Each run goes
// in a child process, so a crash, a sanitizer report or a wait that never
// ends is caught like a broken rule; a failure is shrunk to the shortest key
// sequence found that still fails.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lampcom::testing::monkey {

using Keys = std::vector<std::string>;

// Weighted towards the keys that mean something on the screens.
Keys random_keys(std::uint64_t seed, std::size_t count);

enum class Verdict { kPassed, kBrokeARule, kCrashed, kHung };
const char* verdict_name(Verdict v);

// What a run got up to, to judge how deep the keys reach.
struct Reach {
  std::uint64_t quits = 0;
  std::uint64_t files_written = 0;  // created or changed data files
  std::uint64_t files_removed = 0;
  std::uint64_t printed_lines = 0;
  std::uint64_t commands = 0;
  std::uint64_t screens = 0;         // distinct first rows seen
  std::uint64_t serial_bytes = 0;    // sent to the unit
  std::uint64_t psion_commands = 0;  // commands ORGCOM answered
};

struct Outcome {
  Verdict verdict = Verdict::kPassed;
  std::string message;
  std::size_t at_key = 0;  // the key being handled when it failed
  Reach reach;
};

struct Options {
  // No key read for this long is a wait that never ends.
  std::chrono::milliseconds hang_limit{20000};
  // Child runs the shrink may spend, and its wall-clock budget.
  int shrink_runs = 400;
  std::chrono::seconds shrink_time{120};
  bool quiet_child = false;  // the child's stderr to /dev/null
  // A simulated unit on COM1 whose faults (silence, replies cut short, lost
  // bytes) come at random from this seed; without it ORGCOM answers, with
  // faults of the directory seed's choice.
  std::optional<std::uint64_t> unit_seed;
  // For the monkey's own tests: runs after each key with the key and the
  // working directory, to plant a fault the watch must catch.
  std::function<void(const std::string& key, const std::filesystem::path& dir)> sabotage;
};

// Runs the keys in this process: for a run already in a child, or to debug.
Outcome run_here(const Keys& keys, std::uint32_t dir_seed, const Options& options);
// Runs the keys in a child process and watches it.
Outcome run_in_child(const Keys& keys, std::uint32_t dir_seed, const Options& options);
// The shortest sequence found that fails with the same verdict.
Keys shrink(const Keys& keys, std::uint32_t dir_seed, const Outcome& failure,
            const Options& options);

// Keys written as a C++ initializer list, to paste into a test.
std::string as_code(const Keys& keys);

// One whole check: runs the seed's keys; on failure shrinks them and returns
// a report with the seed, the verdict and the shortest keys; empty when the
// run passed.
std::string check_seed(std::uint64_t seed, std::size_t count, const Options& options,
                       Reach* reach = nullptr);

}  // namespace lampcom::testing::monkey
