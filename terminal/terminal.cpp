#include "terminal/terminal.h"

#include <langinfo.h>
#include <ncurses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/descriptor.h"
#include "platform/stop_signals.h"
#include "text/cp437.h"
#include "text/word_wrap.h"

namespace lampcom {
namespace {

// What the signal handlers share with the program. A handler may only touch
// data of this kind, so these few live outside the Terminal object.
volatile std::sig_atomic_t g_resized = 0;
// The terminal's modes before the program changed them, and the bytes that
// undo what the program asked of the terminal (keypad mode, attributes,
// hidden cursor, the alternate screen). Written before g_restore_ready is
// set, read only after.
termios g_saved_modes{};
volatile std::sig_atomic_t g_modes_saved = 0;
char g_reset_bytes[256];
std::size_t g_reset_length = 0;
volatile std::sig_atomic_t g_restore_ready = 0;

extern "C" void on_resize(int) {
  g_resized = 1;
}

// A crash must not leave the operator's terminal in raw mode with a hidden
// cursor. Only async-signal-safe calls here: the saved modes go back with
// tcsetattr and the reset sequences with write(2). The handler was installed
// with SA_RESETHAND, so the signal raised again does what it would have done.
extern "C" void on_fatal_signal(int sig) {
  if (g_restore_ready) {
    if (g_modes_saved) ::tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
    (void)write_all(STDOUT_FILENO, std::string_view(g_reset_bytes, g_reset_length));
  }
  ::raise(sig);
}

// A terminfo string, or empty when the terminal has none.
std::string capability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// Terminfo strings may ask for padding ("$<5>"), which only tputs knows how
// to give; written straight out it would be text.
std::string without_padding(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '$' && i + 1 < s.size() && s[i + 1] == '<') {
      const std::size_t end = s.find('>', i);
      if (end != std::string::npos) {
        i = end;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// Everything the program may have changed, undone: keypad local mode,
// attributes off, cursor shown, the terminal's own screen back.
void prepare_crash_restore() {
  const std::string reset = without_padding(capability("rmkx") + capability("sgr0") +
                                            capability("cnorm") + capability("rmcup"));
  g_reset_length = std::min(reset.size(), sizeof g_reset_bytes);
  std::memcpy(g_reset_bytes, reset.data(), g_reset_length);
}

// A terminfo string with its parameters filled in; empty when it cannot be.
std::string with_parameters(const std::string& capability, int first, int second = 0) {
  const char* filled = tiparm(capability.c_str(), first, second);
  return filled ? filled : "";
}

// TERM as the message shows it: whatever the environment holds, control
// characters must not reach the operator's terminal.
std::string printable(const char* text) {
  constexpr std::size_t kMaxShown = 60;
  std::string out;
  for (const char* p = text; *p != '\0' && out.size() < kMaxShown; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  return out;
}

// Checked with setupterm before initscr, which would print its own terse
// message and exit.
void check_terminal_type() {
  const char* term = std::getenv("TERM");
  constexpr const char* kNeed =
      "LAMPCOM needs a terminal that can place the cursor, such as xterm or vt100";
  char line[400];
  if (term == nullptr || *term == '\0') {
    std::snprintf(line, sizeof line, "TERM is not set; %s.", kNeed);
    throw TerminalUnfit(line);
  }
  int status = 0;
  if (setupterm(term, STDOUT_FILENO, &status) != OK) {
    std::snprintf(line, sizeof line, "TERM=%s is not a terminal type known here; %s.",
                  printable(term).c_str(), kNeed);
    throw TerminalUnfit(line);
  }
  const bool places_cursor = !capability("cup").empty() && tigetflag(const_cast<char*>("hc")) <= 0;
  del_curterm(cur_term);
  if (!places_cursor) {
    std::snprintf(line, sizeof line, "TERM=%s cannot place the cursor; %s.",
                  printable(term).c_str(), kNeed);
    throw TerminalUnfit(line);
  }
}

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

// NO_COLOR set to anything but the empty text asks for no colours.
bool colour_wanted() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color == nullptr || *no_color == '\0';
}

short curses_colour(std::uint8_t pc) {
  static constexpr short kMap[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kMap[pc & 7];
}

// Without colours the three pairs stay apart: the normal black-on-white text
// in the terminal's own colours, black on green (banners, prompts, markers,
// messages) in reverse video, white on black (the views' highlighted digits)
// in bold.
attr_t mono_attributes(ColourPair c) {
  if (c.bg == kGreen) return A_REVERSE;
  if (c.bg == kBlack && c.fg != kBlack) return A_BOLD;
  return A_NORMAL;
}

// A code page 437 glyph where the locale cannot show Unicode: the lines and
// corners from the terminal's line-drawing set (ncurses falls back to + - |
// where the terminal has none), the few other symbols the set has, and "?"
// for the rest.
chtype narrow_glyph(std::uint8_t ch) {
  if (ch >= 32 && ch < 127) return ch;
  switch (ch) {
    case 0:
    case 255:
      return ' ';
    case 201:
    case 218:
    case 213:
    case 214:
      return ACS_ULCORNER;
    case 187:
    case 191:
    case 184:
    case 183:
      return ACS_URCORNER;
    case 200:
    case 192:
    case 212:
    case 211:
      return ACS_LLCORNER;
    case 188:
    case 217:
    case 190:
    case 189:
      return ACS_LRCORNER;
    case 205:
    case 196:
      return ACS_HLINE;
    case 186:
    case 179:
      return ACS_VLINE;
    case 204:
    case 195:
    case 198:
    case 199:
      return ACS_LTEE;
    case 185:
    case 180:
    case 181:
    case 182:
      return ACS_RTEE;
    case 203:
    case 194:
    case 209:
    case 210:
      return ACS_TTEE;
    case 202:
    case 193:
    case 207:
    case 208:
      return ACS_BTEE;
    case 206:
    case 197:
    case 215:
    case 216:
      return ACS_PLUS;
    case 176:
    case 177:
    case 178:
      return ACS_CKBOARD;
    case 219:
    case 220:
    case 221:
    case 222:
    case 223:
      return ACS_BLOCK;
    case 24:
    case 30:
      return ACS_UARROW;
    case 25:
    case 31:
      return ACS_DARROW;
    case 26:
    case 16:
      return ACS_RARROW;
    case 27:
    case 17:
      return ACS_LARROW;
    case 4:
      return ACS_DIAMOND;
    case 7:
    case 249:
    case 250:
      return ACS_BULLET;
    case 156:
      return ACS_STERLING;
    case 227:
      return ACS_PI;
    case 241:
      return ACS_PLMINUS;
    case 242:
      return ACS_GEQUAL;
    case 243:
      return ACS_LEQUAL;
    case 248:
      return ACS_DEGREE;
    default:
      return '?';
  }
}

}  // namespace

void Terminal::install_crash_handlers() {
  struct sigaction fatal {};
  fatal.sa_handler = on_fatal_signal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND;
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(sig, &fatal, nullptr);
}

Terminal::Terminal(ScreenModel& model) : model_(model) {
  std::setlocale(LC_ALL, "");
  check_terminal_type();
  utf8_ = locale_is_utf8();
  g_modes_saved = ::tcgetattr(STDIN_FILENO, &g_saved_modes) == 0 ? 1 : 0;
  if (initscr() == nullptr) throw std::runtime_error("cannot open the terminal");
  active_ = true;
  prepare_crash_restore();
  g_restore_ready = 1;
  cbreak();
  noecho();
  nonl();
  // ncurses would cut an update short whenever a key is waiting; every
  // frame must go out whole, since the keys are read here and not by it.
  typeahead(-1);
  curs_set(0);
  // Resizes are taken at the next present; the handler replaces ncurses'
  // own, which only wgetch would act on.
  struct sigaction sa {};
  sa.sa_handler = on_resize;
  sigemptyset(&sa.sa_mask);
  // SA_RESTART keeps a resize from failing a serial read or a program
  // run; poll, where the key wait sleeps, wakes up all the same.
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  colours_ = has_colors() && colour_wanted();
  if (colours_) {
    start_color();
    // Every cell is drawn with a pair of its own, so pair 0 may be the
    // terminal's own colours; then ncurses ends each update with a short
    // reset instead of setting white on black again, which halves the bytes
    // of each tick of the idle clock.
    use_default_colors();
  }
  pairs_.fill(0);
  cursor_address_ = without_padding(capability("cup"));
  set_foreground_ = without_padding(capability("setaf"));
  set_background_ = without_padding(capability("setab"));
  reset_attributes_ = without_padding(capability("sgr0") + capability("op"));
  // Keypad transmit mode, as terminfo programs expect it; the decoder takes
  // the keys in either mode, so this only keeps the terminal as they leave
  // it.
  write_capability("smkx");
}

// endwin puts the keypad back into its local mode.
Terminal::~Terminal() {
  if (!active_) return;
  leave_in_place();
  endwin();
  g_restore_ready = 0;
}

// Written straight to the terminal: ncurses has sent all it holds at the
// last refresh, and putp would leave it in stdio's buffer.
void Terminal::write_capability(const char* name) {
  write_bytes(without_padding(capability(name)));
}

void Terminal::write_bytes(const std::string& text) {
  // A terminal that fails a write has no screen left to draw on.
  (void)write_all(STDOUT_FILENO, text);
}

bool Terminal::big_enough() const {
  return LINES >= ScreenModel::kRows && COLS >= ScreenModel::kCols;
}

void Terminal::show_too_small() {
  erase();
  char msg[200];
  std::snprintf(msg, sizeof msg,
                "LAMPCOM needs a terminal of at least 80 x 25; this one is %d x %d. Make the "
                "window larger and the screen comes back.",
                COLS, LINES);
  // Broken at blanks, so that a window of any width shows whole words.
  const auto rows = word_wrap(msg, COLS > 0 ? static_cast<std::size_t>(COLS) : 1);
  for (int row = 0; row < LINES && row < static_cast<int>(rows.size()); ++row) {
    const std::string& text = rows[static_cast<std::size_t>(row)];
    mvaddnstr(row, 0, text.c_str(), static_cast<int>(text.size()));
  }
  refresh();
  too_small_ = true;
  shown_valid_ = false;
}

// A new size: whatever was on the terminal (the "too small" message beyond
// column 80, half a frame) goes, and the next present draws it all again.
void Terminal::take_resize() {
  g_resized = 0;
  winsize ws{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
    resizeterm(ws.ws_row, ws.ws_col);
  clearok(curscr, TRUE);
  erase();
  too_small_ = false;
  shown_valid_ = false;
}

short Terminal::pair_for(ColourPair c) {
  if (!colours_) return 0;
  const int index = (c.fg & 7) * 8 + (c.bg & 7);
  if (pairs_[index] == 0 && next_pair_ < COLOR_PAIRS) {
    init_pair(next_pair_, curses_colour(c.fg), curses_colour(c.bg));
    pairs_[index] = next_pair_++;
  }
  return pairs_[index];
}

void Terminal::draw_cell(int row, int col, const Cell& cell) {
  put_cell(stdscr, row, col, cell);
}

void Terminal::put_cell(WINDOW* window, int row, int col, const Cell& cell) {
  const attr_t attr = colours_ ? A_NORMAL : mono_attributes(cell.colour);
  const short pair = pair_for(cell.colour);
  if (!utf8_) {
    mvwaddch(window, row - 1, col - 1, narrow_glyph(cell.ch) | attr | COLOR_PAIR(pair));
    return;
  }
  wchar_t wc[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
  cchar_t cc;
  setcchar(&cc, wc, attr, pair, nullptr);
  mvwadd_wch(window, row - 1, col - 1, &cc);
}

// A change of a few plain characters of one colour within one row (the
// clock's tick, a typed letter) is written here without ncurses, which
// would end every update by resetting the attributes and set them again at
// the next: the colours stay set between such updates and each tick costs
// the cursor address and its digits. ncurses is told what the terminal now
// shows (its view of the terminal, curscr, gets the same cells), and before
// it writes again the attributes and the cursor are put back where it left
// them.
bool Terminal::present_in_place() {
  if (!colours_ || cursor_address_.empty() || set_foreground_.empty() || set_background_.empty())
    return false;
  int row = 0, first = 0, last = 0;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kCols; ++c) {
      if (shown_[(r - 1) * ScreenModel::kCols + (c - 1)] == model_.at(r, c)) continue;
      if (row != 0 && r != row) return false;
      row = r;
      if (first == 0) first = c;
      last = c;
    }
  }
  // The last column and the last row are left to ncurses: a character there
  // may move the cursor on or scroll, and row 25 may hold the note.
  if (row == 0 || row == ScreenModel::kRows || last == ScreenModel::kCols) return false;
  const ColourPair colour = model_.at(row, first).colour;
  std::string text;
  for (int c = first; c <= last; ++c) {
    const Cell& cell = model_.at(row, c);
    if (cell.colour != colour || cell.ch < 0x20 || cell.ch > 0x7E) return false;
    text += static_cast<char>(cell.ch);
  }
  if (!in_place_) {
    // Where ncurses left the cursor, before curscr's cursor moves with the
    // cells put into it.
    getyx(curscr, ncurses_row_, ncurses_col_);
    in_place_ = true;
    in_place_colour_.reset();
  }
  std::string bytes = with_parameters(cursor_address_, row - 1, first - 1);
  if (in_place_colour_ != colour) {
    bytes += with_parameters(set_foreground_, curses_colour(colour.fg));
    bytes += with_parameters(set_background_, curses_colour(colour.bg));
    in_place_colour_ = colour;
  }
  bytes += text;
  write_bytes(bytes);
  for (int c = first; c <= last; ++c) {
    const Cell& cell = model_.at(row, c);
    put_cell(stdscr, row, c, cell);
    put_cell(curscr, row, c, cell);
    shown_[(row - 1) * ScreenModel::kCols + (c - 1)] = cell;
  }
  wmove(curscr, ncurses_row_, ncurses_col_);
  shown_generation_ = model_.generation();
  return true;
}

// The attributes and the cursor as ncurses left them, before it writes.
void Terminal::leave_in_place() {
  if (!in_place_) return;
  in_place_ = false;
  write_bytes(reset_attributes_ + with_parameters(cursor_address_, ncurses_row_, ncurses_col_));
}

void Terminal::present() {
  const bool was_too_small = too_small_;
  if (!g_resized && !too_small_ && shown_valid_ && !note_changed_ && big_enough()) {
    if (shown_generation_ == model_.generation() || present_in_place()) return;
  }
  leave_in_place();
  if (g_resized) take_resize();
  if (!big_enough()) {
    if (!too_small_) show_too_small();
    return;
  }
  if (was_too_small) {
    too_small_ = false;
    // Keys typed while only the message showed may still wait unread.
    drop_typed_input();
    clearok(curscr, TRUE);
    erase();
  }
  if (shown_valid_ && !note_changed_ && shown_generation_ == model_.generation()) return;
  note_changed_ = false;
  const int note_length = static_cast<int>(note_.size());
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kCols; ++c) {
      if (r == ScreenModel::kRows && c <= note_length) continue;
      const Cell& cell = model_.at(r, c);
      Cell& shown = shown_[(r - 1) * ScreenModel::kCols + (c - 1)];
      if (shown_valid_ && shown == cell) continue;
      draw_cell(r, c, cell);
      shown = cell;
    }
  }
  draw_note();
  shown_valid_ = true;
  shown_generation_ = model_.generation();
  refresh();
}

// What the keyboard has sent, into the decoder. A keyboard that has gone
// (the window closed) ends the program as a hang-up would.
void Terminal::read_input() {
  char buf[256];
  const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
  if (n > 0) {
    decoder_.feed(std::string_view(buf, static_cast<std::size_t>(n)),
                  std::chrono::steady_clock::now());
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  throw StopRequested{SIGHUP};
}

// While the window is too small the operator sees only the message, not the
// screen a key would act on ("1" opened a sub-menu unseen, Q quit): keys are
// read and dropped until the window is large enough again, and those still
// unread then go too (drop_typed_input).
std::optional<std::string> Terminal::next_key(std::chrono::steady_clock::time_point now) {
  while (auto key = decoder_.next(now)) {
    if (!too_small_) return key;
  }
  return std::nullopt;
}

void Terminal::drop_typed_input() {
  decoder_ = KeyDecoder{};
  char buf[256];
  for (;;) {
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0 || (fd.revents & POLLIN) == 0) return;
    // A keyboard that has gone is found by the next key wait.
    if (::read(STDIN_FILENO, buf, sizeof buf) <= 0) return;
  }
}

std::string Terminal::read_key(std::optional<std::chrono::milliseconds> timeout) {
  using clock = std::chrono::steady_clock;
  const auto deadline = timeout ? clock::now() + *timeout : clock::time_point::max();
  for (;;) {
    throw_if_stopped();
    present();
    const auto now = clock::now();
    if (auto key = next_key(now)) return *key;
    // Wake for the caller's deadline or for the end of a half-sent sequence,
    // whichever comes first; a deadline already past still takes what the
    // keyboard has sent.
    auto wake = deadline;
    if (auto held = decoder_.deadline()) wake = std::min(wake, *held);
    int wait_ms = -1;
    if (wake != clock::time_point::max()) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now);
      wait_ms = static_cast<int>(std::max<long long>(0, left.count()));
    }
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll_or_stop(&fd, 1, wait_ms);
    if (ready > 0) {
      read_input();
      continue;
    }
    if (ready < 0 && errno != EINTR) throw std::runtime_error("the keyboard cannot be read");
    // A signal (a resize too) goes round; so does a held sequence now due.
    if (ready == 0 && clock::now() >= deadline) {
      present();  // a resize while waiting decides whether the key counts
      if (auto key = next_key(clock::now())) return *key;
      return {};
    }
  }
}

