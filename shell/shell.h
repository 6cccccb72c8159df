#pragma once
// The screen routines every part of the program uses: the key wait (the only
// way a key prompt reads the keyboard), the standard prompts, the status
// line, the menu frames, clearing rows, the tones and the pause.

#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shell/session.h"

namespace lampcom {

// A fixed text of a screen: screens keep these in tables beside their code.
struct ScreenText {
  int row;
  int col;
  std::string_view text;
  ColourPair colour = kBlackOnWhite;
  bool line_end = true;
};
void draw_texts(Session& s, std::span<const ScreenText> texts);

// The double-line box characters of code page 437.
inline constexpr std::uint8_t kBoxTopLeft = 201, kBoxTopRight = 187, kBoxBottomLeft = 200,
                              kBoxBottomRight = 188, kBoxHorizontal = 205, kBoxVertical = 186,
                              kBoxLeftTee = 204, kBoxRightTee = 185;
// One row of a box: `left`, `inside` times `fill`, `right`.
std::string box_row(int inside, std::uint8_t left, std::uint8_t fill, std::uint8_t right);

// A text cut so that, written from `col`, it stays on its row: however long a
// name or a message in it, the screen never scrolls.
std::string within_row(const std::string& text, int col);

// Small drawing helpers over the screen model.
void set_colour(Session& s, ColourPair c);
void write_at(Session& s, int row, int col, std::string_view text, bool line_end = true);
void write_at(Session& s, int row, int col, std::string_view text, ColourPair c,
              bool line_end = true);
void clear_screen(Session& s);

// Waits for a key. Q or q ends the program at once; H or h toggles the help
// switch and is returned too, so the caller redraws its menu. While the clock
// display flag is 1 the date and time run at the top of the screen.
const std::string& key_wait(Session& s);
// Waits for a key without any meaning for Q or H (date and time entries, the
// file-name line editor).
std::string read_key(Session& s);
// Looks at the keyboard for at most `timeout`; empty when no key came.
std::string poll_key(Session& s, std::chrono::milliseconds timeout);

// "PRESS ANY KEY TO CONTINUE" at row 24, column 54, a key wait, then blanked.
void press_any_key(Session& s);
void status_line(Session& s);
void help_indicator(Session& s);
void sub_menu_frame(Session& s);
void main_menu_frame(Session& s);
// Blanks over every row from `first_row` to row 24, all 80 columns.
void clear_rows(Session& s, int first_row);

void start_up_tone(Session& s);
void save_tone(Session& s);
void warning_tone(Session& s);
// An idle count of the original; `timing::kPause` is the plain pause.
void pause(Session& s, int counts = timing::kPause);

// The numeric value of a key as a menu reads it: a digit gives itself, any
// other key 0.
int key_value(const std::string& key);
bool is_yes(const std::string& key);

}  // namespace lampcom
