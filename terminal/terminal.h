#pragma once
// The real terminal: ncursesw shows the screen model (only the cells that
// changed); the keys are read and decoded here, so that a terminal's
// cursor keys work in either of its modes. The terminal is restored when the
// object goes, however the program ends, and by the fatal-signal handler
// after a crash.

#include <array>
#include <chrono>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/devices.h"
#include "terminal/key_decoder.h"
#include "terminal/screen_model.h"

// ncurses' WINDOW, without its header here.
struct _win_st;

namespace lampcom {

// The terminal named by TERM cannot show the menus; what() says why in one
// line, naming TERM and what is needed.
struct TerminalUnfit : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Terminal : public Keyboard, public Display {
 public:
  // Throws TerminalUnfit, before anything is drawn, for an unset, unknown or
  // cursorless TERM.
  explicit Terminal(ScreenModel& model);
  ~Terminal() override;
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Shows the model, then waits for a key.
  std::string read_key(std::optional<std::chrono::milliseconds> timeout) override;
  // Pushes what changed in the model to the terminal; after a resize, clears
  // the whole terminal and draws everything again.
  void present() override;
  // Hands the terminal to another program and takes it back. The program
  // draws on the alternate screen, where this one does, so that nothing it
  // leaves is on the terminal's own screen when this one ends.
  void suspend();
  void resume();
  // A one-row note over row 25 (the row below the text window) until
  // clear_note; the screen model is left as it is.
  void show_note(std::string_view text);
  void clear_note();
  void beep();

  // Installs the handlers that restore the terminal before a crash ends the
  // program.
  static void install_crash_handlers();

 private:
  bool big_enough() const;
  void show_too_small();
  void take_resize();
  short pair_for(ColourPair c);
  void draw_cell(int row, int col, const Cell& cell);
  void put_cell(::_win_st* window, int row, int col, const Cell& cell);
  bool present_in_place();
  void leave_in_place();
  void write_bytes(const std::string& text);
  void draw_note();
  void write_capability(const char* name);
  void read_input();
  std::optional<std::string> next_key(std::chrono::steady_clock::time_point now);
  void drop_typed_input();

  ScreenModel& model_;
  KeyDecoder decoder_;
  std::array<Cell, ScreenModel::kRows * ScreenModel::kCols> shown_{};
  bool shown_valid_ = false;
  bool too_small_ = false;
  std::uint64_t shown_generation_ = 0;
  std::array<short, 64> pairs_{};
  short next_pair_ = 1;
  bool colours_ = false;
  // The locale can show Unicode; else the frames come from the terminal's
  // own line-drawing set.
  bool utf8_ = false;
  bool active_ = false;
  // Updates written without ncurses: whether one is in force, the cursor
  // ncurses left (0-based), the colours set since, and the terminfo strings
  // they are written with.
  bool in_place_ = false;
  int ncurses_row_ = 0;
  int ncurses_col_ = 0;
  std::optional<ColourPair> in_place_colour_;
  std::string cursor_address_;
  std::string set_foreground_;
  std::string set_background_;
  std::string reset_attributes_;
  // The note over row 25, and whether it changed since the last present.
  std::string note_;
  bool note_changed_ = false;
};

}  // namespace lampcom
