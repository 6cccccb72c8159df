#pragma once
// The real terminal: ncursesw shows the screen model (only the cells that
// changed) and delivers keys as the PC gave them. The terminal is restored
// when the object goes, however the program ends.

#include <array>
#include <chrono>
#include <csignal>
#include <optional>
#include <string>

#include "platform/devices.h"
#include "platform/screen_model.h"

namespace lampcom {

// SIGTERM, SIGHUP or SIGINT arrived while the program waited for a key.
struct TerminalSignal {
  int signal;
};

class Terminal : public Keyboard, public Display {
 public:
  explicit Terminal(ScreenModel& model);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the model, then waits for a key.
  std::string read_key(std::optional<std::chrono::milliseconds> timeout) override;
  // Pushes what changed in the model to the terminal.
  void present() override;
  // Hands the terminal to another program and takes it back.
  void suspend();
  void resume();
  void beep();

  // Installs the handlers that turn SIGTERM, SIGHUP and SIGINT into a
  // TerminalSignal at the next key wait.
  static void install_signal_handlers();

 private:
  bool big_enough() const;
  void show_too_small();
  short pair_for(ColourPair c);
  void draw_cell(int row, int col, const Cell& cell);
  void check_signal();

  ScreenModel& model_;
  std::array<Cell, ScreenModel::kRows * ScreenModel::kCols> shown_{};
  bool shown_valid_ = false;
  bool too_small_ = false;
  std::uint64_t shown_generation_ = 0;
  std::array<short, 64> pairs_{};
  short next_pair_ = 1;
  bool colours_ = false;
  bool active_ = false;
};

}  // namespace lampcom
