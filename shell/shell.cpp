/*
 * Draws on the session's screen and reads its keyboard on behalf of the menus and operations. Text
 * goes through write_at, which places the cursor first; the colour is a state of the screen and
 * stays in force until the next set_colour, so several routines end by going back to black on
 * white. Keys come either through key_wait, which acts on Q and H and remembers the key in the
 * session, or through read_key and poll_key, which do neither.
 */
#include "shell/shell.h"

#include <cctype>

#include "model/text_values.h"
#include "shell/control.h"

namespace lampcom {
namespace {

// The menu frames are full-width: 78 inside, the sides in columns 1 and 80.
constexpr int kMenuFrameInside = ScreenModel::kCols - 2;

std::string frame_row(std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  return box_row(kMenuFrameInside, left, fill, right);
}

// Draws 6 + 2 * `pairs` rows from the cursor's place: 16 rows for five pairs, 18 for six. Each row
// fills all 80 columns and has no line end but the last, so the rows rely on the cursor passing to
// the next row by itself.
void menu_frame(Session& s, int pairs) {
  auto& scr = s.screen();
  scr.print(frame_row(kBoxTopLeft, kBoxHorizontal, kBoxTopRight));
  scr.print(frame_row(kBoxVertical, ' ', kBoxVertical));
  scr.print(frame_row(kBoxVertical, ' ', kBoxVertical));
  scr.print(frame_row(kBoxLeftTee, kBoxHorizontal, kBoxRightTee));
  for (int i = 0; i < pairs; ++i) {
    scr.print(frame_row(kBoxVertical, ' ', kBoxVertical));
    scr.print(frame_row(kBoxLeftTee, kBoxHorizontal, kBoxRightTee));
  }
  scr.print(frame_row(kBoxVertical, ' ', kBoxVertical));
  scr.print_line(frame_row(kBoxBottomLeft, kBoxHorizontal, kBoxBottomRight));
}

// At 250 ms past the second this gives 750 ms, and on the second itself 1000, so the wait is never
// zero.
std::chrono::milliseconds until_next_second(const DateTime& t) {
  return std::chrono::milliseconds(1000 - (t.millisecond % 1000));
}

void play(Session& s, std::span<const timing::Note> notes, int pause_counts,
          timing::PauseKind kind) {
  s.platform.speaker.play(notes, kind);
  s.platform.clock.pause(timing::idle(pause_counts), kind);
}

}  // namespace

void draw_texts(Session& s, std::span<const ScreenText> texts) {
  for (const auto& t : texts) write_at(s, t.row, t.col, t.text, t.colour, t.line_end);
}

std::string box_row(int inside, std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  // The whole row is made of `fill` first, then both ends are overwritten.
  std::string row(static_cast<std::size_t>(inside) + 2, static_cast<char>(fill));
  row.front() = static_cast<char>(left);
  row.back() = static_cast<char>(right);
  return row;
}

std::string within_row(const std::string& text, int col) {
  // Columns count from 1, so from column 70 ten characters fit, in 70 to 79, and column 80 stays
  // free. `col` must not be above 80, as the difference is made unsigned.
  const std::size_t room = static_cast<std::size_t>(ScreenModel::kCols - col);
  return text.size() > room ? text.substr(0, room) : text;
}

void set_colour(Session& s, ColourPair c) {
  s.screen().colour(c);
}

void write_at(Session& s, int row, int col, std::string_view text, bool line_end) {
  auto& scr = s.screen();
  scr.locate(row, col);
  if (line_end)
    scr.print_line(text);
  else
    scr.print(text);
}

void write_at(Session& s, int row, int col, std::string_view text, ColourPair c, bool line_end) {
  set_colour(s, c);
  write_at(s, row, col, text, line_end);
}

void clear_screen(Session& s) {
  s.screen().cls();
}

const std::string& key_wait(Session& s) {
  for (;;) {
    // Without a value the keyboard is read with no time limit; only a running clock sets one.
    std::optional<std::chrono::milliseconds> timeout;
    if (s.state.clock_display_flag == 1) {
      const DateTime t = s.now();
      char time[16];
      // The remainders keep the text inside its 16 bytes whatever the fields hold.
      std::snprintf(time, sizeof time, "%02d:%02d:%02d", t.hour % 100, t.minute % 100,
                    t.second % 100);
      write_at(s, 1, 2, s.state.todays_date_text, kBlackOnGreen);
      write_at(s, 1, 70, time, kBlackOnGreen);
      set_colour(s, kBlackOnWhite);
      timeout = until_next_second(t);
    }
    std::string key = s.platform.keyboard.read_key(timeout);
    // An empty key means that the second ran out: go round again and draw the new time.
    if (key.empty()) continue;
    if (key == "q" || key == "Q") {
      set_colour(s, kWhiteOnBlack);
      clear_screen(s);
      throw QuitProgram{};
    }
    if (key == "h" || key == "H") s.state.help_switch = s.state.help_switch == 0 ? 1 : 0;
    s.current_key = key;
    // The reference is to the session's own string, which the next key wait overwrites; a caller
    // that needs the key for longer copies it.
    return s.current_key;
  }
}

std::string read_key(Session& s) {
  for (;;) {
    std::string key = s.platform.keyboard.read_key(std::nullopt);
    if (!key.empty()) return key;
  }
}

std::string poll_key(Session& s, std::chrono::milliseconds timeout) {
  return s.platform.keyboard.read_key(timeout);
}

void press_any_key(Session& s) {
  write_at(s, 24, 54, "PRESS ANY KEY TO CONTINUE", false);
  set_colour(s, kBlackOnWhite);
  key_wait(s);
  // One blank more than the prompt's 25 characters, which clears columns 54 to 79. A Q leaves by
  // exception before this.
  write_at(s, 24, 54, std::string(26, ' '), false);
}

void status_line(Session& s) {
  // The placeholder is stored in the shared state, not just shown, so the name is no longer empty
  // after the first status line.
  if (s.state.data_file_name.empty()) s.state.data_file_name = "NAMELESS.   ";
  // Wipes what a longer name left behind.
  write_at(s, 22, 1, std::string(70, ' '));
  write_at(s, 22, 12, "The DATA FILE is called....." + s.state.data_file_name, kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
}

void help_indicator(Session& s) {
  write_at(s, 3, 70, s.state.help_switch == 1 ? "HELPON" : "HELPOFF", kBlackOnGreen, false);
  set_colour(s, kBlackOnWhite);
}

void sub_menu_frame(Session& s) {
  menu_frame(s, 5);
}
void main_menu_frame(Session& s) {
  menu_frame(s, 6);
}

void clear_rows(Session& s, int first_row) {
  set_colour(s, kBlackOnWhite);
  // All 80 columns: the PC wrote 79 so as not to scroll, which the screen
  // here cannot do from a write at a given place.
  const std::string blank_row(ScreenModel::kCols, ' ');
  for (int r = first_row; r <= ScreenModel::kScrollRows; ++r) write_at(s, r, 1, blank_row, false);
  // The cursor where 79 blanks left it, so that nothing written next scrolls.
  s.screen().locate(ScreenModel::kScrollRows, ScreenModel::kCols);
}

void start_up_tone(Session& s) {
  play(s, timing::kStartUpNotes, timing::kStartUpPause, timing::PauseKind::kStartUp);
}
void save_tone(Session& s) {
  play(s, timing::kSaveNotes, timing::kSavePause, timing::PauseKind::kHeld);
}
void warning_tone(Session& s) {
  play(s, timing::kWarningNotes, timing::kWarningPause, timing::PauseKind::kHeld);
}

void pause(Session& s, int counts) {
  s.platform.clock.pause(timing::idle(counts), timing::PauseKind::kHeld);
}

int key_value(const std::string& key) {
  // A two-character extended key gives 0, and so does the key 0 itself. The cast is needed because
  // isdigit is undefined for a negative char.
  if (key.size() == 1 && std::isdigit(static_cast<unsigned char>(key[0]))) return key[0] - '0';
  return 0;
}

bool is_yes(const std::string& key) {
  return key == "Y" || key == "y";
}

}  // namespace lampcom
