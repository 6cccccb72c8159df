#pragma once
// The real program on a pseudo-terminal, read through libvterm: a test starts
// build/lampcom (or any program), types keys and reads the terminal's screen.

#include <termios.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/timing.h"

struct VTerm;
struct VTermScreen;

namespace lampcom {
class PseudoTerminal;
}

namespace lampcom::testing {

// How long the program's fixed pauses last. Most tests need none; a test
// that watches a held message needs it held long enough to be read from the
// terminal; one test of each kind of pause keeps it as operators have it.
// Below kRealPauses the start-up tone takes no time.
inline constexpr double kNoPauses = 0;
inline constexpr double kShortPauses = 0.25;
inline constexpr double kRealPauses = 1;

// The environment entry that scales one kind of pause apart from `pauses`,
// e.g. the Psion's waits as operators have them and nothing else held.
std::string pause_scale_of(timing::PauseKind kind, double scale);

class PtyTerminal {
 public:
  PtyTerminal(int rows = 25, int cols = 80);
  ~PtyTerminal();
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // From now on the terminal keeps its own screen apart from the alternate
  // screen, as xterm does; call before start.
  void keep_alternate_screen();
  // Whether the alternate screen shows (only kept apart after the call above).
  bool in_alternate_screen() const { return alternate_screen_; }
  // Starts the program in `directory` with extra environment entries and
  // its fixed pauses scaled by `pauses` (the start-up tone and its pause, the
  // held messages, the waits of a Psion transfer; see tests/README.md), one
  // kind apart when `env` holds a pause_scale_of entry.
  void start(const std::string& program, const std::string& directory,
             const std::vector<std::string>& env = {}, double pauses = kNoPauses);
  void send(const std::string& bytes);
  // Reads output until the text is on the screen or the time is up.
  bool wait_for(const std::string& text,
                std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Reads what has arrived, for at most `timeout`.
  void pump(std::chrono::milliseconds timeout);
  // Row r (1-based) of the terminal's screen, as UTF-8.
  std::string row(int r) const;
  std::string screen_text() const;
  // How the cell at row r, column c (1-based) is drawn; a colour is its
  // palette index, or -1 for the terminal's default.
  struct Look {
    bool bold = false;
    bool reverse = false;
    int fg = -1;
    int bg = -1;
  };
  Look look(int r, int c) const;
  // The bytes this terminal would send for the Up key now: ESC O A once a
  // program has asked for keypad transmit mode, ESC [ A otherwise.
  std::string up_key_sequence();
  bool contains(const std::string& text) const;
  // Waits for the program to end; its exit status, or -1 on time-out.
  int wait_exit(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  void resize(int rows, int cols);
  void kill(int signal);
  // Whether the pty is back in its normal (cooked, echoing) mode.
  bool terminal_restored() const;
  // Whether the pty's modes are exactly those it had before the program
  // started (every flag and control character); empty if so, else what
  // differs.
  std::string modes_changed() const;
  std::size_t bytes_read() const { return bytes_read_; }
  int pid() const { return pid_; }

 private:
  // Reads one batch of output within `timeout`; false when none came.
  bool read_some(std::chrono::milliseconds timeout);

  std::unique_ptr<PseudoTerminal> pty_;
  int master_ = -1;  // the master end of pty_, once started
  int pid_ = -1;
  int exit_status_ = -1;
  int rows_;
  int cols_;
  std::size_t bytes_read_ = 0;
  termios modes_at_start_{};
  bool alternate_screen_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
};

// Where the built program is.
std::string lampcom_binary();

}  // namespace lampcom::testing
