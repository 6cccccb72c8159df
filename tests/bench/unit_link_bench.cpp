// lampcom_unit_bench: option 4 of the BEACONEER link menu (send, then check)
// from the real program on a pseudo-terminal to build/beaconeer-sim paced at
// 4800 bit/s, beside the wire time of the bytes exchanged. Prints the figures
// and where the time beyond the wire goes. Exits 0 whatever they are, as long
// as they can be: a round faster than the link's own waits before "Data
// sent", or than the paced simulator's wire time, saw a screen left from the
// round before, and fails the bench.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"
#include "tests/unit/sim_process.h"
#include "unit/unit_protocol.h"
#include "unit/unit_timing.h"

using namespace lampcom;
using namespace lampcom::testing;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kRounds = 5;

double ms_since(Steady::time_point t0) {
  return std::chrono::duration<double, std::milli>(Steady::now() - t0).count();
}

bool wait_fine(PtyTerminal& t, const std::string& text, std::chrono::milliseconds limit) {
  const auto end = Steady::now() + limit;
  while (Steady::now() < end) {
    if (t.contains(text)) return true;
    t.pump(std::chrono::milliseconds(1));
  }
  return t.contains(text);
}

bool wait_gone(PtyTerminal& t, const std::string& text, std::chrono::milliseconds limit) {
  const auto end = Steady::now() + limit;
  while (Steady::now() < end) {
    if (!t.contains(text)) return true;
    t.pump(std::chrono::milliseconds(1));
  }
  return !t.contains(text);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double ms(std::chrono::milliseconds d) {
  return static_cast<double>(d.count());
}

}  // namespace

int main() {
  TempDir dir;
  write_bytes(dir.file("KEEP.189"), control_data_file(2, 9, 91, 5));
  SimProcess sim({"--pace"});
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {sim.com1(), "LAMPCOM_LPT1=/dev/null"},
             kRealPauses);
  if (!wait_fine(term, "within LAMPCOM", std::chrono::seconds(10))) return 1;
  term.send(" 21");
  if (!wait_fine(term, "that you are going to Load,Save or Delete", std::chrono::seconds(5)))
    return 1;
  term.send("KEEP.189\rL");
  if (!wait_fine(term, "OPTION No. 2 menu", std::chrono::seconds(5))) return 1;
  term.send("5");
  if (!wait_fine(term, "CHOOSE.... 1,2,3,4,5,6", std::chrono::seconds(5))) return 1;

  // Send: 0x7F, "0" and the block; four times "4", k and a record.
  // Check: 0x7F, "1", the block and its padding; four times "5", k, a record
  // and its padding.
  const std::size_t sent = 1 + 1 + 390 + 4 * (2 + 48);
  const std::size_t check = 1 + 1 + unit::kBlockReply + 4 * (2 + unit::kRecordReply);
  const double wire = ms(unit::wire_time(sent + check));

  using namespace unit;
  // Before "Data sent" the program waits at the least for the wake-up, the
  // gaps after the four records and the settle pause; the check cannot end
  // before the paced simulator has taken the send in and answered it.
  const double least_to_sent = ms(kWakeUpPause + 4 * kRecordGap + kSettlePause);
  const double least_total = wire;

  std::vector<double> totals, to_sent;
  int impossible = 0;
  for (int round = 0; round < kRounds; ++round) {
    // The sub-menu alone, nothing of the round before: a key sent earlier
    // would find the screen half redrawn (a frame arrives in several reads)
    // and the texts waited for below already there.
    for (const char* left : {"Data sent", "If the checksums agree", "PRESS ANY KEY TO CONTINUE"})
      if (!wait_gone(term, left, std::chrono::seconds(5))) return 1;
    if (!wait_fine(term, "CHOOSE.... 1,2,3,4,5,6", std::chrono::seconds(5))) return 1;
    const auto t0 = Steady::now();
    term.send("4");
    if (!wait_fine(term, "Data sent", std::chrono::seconds(10))) return 1;
    to_sent.push_back(ms_since(t0));
    if (!wait_fine(term, "If the checksums agree", std::chrono::seconds(10))) return 1;
    totals.push_back(ms_since(t0));
    if (to_sent.back() < least_to_sent || totals.back() < least_total) {
      std::printf(
          "IMPOSSIBLE round %d: \"Data sent\" after %.0f ms (the link waits %.0f ms "
          "first), the checksums after %.0f ms (the wire takes %.0f ms)\n",
          round + 1, to_sent.back(), least_to_sent, totals.back(), least_total);
      ++impossible;
    }
    // The key only once the program waits for it: its prompt is the last
    // thing it draws.
    if (!wait_fine(term, "PRESS ANY KEY TO CONTINUE", std::chrono::seconds(5))) return 1;
    term.send(" ");
  }
  for (const char* left : {"PRESS ANY KEY TO CONTINUE"})
    if (!wait_gone(term, left, std::chrono::seconds(5))) return 1;
  term.send("q");
  term.wait_exit();

  const double pauses = ms(2 * kWakeUpPause + 8 * kRecordGap + kSettlePause);
  // The save tone after "Data sent": two notes of 5 ticks and 50 idle counts.
  const double tone = 10 * 1000.0 / 18.2 + 50 * 2;
  // What the paced simulator alone needs: the wake-up before the send, its
  // intake of the send at 4800 bit/s, then each reply of the check after its
  // command, with the record gaps between the last three records.
  const double sim_path = ms(kWakeUpPause) + wire + ms(3 * kRecordGap);
  const double total = median(totals);
  std::printf("option 4 (send and check) to beaconeer-sim --pace, %d rounds\n", kRounds);
  std::printf("%-56s %8.0f ms\n", "wire time of the bytes exchanged (1189 at 4800 bit/s)", wire);
  std::printf("%-56s %8.0f ms\n", "\"4\" to \"Data sent\", median", median(to_sent));
  std::printf("%-56s %8.0f ms\n", "\"4\" to the checksums shown, median", total);
  std::printf("%-56s %8.2f     aim <= 1.3 %s\n", "ratio to the wire time", total / wire,
              total / wire <= 1.3 ? "met" : "MISSED");
  std::printf(
      "  on a pseudo-terminal a write does not wait for the wire: the simulator takes\n"
      "  the send in at 4800 bit/s while the program plays the save tone (%.0f ms)\n"
      "  and wakes the unit for the check, so these overlap the wire time here.\n",
      tone);
  std::printf("%-56s %8.0f ms\n", "  the simulator's own path (wake-up, wire, 3 record gaps)",
              sim_path);
  std::printf("%-56s %8.0f ms\n", "  the rest (terminal output, scheduling)", total - sim_path);
  const double real_line = wire + pauses + tone + (total - sim_path);
  std::printf("%-56s %8.0f ms  ratio %.2f\n", "on a real port (wire + pacing + save tone + rest)",
              real_line, real_line / wire);
  std::printf("%-56s %8.0f ms\n", "  of which pacing chosen (2 wake-ups, 8 gaps, settle)", pauses);
  if (impossible > 0) {
    std::printf("FAILED: %d of %d rounds measured less than the link itself takes\n", impossible,
                kRounds);
    return 1;
  }
  return 0;
}