// endwin leaves the alternate screen; the program goes back to it (cleared),
// so that what it writes there goes when this program ends.
void Terminal::suspend() {
  if (!active_) return;
  leave_in_place();
  def_prog_mode();
  endwin();
  write_capability("smcup");
}

// Back to the terminal's own screen first, as endwin left it (a pager may
// have gone there itself), so that ncurses enters the alternate screen from
// there and the cursor it keeps for the end is the operator's. The program
// that ran may have left the keypad in either mode; ask for transmit mode
// again (the keys are taken in both anyway) and draw the whole screen, since
// that program drew over it.
void Terminal::resume() {
  write_capability("rmcup");
  reset_prog_mode();
  write_capability("smkx");
  clearok(curscr, TRUE);
  shown_valid_ = false;
  present();
}

void Terminal::show_note(std::string_view text) {
  note_ = text.substr(0, ScreenModel::kCols - 1);
  note_changed_ = true;
  present();
}

void Terminal::clear_note() {
  if (note_.empty()) return;
  note_.clear();
  note_changed_ = true;
  present();
}

// The note's cells stand for the model's in shown_ with a cell the model
// never holds, so the model's cells are drawn again once the note goes.
void Terminal::draw_note() {
  for (std::size_t i = 0; i < note_.size(); ++i) {
    const int col = static_cast<int>(i) + 1;
    draw_cell(ScreenModel::kRows, col, Cell{static_cast<std::uint8_t>(note_[i]), kBlackOnGreen});
    shown_[(ScreenModel::kRows - 1) * ScreenModel::kCols + i] = Cell{0, {0xFF, 0xFF}};
  }
}

void Terminal::beep() {
  ::beep();
}

}  // namespace lampcom
