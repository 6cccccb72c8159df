// lampcom_pty_bench: the real program (build/lampcom) on a pseudo-terminal.
// Measures the time to the first frame of the welcome screen, the CPU time
// and the terminal bytes of 10 s idle on the main menu, the time from a key
// to the screen it brings, and the peak memory. Prints one line per figure
// beside its aim; exits 0 whatever the figures are, unless one was not measured.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"

using namespace lampcom::testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr auto kIdle = std::chrono::seconds(10);
constexpr int kKeyRounds = 40;

double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// CPU time the process has had, in ms, from the scheduler's own count.
double cpu_ms(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
  unsigned long long ns = 0;
  in >> ns;
  return static_cast<double>(ns) / 1e6;
}

long peak_rss_kb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

// Waits for a text with a fine grain, for timings.
bool wait_fine(PtyTerminal& t, const std::string& text, std::chrono::milliseconds limit) {
  const auto end = Clock::now() + limit;
  while (Clock::now() < end) {
    if (t.contains(text)) return true;
    t.pump(std::chrono::milliseconds(1));
  }
  return t.contains(text);
}

void report(const char* what, double value, const char* unit, double aim, const char* how) {
  std::printf("%-44s %10.2f %-6s aim < %-7g %s  (%s)\n", what, value, unit, aim,
              value < aim ? "met   " : "MISSED", how);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
  TempDir dir;
  for (const auto& f : seed_files(1)) write_bytes(dir.file(f.name), f.bytes);

  // First frame: from the start of the process to the first bytes on the
  // terminal, and to the title of the welcome screen.
  PtyTerminal term;
  const auto t0 = Clock::now();
  term.start(lampcom_binary(), dir.path().string(), {}, kRealPauses);
  double first_bytes = -1;
  while (ms_since(t0) < 10000) {
    term.pump(std::chrono::milliseconds(1));
    if (term.bytes_read() > 0) {
      first_bytes = ms_since(t0);
      break;
    }
  }
  const bool framed = wait_fine(term, "╔", std::chrono::seconds(10));
  const double frame = ms_since(t0);
  const bool titled = framed && wait_fine(term, "LAMPCOM  v2.0", std::chrono::seconds(10));
  const double title = ms_since(t0);
  if (!titled || !wait_fine(term, "within LAMPCOM", std::chrono::seconds(10))) {
    std::fprintf(stderr, "the welcome screen did not come\n");
    return 1;
  }
  const double welcome = ms_since(t0);

  term.send(" ");
  if (!wait_fine(term, "THIS IS THE MAIN MENU", std::chrono::seconds(10))) return 1;
  term.pump(std::chrono::milliseconds(1500));  // let the first redraws settle

  // Idle on the main menu: only the clock runs.
  const std::size_t bytes0 = term.bytes_read();
  const double cpu0 = cpu_ms(term.pid());
  const auto idle0 = Clock::now();
  while (Clock::now() - idle0 < kIdle) term.pump(std::chrono::milliseconds(200));
  const double idle_cpu = cpu_ms(term.pid()) - cpu0;
  const std::size_t idle_bytes = term.bytes_read() - bytes0;

  // A key and the screen it brings: sub-menu 1 and back.
  std::vector<double> to_sub, to_main;
  for (int i = 0; i < kKeyRounds; ++i) {
    auto k = Clock::now();
    term.send("1");
    if (!wait_fine(term, "OPTION No. 1 menu allows you", std::chrono::seconds(5))) return 1;
    to_sub.push_back(ms_since(k));
    k = Clock::now();
    term.send("\r");
    if (!wait_fine(term, "THE MAIN MENU ROUTES YOU", std::chrono::seconds(5))) return 1;
    to_main.push_back(ms_since(k));
  }
  std::vector<double> all = to_sub;
  all.insert(all.end(), to_main.begin(), to_main.end());

  const long rss = peak_rss_kb(term.pid());
  term.send("q");
  const int status = term.wait_exit();

  std::printf("lampcom on a pseudo-terminal (%s)\n", lampcom_binary().c_str());
  // The menus load no library of the commands (cairo, libical): 10 ms and
  // 6 MB, where they took 15-33 ms and 9.9 MB with them.
  report("first bytes on the terminal", first_bytes, "ms", 10, "start to first byte");
  report("first frame of the welcome screen", frame, "ms", 10, "start to its frame on screen");
  std::printf("%-44s %10.2f ms     (after the start-up tone and its pause)\n",
              "welcome title \"LAMPCOM  v2.0\" shown", title);
  std::printf("%-44s %10.2f ms     (start to the last welcome text)\n", "welcome screen complete",
              welcome);
  report("CPU in 10 s idle on the main menu", idle_cpu, "ms", 10, "/proc/<pid>/schedstat");
  report("terminal bytes in 10 s idle on the main menu", static_cast<double>(idle_bytes), "bytes",
         200, "read from the pty master");
  report("key to screen update, median", median(all), "ms", 5, "1 / RETURN, 80 presses");
  report("key to screen update, slowest", *std::max_element(all.begin(), all.end()), "ms", 5,
         "1 / RETURN, 80 presses");
  report("peak memory (max RSS)", static_cast<double>(rss) / 1024.0, "MB", 6,
         "VmHWM of the program");
  std::printf("exit status after q: %d\n", status);
  // A figure no running program gives: nothing was measured.
  if (rss <= 0 || first_bytes < 0) {
    std::printf("FAILED: no peak memory or no first byte was measured\n");
    return 1;
  }
  return 0;
}
