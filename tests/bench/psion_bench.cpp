// lampcom_psion_bench: the send of one control data file to ORGCOM, the real
// program on a pseudo-terminal and its serial port on orgcom-sim's. Prints
// the time beside what the link itself takes: the fixed waits around a file
// (2 + 1 + 3 + 1 s) and the file's bytes at 4800 bit/s. Exits 0 whatever the
// figures are, as long as they can be: a send faster than those waits and
// the pacing of the data bytes measured something else, and fails the bench.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/orgcom_sim_process.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"

using namespace lampcom::testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 3;
// The waits the PC makes around each file it sends.
constexpr double kFixedWaits = 2.0 + 1.0 + 3.0 + 1.0;
// One file on the wire, one way after the other: the command, the name, 582
// data bytes, 20 blanks and 0x1A from the PC; ORGCOM's 1-byte go-ahead and
// 10-character answer. 10 bits a byte at 4800 bit/s.
constexpr int kWireBytes = 10 + 12 + 582 + 20 + 1 + 1 + 10;
constexpr double kWireSeconds = kWireBytes * 10.0 / 4800.0;
constexpr double kAimRatio = 1.05;
// What no send can beat: the program's own waits one after the other, and the
// 582 data bytes it paces at the line's speed between them (ORGCOM's answers
// may overlap the waits).
constexpr double kLeastSeconds = kFixedWaits + 582 * 10.0 / 4800.0;

// CPU time the process has had, in ms, from the scheduler's own count.
double cpu_ms(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long ns = 0;
  in >> ns;
  return static_cast<double>(ns) / 1e6;
}

struct Round {
  double seconds = -1;
  double cpu_ms = 0;
};

bool wait_fine(PtyTerminal& t, const std::string& text, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (t.contains(text)) return true;
    t.pump(std::chrono::milliseconds(1));
  }
  return t.contains(text);
}

// One round: a fresh program sends TEST.191; the time from the RETURN that
// ends the list of names to " All files successfully transferred".
Round one_send(int round) {
  TempDir dir, paks;
  write_bytes(dir.file("TEST.191"), control_data_file(1, 9, 91, static_cast<unsigned>(round)));
  OrgcomSimProcess sim({"--dir", paks.path().string()});
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {sim.com1()}, kRealPauses);
  const auto limit = std::chrono::seconds(20);
  if (!wait_fine(term, "within LAMPCOM", limit)) return {};
  term.send(" ");
  if (!wait_fine(term, "THIS IS THE MAIN MENU", limit)) return {};
  term.send("41");
  if (!wait_fine(term, "Press  A or B", limit)) return {};
  term.send("a");
  if (!wait_fine(term, "This is Your PSION System configuration", limit)) return {};
  term.send(" ");
  if (!wait_fine(term, "indicate end of list", limit)) return {};
  term.send("TEST.191\r");
  if (!wait_fine(term, "TEST.191  ", limit)) return {};
  if (term.contains("All files successfully transferred")) return {};
  const auto t0 = Clock::now();
  const double cpu0 = cpu_ms(term.pid());
  term.send("\r");
  if (!wait_fine(term, "All files successfully transferred", limit)) return {};
  Round r;
  r.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  r.cpu_ms = cpu_ms(term.pid()) - cpu0;
  term.send(" q");
  term.wait_exit();
  return r;
}

}  // namespace

int main() {
  const double reference = kFixedWaits + kWireSeconds;
  std::vector<double> times;
  double cpu = 0;
  int impossible = 0;
  for (int r = 0; r < kRounds; ++r) {
    const Round round = one_send(r);
    if (round.seconds < 0) {
      std::fprintf(stderr, "the send did not complete\n");
      return 1;
    }
    if (round.seconds < kLeastSeconds) {
      std::printf(
          "IMPOSSIBLE round %d: %.3f s, below the program's own waits and pacing (%.3f s)\n", r + 1,
          round.seconds, kLeastSeconds);
      ++impossible;
    }
    times.push_back(round.seconds);
    cpu = std::max(cpu, round.cpu_ms);
  }
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  const double ratio = median / reference;
  std::printf("Psion link: one file sent to orgcom-sim (%d rounds)\n", kRounds);
  std::printf("%-44s %10.3f s      (fastest %.3f, slowest %.3f)\n", "send of one file, median",
              median, times.front(), times.back());
  std::printf("%-44s %10.3f s      (%.0f s of waits + %d bytes at 4800 bit/s, %.3f s)\n",
              "fixed waits plus wire time", reference, kFixedWaits, kWireBytes, kWireSeconds);
  std::printf("%-44s %10.3f        aim <= %.2f %s\n", "ratio", ratio, kAimRatio,
              ratio <= kAimRatio ? "met" : "MISSED");
  std::printf("%-44s %10.1f ms     (the most of the rounds, /proc/<pid>/schedstat)\n",
              "CPU of lampcom during the send", cpu);
  if (impossible > 0) {
    std::printf("FAILED: %d of %d rounds measured less than the link itself takes\n", impossible,
                kRounds);
    return 1;
  }
  return 0;
}
