#pragma once
// The whole program in-process against fakes: scripted keys, the screen
// model, a clock whose pauses take no time, a printer, a serial port and a
// command runner that only record, and a real temporary working directory.
//
// The program runs on a thread of its own and waits at the keyboard like
// the real one, so a test can press keys, look, and press more:
//
//   Harness h;
//   h.type("x1");                // keys to press, in order
//   h.run_program();             // starts it; returns once it waits for more
//   EXPECT_TRUE(h.screen.contains("OPTION No. 1 menu"));   // the terminal
//   h.keys({keys::kReturn});
//   h.wait();                    // the program carries on with these keys
//   EXPECT_TRUE(h.has_text(3, 70, "HELPOFF"));

#include <atomic>
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "files/posix_disc.h"
#include "shell/session.h"
#include "terminal/keys.h"
#include "terminal/screen_model.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_devices.h"
#include "tests/fakes/fake_display.h"
#include "tests/fakes/fake_keyboard.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {

enum class Ended {
  kWaiting,    // the program waits for a key; type more and wait() again
  kQuit,       // Q ended the program
  kReturned,   // the operation returned
  kRestarted,  // the operation ended in a restart of the program
};

class Harness {
 public:
  explicit Harness(DateTime start = DateTime{2026, 12, 22, 10, 30, 0, 0});
  ~Harness();

  void key(const std::string& k) {
    new_keys();
    keyboard.key(k);
  }
  void keys(std::initializer_list<std::string> ks) {
    new_keys();
    keyboard.keys(ks);
  }
  void type(std::string_view text) {
    new_keys();
    keyboard.type(text);
  }
  void idle(std::chrono::milliseconds d) {
    new_keys();
    keyboard.idle(d);
  }

  // The whole program from its start; returns when it waits for keys or ends.
  // Defined in lampcom_fakes_program, which links the menus.
  Ended run_program();
  // One operation on the session as it stands.
  Ended run(const std::function<void(Session&)>& operation);
  // Lets the program carry on with the keys typed since; returns as above.
  Ended wait();
  bool running() const { return thread_.joinable() && !finished_; }

  // Text and colours of the screen as the terminal shows it: the frame
  // presented last, never the live model.
  std::string text(int row, int col = 1, int len = ScreenModel::kCols) const {
    return screen.text(row, col, len);
  }
  bool has_text(int row, int col, std::string_view t) const { return screen.has_text(row, col, t); }
  ColourPair colour(int row, int col) const { return screen.at(row, col).colour; }
  // The screen as text with its colours marked up (see screen_dump.h).
  std::string dump() const;

  // Whether a text was on the terminal at any moment since the keys of the
  // last run() or wait(): a message held for a pause, then cleared.
  bool was_shown(int row, int col, std::string_view t) const {
    return display.shown_since_mark(row, col, t);
  }
  bool was_shown(std::string_view t) const { return display.shown_since_mark(t); }

  TempDir dir;
  // Where the disc keeps files aside (the temporary directory of the host).
  TempDir aside;
  // What the program draws into; the tests read `screen`, the terminal.
  ScreenModel model;
  FakeDisplay display{model};
  const ScreenModel& screen = display.frame;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  FakeSpeaker speaker;
  FakePrinter printer;
  FakeSerialPort serial;
  FakeCommandRunner commands;
  FakeLinkRegister link_register;
  PosixDisc disc;
  Session session;

 private:
  Ended start(std::function<Ended()> body);
  void stop();
  // The first keys after a wait begin a new set of frames. The program is
  // idle at that moment, so the frames are not touched from two threads.
  void new_keys() {
    if (!keys_since_wait_) display.mark();
    keys_since_wait_ = true;
  }
  bool keys_since_wait_ = false;

  std::thread thread_;
  std::atomic<bool> finished_ = false;
  Ended result_ = Ended::kWaiting;
  std::exception_ptr failure_;
};

}  // namespace lampcom::testing
