#pragma once
// What every fuzz target needs: a session on fakes and a working directory of
// its own, made once per process. The keyboard ends a screen that waits for
// keys once its few scripted keys are used up.

#include <functional>

#include "files/posix_disc.h"
#include "platform/errors.h"
#include "shell/control.h"
#include "shell/session.h"
#include "terminal/screen_model.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_devices.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_keyboard.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {

struct FuzzFixture {
  TempDir dir;
  ScreenModel screen;
  FakeDisplay display{screen};
  FakeClock clock{DateTime{1991, 9, 2, 8, 15, 0, 0}};
  FakeKeyboard keyboard{clock};
  FakeSpeaker speaker;
  FakePrinter printer;
  FakeSerialPort serial;
  FakeCommandRunner commands;
  PosixDisc disc{dir.path().string()};

  FuzzFixture() { keyboard.set_closed(true); }
  // Each input starts a new set of frames, so nothing piles up over a run.
  Platform platform() {
    display.mark();
    return Platform{screen, display, keyboard, clock, speaker, printer, serial, commands, disc};
  }
  static FuzzFixture& get() {
    static FuzzFixture f;
    return f;
  }
};

// Runs a screen of the program; the ways a screen ends that are not faults
// of the code (a fault it reports, Q, a restart, the used-up keys) end it
// quietly. Anything else escapes, and the fuzzer reports it.
inline void run_screen(const std::function<void()>& screen) {
  try {
    screen();
  } catch (const Fault&) {
  } catch (const QuitProgram&) {
  } catch (const RestartProgram&) {
  } catch (const ScriptExhausted&) {
  }
}

}  // namespace lampcom::testing
