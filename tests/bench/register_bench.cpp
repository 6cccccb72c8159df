// lampcom_register_bench: what keeping a record adds to an operation (the
// register on the build's own disc, WAL and synchronous=FULL, one fsync a
// record), and `lampcom units` and its --verify over a register of 100,000
// records.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>

#include "commands/units_command.h"
#include "register/keeping_register.h"
#include "register/unit_register.h"
#include "tests/fakes/temp_dir.h"

using namespace lampcom;

namespace {

// Times two things: keeping one record at a time, and running the units command in process over a
// large register. The 582 repeatable bytes made here go into a full record in all_in_one, and
// register_of_100000 varies such records to fill one database. The two reading benchmarks share
// that database and open it by its path, so whichever runs first pays for the fill, before its
// timed loop.
std::vector<std::uint8_t> data_bytes(int seed) {
  std::vector<std::uint8_t> b(582);
  // The seed shifts the whole pattern: with seed 0, byte 9 is 279 % 251 = 28. Seeds 251 apart give
  // the same bytes.
  for (std::size_t i = 0; i < b.size(); ++i)
    b[i] = static_cast<std::uint8_t>((i * 31 + seed) % 251);
  // Set after the fill, which would overwrite them, so these three are the same for every seed.
  b[31] = 1;
  b[63] = 9;
  b[95] = 26;
  return b;
}

// A send and check as option 6 leaves it: both 582-byte copies, the sums,
// the clock.
LinkRecord all_in_one(int unit, std::int64_t utc_ms, int seed) {
  LinkRecord r;
  r.utc_ms = utc_ms;
  r.local_time = "2026-12-22 10:30:00";
  r.operation = LinkOperation::kAllInOne;
  r.data_file = "SCHOOL.926";
  r.data = data_bytes(seed);
  r.proof = r.data;
  r.pc_checksum = r.unit_checksum = 74000;
  r.agreed = true;
  r.unit_number = unit;
  r.unit_number_read = true;
  r.unit_clock = "22:12:26 10:30:05";
  r.clock_error = 5;
  r.bytes_exchanged = 1203;
  return r;
}

void BM_KeepOneRecord(benchmark::State& state) {
  testing::TempDir dir;
  // Opened outside the loop on an empty folder, so opening is not timed.
  reg::KeepingRegister keeper(dir.file("LAMPCOM.DB").string(), {"op", "laptop", "/dev/ttyS0"});
  int i = 0;
  for (auto _ : state) {
    LinkRecord r = all_in_one(1234, 0, i++);
    // A true result from keep means failure, and the benchmark then reports an error instead of a
    // time.
    if (keeper.keep(r)) state.SkipWithError("the record was not kept");
  }
}
BENCHMARK(BM_KeepOneRecord)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// As an operation keeps it: the intent before the first byte, then the
// record that completes it (two commits, two syncs).
void BM_KeepOneRecordWithItsIntent(benchmark::State& state) {
  testing::TempDir dir;
  reg::KeepingRegister keeper(dir.file("LAMPCOM.DB").string(), {"op", "laptop", "/dev/ttyS0"});
  int i = 0;
  for (auto _ : state) {
    LinkRecord r = all_in_one(1234, 0, i++);
    if (keeper.begin(r) || keeper.keep(r)) state.SkipWithError("the record was not kept");
  }
}
BENCHMARK(BM_KeepOneRecordWithItsIntent)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// 100,000 records over 400 units: each visit a clock read, an option 6 and,
// now and then, a get or a check; a few Psion records that name no unit.
const testing::TempDir& register_of_100000() {
  // Made once, removed at the end of the run.
  static testing::TempDir folder;
  static testing::TempDir* dir = [] {
    auto* d = &folder;
    reg::UnitRegister reg(d->file("LAMPCOM.DB").string(), reg::UnitRegister::Open::kCreate);
    std::mt19937 random(7);
    std::vector<LinkRecord> batch;
    const std::int64_t start = 1'700'000'000'000;
    for (int i = 0; i < 100000; ++i) {
      const int unit = 1000 + static_cast<int>(random() % 400);
      const std::int64_t when = start + i * 600'000LL;
      LinkRecord r = all_in_one(unit, when, i);
      r.id = reg::random_record_id();
      const auto days = when / 86'400'000;
      char local[32];
      std::snprintf(local, sizeof local, "2023-%02d-%02d 10:%02d:00",
                    1 + static_cast<int>(days % 12), 1 + static_cast<int>(days % 28), i % 60);
      r.local_time = local;
      switch (i % 5) {
        case 0:
          r.operation = LinkOperation::kClockRead;
          r.data.clear();
          r.proof.clear();
          r.pc_checksum.reset();
          r.unit_checksum.reset();
          r.agreed.reset();
          r.clock_error = static_cast<long>(random() % 90) - 45;
          break;
        case 3:
          r.operation = LinkOperation::kGet;
          r.unit_number_read = false;
          r.proof.clear();
          break;
        case 4:
          if (i % 20 == 4) {
            r.operation = LinkOperation::kPsionSend;
            r.unit_number.reset();
            r.data.clear();
            r.proof.clear();
            r.pc_names = {"SCHOOL.926"};
            r.psion_names = {"SCHOOL  .926"};
            r.pak = "A:";
          }
          break;
      }
      batch.push_back(std::move(r));
      if (batch.size() == 5000) {
        reg.add(batch);
        batch.clear();
      }
    }
    reg.add(batch);
    for (int unit = 1000; unit < 1400; unit += 3)
      reg.assign(unit, data_bytes(unit), "PLAN.926", std::string("Site ") + std::to_string(unit),
                 1);
    return d;
  }();
  return *dir;
}

void BM_UnitsOver100000Records(benchmark::State& state) {
  const std::string db = register_of_100000().file("LAMPCOM.DB").string();
  // The views point into db, which must outlive the loop. A fixed --today keeps the result from
  // changing with the day of the run.
  const std::vector<std::string_view> args = {"--register", db, "--today", "2026-12-22"};
  std::size_t lines = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    units_command(args, out, err);
    const std::string text = out.str();
    lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    benchmark::DoNotOptimize(text);
  }
  state.counters["units"] = static_cast<double>(lines);
}
BENCHMARK(BM_UnitsOver100000Records)->Unit(benchmark::kMillisecond);

void BM_UnitsHistoryOfOneUnitOver100000Records(benchmark::State& state) {
  const std::string db = register_of_100000().file("LAMPCOM.DB").string();
  // Unit 1234 lies in the filled range and, being 1000 + 3 * 78, is also one with a plan.
  const std::vector<std::string_view> args = {"--register", db, "--history", "1234"};
  for (auto _ : state) {
    std::ostringstream out, err;
    units_command(args, out, err);
    benchmark::DoNotOptimize(out.str());
  }
}
BENCHMARK(BM_UnitsHistoryOfOneUnitOver100000Records)->Unit(benchmark::kMillisecond);

// `lampcom units --verify`: every record's seal from its fields and bytes,
// every link of the chain.
void BM_VerifyOver100000Records(benchmark::State& state) {
  const std::string db = register_of_100000().file("LAMPCOM.DB").string();
  const std::vector<std::string_view> args = {"--register", db, "--verify"};
  int status = 0;
  for (auto _ : state) {
    std::ostringstream out, err;
    status = units_command(args, out, err);
    benchmark::DoNotOptimize(out.str());
  }
  if (status != 0) state.SkipWithError("the chain is not whole");
}
BENCHMARK(BM_VerifyOver100000Records)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
