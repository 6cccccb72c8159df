#pragma once
// SIGTERM, SIGHUP, SIGINT (Ctrl-C) and SIGQUIT (Ctrl-\) end the program:
// whatever it waits for (a key, a serial reply, a pause, a tone, lp, the
// viewer) stops within moments as a StopRequested, which unwinds to main;
// on the way the serial port and the terminal are put back as they were
// found. Every blocking wait of the real backends goes through the two
// waits below, which also watch for the signal, so none can miss it.

#include <poll.h>

#include <chrono>

namespace lampcom {

// A stop signal arrived. Not a std::exception: no fault handler takes it.
struct StopRequested {
  int signal;
};

// Installs the handlers for the four signals (without SA_RESTART).
void install_stop_handlers();

// The signal that asked the program to stop, or 0.
int stop_signal();

// Throws StopRequested when a stop signal has arrived.
void throw_if_stopped();

// poll(2) on `fds` that also wakes for a stop signal and then throws
// StopRequested. Otherwise returns what poll returned (-1 with EINTR for
// another signal, a resize).
int poll_or_stop(pollfd* fds, nfds_t count, int timeout_ms);

// Sleeps for `duration`, or throws StopRequested as soon as a stop signal
// arrives.
void sleep_or_stop(std::chrono::milliseconds duration);

}  // namespace lampcom
