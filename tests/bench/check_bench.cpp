// lampcom_check_bench: `lampcom check` on 1,000 control data files of the
// school years 1996-97 to 2037-38, the real program started as an operator
// starts it. Prints the median wall time of several runs beside its aim.
// Each file is a clean plan but for its GMT date, a week early: the bench
// fails unless every file gets that one finding, from the zone database (a
// run that read nothing, or not the zone, would be fast too).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "tests/bench/timed_program.h"
#include "tests/commands/plan_builder.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"

using namespace lampcom::testing;
using namespace std::chrono;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kFiles = 1000;
constexpr int kRuns = 7;
constexpr double kAimMs = 100;

std::string dd_mm_yy(sys_days day) {
  const year_month_day d{day};
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02d", static_cast<unsigned>(d.day()),
                static_cast<unsigned>(d.month()), static_cast<int>(d.year()) % 100);
  return text;
}

}  // namespace

int main() {
  TempDir dir;
  std::vector<std::string> args{lampcom_binary(), "check"};
  std::vector<std::string> names;
  for (int i = 0; i < kFiles; ++i) {
    const int y = 1996 + i % 42;
    char name[32], start[16];
    std::snprintf(name, sizeof name, "F%07d.9%02d", i, y % 100);
    std::snprintf(start, sizeof start, "01:09:%02d", y % 100);
    const sys_days bst{year{y + 1} / March / Sunday[last]};
    const sys_days early_gmt = sys_days{year{y} / October / Sunday[last]} - days{7};
    PlanBuilder plan(start);
    plan.table(1, "081500090500150000154500")
        .changeovers(dd_mm_yy(bst), dd_mm_yy(early_gmt))
        .weekdays_except_holidays();
    dir.write(name, plan.bytes());
    names.push_back(dir.file(name).string());
  }
  args.insert(args.end(), names.begin(), names.end());

  // Once with the findings: one for each file, its GMT date.
  const std::string findings = dir.file("findings.txt").string();
  const int status = run_timed(args, findings);
  std::ifstream in(findings);
  std::set<std::string> reported;
  std::size_t lines = 0;
  for (std::string line; std::getline(in, line); ++lines)
    if (line.find(": GMT date ") != std::string::npos &&
        line.find(": the clocks go back on ") != std::string::npos)
      reported.insert(line.substr(0, line.find(": ")));
  if (status != 1 || lines != names.size() || reported.size() != names.size()) {
    std::fprintf(stderr,
                 "lampcom check did not check every file: status %d, %zu findings, the GMT date "
                 "found wrong in %zu of %d files\n",
                 status, lines, reported.size(), kFiles);
    return 1;
  }

  std::vector<std::string> quiet = args;
  quiet.insert(quiet.begin() + 2, "--quiet");
  std::vector<double> times;
  for (int r = 0; r < kRuns; ++r) {
    const auto t0 = Clock::now();
    const int s = run_timed(quiet, "");
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (s != 1) {
      std::fprintf(stderr, "lampcom check --quiet gave status %d\n", s);
      return 1;
    }
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  std::printf("lampcom check on %d files (%s)\n", kFiles, lampcom_binary().c_str());
  std::printf("%-44s %10.2f ms     aim < %g %s  (fastest %.2f, slowest %.2f, %d runs)\n",
              "check --quiet, median", median, kAimMs, median < kAimMs ? "met   " : "MISSED",
              times.front(), times.back(), kRuns);
  std::printf("%-44s %10zu        (the GMT date of each file, against the zone data)\n", "findings",
              lines);
  return 0;
}
