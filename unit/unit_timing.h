#pragma once
// How long the unit link waits, and why. At 4800 bit/s a byte (start bit,
// 8 data bits, stop bit) takes 10/4800 s, about 2.08 ms.

#include <chrono>
#include <cstddef>

namespace lampcom::unit {

using std::chrono::milliseconds;

constexpr int kBitsPerByte = 10;
constexpr int kBitsPerSecond = 4800;

// The time `bytes` take on the wire, rounded up to a whole millisecond.
constexpr milliseconds wire_time(std::size_t bytes) {
  return milliseconds((static_cast<long long>(bytes) * kBitsPerByte * 1000 + kBitsPerSecond - 1) /
                      kBitsPerSecond);
}

// After the wake-up byte 0x7F, before the first command. The unit wakes on
// the start bit of that byte; 50 ms is 24 character times, ample for its
// clock and serial port to settle, and short enough not to be noticed. (The
// PC paused 500 idle counts here, a figure tied to its processor.)
constexpr milliseconds kWakeUpPause{50};

// After each switch table record sent, once its last byte has left: the unit
// writes the 48 bytes to its non-volatile store, three 16-byte pages of at
// most 10 ms each. 40 ms covers them with room to spare. The same gap
// follows each record read back, so the unit is listening again before the
// next command. (The PC's idle count of 20.)
constexpr milliseconds kRecordGap{40};

// Between the unit number and the clock, and after the whole data set has
// been sent, before the port closes: time for the unit to finish what it was
// doing before anything else reaches it. (The PC's pause of 500 counts.)
constexpr milliseconds kSettlePause{50};

// After the clock has been reset the message ".....Time and Date Reset" is
// held this long before the menu comes back: the operator must be able to
// read it. The plain pause of the program, one second.
constexpr milliseconds kResetMessageHold{1000};

// After the clock report is shown, before the tone.
constexpr milliseconds kClockReportHold{1000};

// A reply may take its own wire time and this much more: the unit's time to
// start answering (it looks up its store) and the scheduling and USB latency
// of the host. A reply not in full by then is a break in the link, reported
// within two seconds even for the longest reply (391 bytes: 815 ms + 1 s).
constexpr milliseconds kReplyMargin{1000};

constexpr milliseconds reply_limit(std::size_t bytes) {
  return wire_time(bytes) + kReplyMargin;
}

}  // namespace lampcom::unit
