#pragma once
// The whole program in-process against fakes: scripted keys, the screen
// model, a clock whose pauses take no time, a printer, a serial port and a
// command runner that only record, and a real temporary working directory.
//
//   Harness h;
//   h.type("1");                 // keys to press, in order
//   h.keys({keys::kReturn});
//   h.run_program();             // runs until the script is used up or Q
//   EXPECT_TRUE(h.screen.has_text(3, 70, "HELPOFF"));

#include <functional>
#include <initializer_list>
#include <string>

#include "app/session.h"
#include "platform/keys.h"
#include "platform/posix_disc.h"
#include "platform/screen_model.h"
#include "tests/fakes/fake_clock.h"
#include "tests/fakes/fake_devices.h"
#include "tests/fakes/fake_keyboard.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {

enum class Ended { kQuit, kScriptUsedUp, kReturned, kRestarted };

class Harness {
 public:
  explicit Harness(DateTime start = DateTime{2026, 12, 22, 10, 30, 0, 0});

  void key(const std::string& k) { keyboard.key(k); }
  void keys(std::initializer_list<std::string> ks) { keyboard.keys(ks); }
  void type(std::string_view text) { keyboard.type(text); }
  void idle(std::chrono::milliseconds d) { keyboard.idle(d); }

  // The whole program from its start.
  Ended run_program();
  // One operation on the session as it stands.
  Ended run(const std::function<void(Session&)>& operation);

  // Text and colours of the screen.
  std::string text(int row, int col = 1, int len = ScreenModel::kCols) const {
    return screen.text(row, col, len);
  }
  bool has_text(int row, int col, std::string_view t) const { return screen.has_text(row, col, t); }
  ColourPair colour(int row, int col) const { return screen.at(row, col).colour; }
  // The screen as text with its colours marked up (see screen_dump.h).
  std::string dump() const;

  TempDir dir;
  ScreenModel screen;
  FakeClock clock;
  FakeKeyboard keyboard{clock};
  FakeSpeaker speaker;
  FakePrinter printer;
  FakeSerialPort serial;
  FakeCommandRunner commands;
  PosixDisc disc;
  Session session;
};

}  // namespace lampcom::testing
