#pragma once
// The PC's units of time, its three tunes and the plain pause the screens
// share. The PC counted time in clock ticks of 1/18.2 s and paused with idle
// loops; here both are real delays, taken through the Clock so that tests
// take no time. A pause that belongs to one screen is named beside it, in
// idle counts (the editors' "computing" holds and blinks, the blend's saved
// message); the links' pauses and time limits are with their protocols
// (unit/unit_timing.h, psion/orgcom_link.h and the Psion operations), the
// key decoder's sequence gap in terminal/key_decoder.h and the serial port's
// stall limit in serial/serial_port.h.

#include <array>
#include <chrono>
#include <cstddef>

namespace lampcom::timing {

using std::chrono::milliseconds;

struct Note {
  int hz;
  int ticks;  // PC clock ticks of 1/18.2 s
};

// What a fixed pause (Clock::pause) is for. Tests of the real program
// shorten each kind on its own: the one that times the Psion's waits need
// not sit through the start-up tone.
enum class PauseKind {
  kStartUp,  // the start-up tone and the pause after it
  kHeld,     // every other tone and its silence, a message held for the operator
  kLink,     // the wait a peer needs before the next step (a Psion transfer's)
};
inline constexpr std::size_t kPauseKinds = 3;

// Tests of the real program shorten its fixed pauses by setting this to a
// number from 0 (none) to 1 (as they are); one kind's own variable, when
// set, holds over it for that kind. Deadlines for a reply and the gap within
// a key's sequence are never shortened. Any other value is refused, so it
// cannot lengthen a pause.
inline constexpr const char* kTestPauseScaleVariable = "LAMPCOM_TEST_PAUSE_SCALE";
// Indexed by PauseKind.
inline constexpr std::array<const char*, kPauseKinds> kTestPauseScaleKindVariables = {
    "LAMPCOM_TEST_PAUSE_SCALE_START_UP", "LAMPCOM_TEST_PAUSE_SCALE_HELD",
    "LAMPCOM_TEST_PAUSE_SCALE_LINK"};

constexpr milliseconds ticks(int n) {
  return milliseconds(n * 10000 / 182);
}

// One idle count of the original's pause loops. 2 ms keeps the longest pause
// (the start-up tone's 1000 counts) at two seconds and the blinking prompt
// readable.
constexpr milliseconds kIdleCount{2};
constexpr milliseconds idle(int counts) {
  return counts * kIdleCount;
}

// Eleven notes rising from 1500 Hz to 2500 Hz, then a long pause.
constexpr std::array<Note, 11> kStartUpNotes = {{{1500, 1},
                                                 {1600, 1},
                                                 {1700, 1},
                                                 {1800, 1},
                                                 {1900, 1},
                                                 {2000, 1},
                                                 {2100, 1},
                                                 {2200, 1},
                                                 {2300, 1},
                                                 {2400, 1},
                                                 {2500, 1}}};
constexpr int kStartUpPause = 1000;

constexpr std::array<Note, 2> kSaveNotes = {{{700, 5}, {400, 5}}};
constexpr int kSavePause = 50;

// How long a tone sounds, its notes one after the other.
template <std::size_t N>
constexpr milliseconds length(const std::array<Note, N>& notes) {
  int all = 0;
  for (const auto& n : notes) all += n.ticks;
  return ticks(all);
}

constexpr std::array<Note, 2> kWarningNotes = {{{900, 2}, {700, 2}}};
constexpr int kWarningPause = 25;

// The plain pause, no sound ("has been erased" stays this long).
constexpr int kPause = 500;

}  // namespace lampcom::timing
