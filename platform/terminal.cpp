#include "platform/terminal.h"

#include <ncurses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/key_mapping.h"

namespace lampcom {
namespace {

volatile std::sig_atomic_t g_pending_signal = 0;

extern "C" void on_signal(int sig) {
  g_pending_signal = sig;
}

// A crash must not leave the operator's terminal in raw mode: put it back,
// then let the signal do what it would have done.
extern "C" void on_fatal_signal(int sig) {
  endwin();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// Waiting for the rest of an escape sequence: long enough for a pty or a
// network link, short enough that nothing feels slow.
constexpr int kEscapeDelayMs = 25;

short curses_colour(std::uint8_t pc) {
  static constexpr short kMap[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
  return kMap[pc & 7];
}

}  // namespace

void Terminal::install_signal_handlers() {
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: the key wait must wake up
  for (int sig : {SIGTERM, SIGHUP, SIGINT}) sigaction(sig, &sa, nullptr);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGABRT}) std::signal(sig, on_fatal_signal);
}

Terminal::Terminal(ScreenModel& model) : model_(model) {
  std::setlocale(LC_ALL, "");
  if (initscr() == nullptr) throw std::runtime_error("cannot open the terminal");
  active_ = true;
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  curs_set(0);
  colours_ = has_colors();
  if (colours_) {
    start_color();
    // Every cell is drawn with a pair of its own, so pair 0 may be the
    // terminal's own colours; then ncurses ends each update with a short
    // reset instead of setting white on black again, which halves the bytes
    // of each tick of the idle clock.
    use_default_colors();
  }
  pairs_.fill(0);
}

Terminal::~Terminal() {
  if (active_) endwin();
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
  // Word-wrapped, so that a narrow window shows all of it.
  const std::string text = msg;
  const std::size_t width = COLS > 0 ? static_cast<std::size_t>(COLS) : 1;
  std::size_t start = 0;
  for (int row = 0; row < LINES && start < text.size(); ++row) {
    std::size_t end = std::min(text.size(), start + width);
    if (end < text.size()) {
      const std::size_t blank = text.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    mvaddnstr(row, 0, text.c_str() + start, static_cast<int>(end - start));
    start = end;
    while (start < text.size() && text[start] == ' ') ++start;
  }
  refresh();
  too_small_ = true;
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
  wchar_t wc[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), 0};
  attr_t attr = A_NORMAL;
  if (!colours_ && cell.colour.bg != kBlack) attr = A_REVERSE;
  cchar_t cc;
  setcchar(&cc, wc, attr, pair_for(cell.colour), nullptr);
  mvadd_wch(row - 1, col - 1, &cc);
}

void Terminal::present() {
  if (!big_enough()) {
    if (!too_small_) show_too_small();
    return;
  }
  if (too_small_) {
    too_small_ = false;
    clearok(stdscr, TRUE);
    erase();
  }
  if (shown_valid_ && shown_generation_ == model_.generation()) return;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kCols; ++c) {
      const Cell& cell = model_.at(r, c);
      Cell& shown = shown_[(r - 1) * ScreenModel::kCols + (c - 1)];
      if (shown_valid_ && shown == cell) continue;
      draw_cell(r, c, cell);
      shown = cell;
    }
  }
  shown_valid_ = true;
  shown_generation_ = model_.generation();
  refresh();
}

void Terminal::check_signal() {
  if (g_pending_signal != 0) {
    const int sig = g_pending_signal;
    g_pending_signal = 0;
    throw TerminalSignal{sig};
  }
}

std::string Terminal::read_key(std::optional<std::chrono::milliseconds> timeout) {
  using clock = std::chrono::steady_clock;
  const auto deadline = timeout ? clock::now() + *timeout : clock::time_point::max();
  for (;;) {
    check_signal();
    present();
    nodelay(stdscr, TRUE);
    const int code = wgetch(stdscr);
    if (code == KEY_RESIZE) {
      shown_valid_ = false;
      too_small_ = false;
      continue;
    }
    if (code != ERR) {
      if (auto key = map_terminal_key(code)) return *key;
      continue;
    }
    int wait_ms = -1;
    if (timeout) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
      if (left.count() <= 0) return {};
      wait_ms = static_cast<int>(left.count());
    }
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    const int ready = poll(&fd, 1, wait_ms);
    if (ready < 0 && errno != EINTR) throw std::runtime_error("the keyboard cannot be read");
    if (ready == 0) return {};
    // A signal (a resize too) or input: go round, which reads it.
  }
}

void Terminal::suspend() {
  if (!active_) return;
  def_prog_mode();
  endwin();
}

void Terminal::resume() {
  reset_prog_mode();
  clearok(stdscr, TRUE);
  shown_valid_ = false;
  present();
}

// What is drawn goes out before a tone sounds, as on the PC, where the screen
// was the video memory: the welcome frame shows while the start-up tone plays.
void Terminal::beep() {
  present();
  ::beep();
}

}  // namespace lampcom
