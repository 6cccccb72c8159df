#include "platform/stop_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

namespace lampcom {
namespace {

// What the handler shares with the program: a signal handler may only touch
// data of this kind, so these live outside any object. The pipe turns the
// signal into something poll sees, whenever it arrives: a byte is written
// and never read, so every later wait wakes at once too.
volatile std::sig_atomic_t g_stop_signal = 0;
int g_wake_read = -1;
int g_wake_write = -1;

// The most descriptors one wait watches besides the wake pipe.
constexpr nfds_t kMaxWaited = 4;

extern "C" void on_stop_signal(int sig) {
  if (g_stop_signal == 0) g_stop_signal = sig;
  const int saved = errno;
  const char byte = 1;
  (void)!::write(g_wake_write, &byte, 1);
  errno = saved;
}

}  // namespace

void install_stop_handlers() {
  if (g_wake_read < 0) {
    int fds[2];
    if (::pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
      g_wake_read = fds[0];
      g_wake_write = fds[1];
    }
  }
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a wait outside poll_or_stop wakes too
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) ::sigaction(sig, &sa, nullptr);
}

int stop_signal() {
  return g_stop_signal;
}

void throw_if_stopped() {
  if (const int sig = g_stop_signal; sig != 0) throw StopRequested{sig};
}

int poll_or_stop(pollfd* fds, nfds_t count, int timeout_ms) {
  throw_if_stopped();
  // The wake pipe goes last; a negative descriptor (no handlers installed)
  // is skipped by poll.
  std::array<pollfd, kMaxWaited + 1> all{};
  count = std::min<nfds_t>(count, kMaxWaited);
  std::copy_n(fds, count, all.begin());
  all[count] = pollfd{g_wake_read, POLLIN, 0};
  const int rc = ::poll(all.data(), count + 1, timeout_ms);
  const int error = errno;
  throw_if_stopped();
  std::copy_n(all.begin(), count, fds);
  errno = error;
  return rc;
}

void sleep_or_stop(std::chrono::milliseconds duration) {
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + duration;
  for (;;) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now());
    if (left.count() <= 0) {
      throw_if_stopped();
      return;
    }
    poll_or_stop(nullptr, 0, static_cast<int>(std::min<long long>(left.count(), 1 << 30)));
  }
}

}  // namespace lampcom
