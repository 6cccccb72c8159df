// lampcom_monkey: long monkey runs.
//   lampcom_monkey [--seed N] [--keys N] [--runs N] [--seconds N] [--here]
//                  [--unit | --no-unit]
// Without --seed each run takes a random seed, which it prints; --here runs
// in this process (for a debugger) instead of a watched child. Every other
// run has a simulated unit on COM1 that fails at random (--unit: every run;
// --no-unit: none); the seed line says which, to repeat it.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <string>

#include "tests/monkey/monkey.h"

using namespace lampcom::testing::monkey;

int main(int argc, char** argv) {
  std::optional<std::uint64_t> seed;
  std::size_t keys = 20000;
  int runs = 1000000;
  long seconds = 300;
  bool here = false;
  std::optional<bool> unit;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&] {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", a.c_str());
        std::exit(2);
      }
      return std::strtoull(argv[++i], nullptr, 10);
    };
    if (a == "--seed")
      seed = next();
    else if (a == "--keys")
      keys = next();
    else if (a == "--runs")
      runs = static_cast<int>(next());
    else if (a == "--seconds")
      seconds = static_cast<long>(next());
    else if (a == "--here")
      here = true;
    else if (a == "--unit")
      unit = true;
    else if (a == "--no-unit")
      unit = false;
    else {
      std::fprintf(
          stderr,
          "usage: %s [--seed N] [--keys N] [--runs N] [--seconds N] [--here] [--unit|--no-unit]\n",
          argv[0]);
      return 2;
    }
  }
  if (seed) runs = 1;
  std::random_device rd;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  std::size_t total = 0;
  for (int r = 0; r < runs && std::chrono::steady_clock::now() < end; ++r) {
    const std::uint64_t s = seed ? *seed : (std::uint64_t{rd()} << 32 | rd());
    Options options;
    if (unit.value_or(r % 2 == 1)) options.unit_seed = s;
    std::printf("monkey: seed %llu, %zu keys%s\n", static_cast<unsigned long long>(s), keys,
                options.unit_seed ? ", with the unit (--unit)" : ", with ORGCOM (--no-unit)");
    std::fflush(stdout);
    if (here) {
      const Outcome o = run_here(random_keys(s, keys), static_cast<std::uint32_t>(s), options);
      if (o.verdict != Verdict::kPassed) {
        std::printf("monkey: %s at key %zu: %s\n", verdict_name(o.verdict), o.at_key,
                    o.message.c_str());
        return 1;
      }
    } else {
      Reach reach;
      if (const std::string report = check_seed(s, keys, options, &reach); !report.empty()) {
        std::printf("%s", report.c_str());
        return 1;
      }
      std::printf(
          "  reached: %llu quits, %llu data files written, %llu removed, %llu lines "
          "printed, %llu commands, %llu screens, %llu bytes to the unit, %llu Psion answers\n",
          static_cast<unsigned long long>(reach.quits),
          static_cast<unsigned long long>(reach.files_written),
          static_cast<unsigned long long>(reach.files_removed),
          static_cast<unsigned long long>(reach.printed_lines),
          static_cast<unsigned long long>(reach.commands),
          static_cast<unsigned long long>(reach.screens),
          static_cast<unsigned long long>(reach.serial_bytes),
          static_cast<unsigned long long>(reach.psion_commands));
    }
    total += keys;
  }
  std::printf("monkey: %zu keys, no rule broken\n", total);
  return 0;
}
