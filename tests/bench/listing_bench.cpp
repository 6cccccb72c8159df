// lampcom_bench: in-process benchmarks (Google Benchmark).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "data/directory_listing.h"
#include "model/dos_names.h"
#include "shell/session.h"
#include "tests/fuzz/fuzz_fixture.h"
#include "tests/monkey/data_seeds.h"
#include "data/directory_state.h"

using namespace lampcom;
using namespace lampcom::testing;

namespace {

// A folder of 10,000 files: control data files of three decades, partial
// files and others the listing leaves out.
FuzzFixture& folder_of_10000() {
  // Built on the first call and kept to the end of the process, so the 10,000 writes happen once.
  static FuzzFixture* f = [] {
    auto* fx = new FuzzFixture;
    static const char* kExts[] = {".189", ".991", ".A05", ".SCH", ".TBL", ".EXE", ".LOG", ".C99"};
    for (int i = 0; i < 10000; ++i) {
      char name[32];
      // F and seven digits fill the eight characters of a DOS name. Each extension gets 1,250
      // files: i = 9 gives F0000009.991.
      std::snprintf(name, sizeof name, "F%07d%s", i, kExts[i % 8]);
      write_bytes(fx->dir.file(name), {});
    }
    return fx;
  }();
  return *f;
}

void BM_DirectoryListingOf10000Files(benchmark::State& state) {
  // Folder and session are made before the loop, so the timing covers only the listing and its
  // first page.
  FuzzFixture& f = folder_of_10000();
  Session s(f.platform());
  for (auto _ : state) {
    build_directory_listing(s);
    show_first_page(s);
    benchmark::DoNotOptimize(directory_state(s).lines[1]);
  }
}
BENCHMARK(BM_DirectoryListingOf10000Files)->Unit(benchmark::kMillisecond);

// One iteration makes all three calls, so the figure is their sum.
void BM_DosNameChecks(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(is_dos_name("SCHOOL.926"));
    benchmark::DoNotOptimize(dos_matches("*.?9?", "SCHOOL.926"));
    benchmark::DoNotOptimize(directory_entry("SCHOOL.926"));
  }
}
BENCHMARK(BM_DosNameChecks);

}  // namespace

BENCHMARK_MAIN();
