/*
 * Runs a program on a pseudo-terminal and feeds its output to libvterm, so that tests can ask what
 * the screen shows. Starting it forks a child with a controlled environment; keys go out through
 * the master, and whatever comes back passes through one read routine into the emulator. The
 * screen therefore advances only while a test waits or pumps, and the queries for rows, cells and
 * text see just what has been read so far. The terminal modes are noted before the fork for
 * comparison afterwards.
 */
#include "tests/e2e/pty_terminal.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vterm.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "platform/timing.h"
#include "serial/tty.h"
#include "text/cp437.h"

#ifndef LAMPCOM_BINARY
#error "LAMPCOM_BINARY must name the built program"
#endif

namespace lampcom::testing {
namespace {

// Output that pauses this long has finished a frame.
constexpr std::chrono::milliseconds kFrameGap{10};

}  // namespace

std::string lampcom_binary() {
  return LAMPCOM_BINARY;
}

PtyTerminal::PtyTerminal(int rows, int cols) : rows_(rows), cols_(cols) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  // A status below zero means the child has not been reaped yet, so pid_ still belongs to it; once
  // wait_exit has reaped it, the number could be another process's.
  if (pid_ > 0 && exit_status_ < 0) {
    ::kill(pid_, SIGKILL);
    int status;
    ::waitpid(pid_, &status, 0);
  }
  // Frees screen_ as well, which belongs to vt_.
  vterm_free(vt_);
}

namespace {
// The kind's enum value is the index, so the table must keep the order of the enum.
const char* pause_kind_variable(timing::PauseKind kind) {
  return timing::kTestPauseScaleKindVariables[static_cast<std::size_t>(kind)];
}
}  // namespace

// std::to_string writes six decimals: a scale of 0.25 gives the variable's name followed by
// "=0.250000".
std::string pause_scale_of(timing::PauseKind kind, double scale) {
  return std::string(pause_kind_variable(kind)) + "=" + std::to_string(scale);
}

void PtyTerminal::start(const std::string& program, const std::string& directory,
                        const std::vector<std::string>& env, double pauses) {
  const std::string scale = std::to_string(pauses);
  pty_ = std::make_unique<PseudoTerminal>(true);
  pty_->set_window_size(rows_, cols_);
  master_ = pty_->master();
  // The modes as the program will find them, taken before it can change them
  // (the master shows those of the slave).
  ::tcgetattr(master_, &modes_at_start_);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  // The child leaves through _exit, which skips the exit handlers and buffered output copied from
  // the test process. A failed set-up shows up in wait_exit as 126, a failed exec as 127.
  if (pid_ == 0) {
    if (!pty_->attach_slave_to_child()) ::_exit(126);
    if (::chdir(directory.c_str()) != 0) ::_exit(126);
    ::setenv("TERM", "xterm-256color", 1);
    ::unsetenv("LINES");
    ::unsetenv("COLUMNS");
    if (pauses < kRealPauses)
      ::setenv(lampcom::timing::kTestPauseScaleVariable, scale.c_str(), 1);
    else
      ::unsetenv(lampcom::timing::kTestPauseScaleVariable);
    // Scales inherited from the shell running the tests must not leak into the program.
    for (const char* variable : lampcom::timing::kTestPauseScaleKindVariables) ::unsetenv(variable);
    // The start-up tone is timed by its own test alone; with shortened pauses
    // it takes no time at all.
    if (pauses < kRealPauses) ::setenv(pause_kind_variable(timing::PauseKind::kStartUp), "0", 1);
    // Applied last, so a caller's entry beats the settings above: with pauses 0 and a link scale
    // of 1, only the link waits at full length. putenv keeps the pointer itself, which is fine
    // here because env lives until the exec.
    for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
}

void PtyTerminal::send(const std::string& bytes) {
  std::size_t done = 0;
  // One write may take only part: if 4 of 10 bytes go, the next try starts at byte 4 with 6 left.
  while (done < bytes.size()) {
    const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (n < 0) throw std::runtime_error("write to pty failed");
    done += static_cast<std::size_t>(n);
  }
}

bool PtyTerminal::read_some(std::chrono::milliseconds timeout) {
  pollfd fd{master_, POLLIN, 0};
  // A negative time would make poll wait for ever, so a deadline already passed becomes a plain
  // look without waiting.
  const int ready = ::poll(&fd, 1, static_cast<int>(std::max<long>(0, timeout.count())));
  if (ready <= 0) return false;
  char buf[4096];
  const ssize_t n = ::read(master_, buf, sizeof buf);
  if (n <= 0) return false;  // the program has gone: EIO on the master
  bytes_read_ += static_cast<std::size_t>(n);
  vterm_input_write(vt_, buf, static_cast<std::size_t>(n));
  return true;
}

void PtyTerminal::pump(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // Stops when nothing more came in the time left, or after one last read once the time is up.
    if (!read_some(left) || left.count() <= 0) return;
  }
}

// Looks after every batch read, so that a screen held only briefly is seen;
// once it is, takes in the rest of the frame that brought it.
bool PtyTerminal::wait_for(const std::string& text, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!contains(text)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Short waits let the deadline and the screen be checked again at least about every 10 ms
    // while the program is silent.
    read_some(std::min(left, kFrameGap));
  }
  while (read_some(kFrameGap)) {
  }
  return true;
}

std::string PtyTerminal::row(int r) const {
  std::string out;
  for (int c = 0; c < cols_; ++c) {
    VTermScreenCell cell{};
    VTermPos pos{r - 1, c};
    vterm_screen_get_cell(screen_, pos, &cell);
    // A cell never written to holds no character; a space keeps the later columns in place. Box
    // characters take several bytes, so byte offsets in the result match columns only in rows
    // without them.
    if (cell.chars[0] == 0) {
      out += ' ';
    } else {
      for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i]; ++i)
        append_utf8(out, cell.chars[i]);
    }
  }
  return out;
}

PtyTerminal::Look PtyTerminal::look(int r, int c) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{r - 1, c - 1}, &cell);
  auto index = [](const VTermColor& colour, bool is_fg) {
    // Defaults are tested first, since a default colour may also carry an index or RGB value. A
    // direct RGB colour, which has no palette index, gives -2.
    if (is_fg ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
    return VTERM_COLOR_IS_INDEXED(&colour) ? static_cast<int>(colour.indexed.idx) : -2;
  };
  Look look;
  look.bold = cell.attrs.bold != 0;
  look.reverse = cell.attrs.reverse != 0;
  look.fg = index(cell.fg, true);
  look.bg = index(cell.bg, false);
  return look;
}

std::string PtyTerminal::up_key_sequence() {
  char buf[256];
  // libvterm queues replies and key sequences in one output buffer; leftover replies would
  // otherwise come out ahead of the key.
  while (vterm_output_read(vt_, buf, sizeof buf) > 0) {
    // answers to the program's queries, not ours to send
  }
  vterm_keyboard_key(vt_, VTERM_KEY_UP, VTERM_MOD_NONE);
  const std::size_t n = vterm_output_read(vt_, buf, sizeof buf);
  return std::string(buf, n);
}

std::string PtyTerminal::screen_text() const {
  std::string out;
  for (int r = 1; r <= rows_; ++r) out += row(r) + "\n";
  return out;
}

// Rows are joined by newlines, so text that wraps from one row to the next is not found.
bool PtyTerminal::contains(const std::string& text) const {
  return screen_text().find(text) != std::string::npos;
}

int PtyTerminal::wait_exit(std::chrono::milliseconds timeout) {
  if (exit_status_ >= 0) return exit_status_;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // Output has to be drained while waiting: a program blocked on a full pty could never reach
    // its exit.
    pump(std::chrono::milliseconds(20));
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) {
      // Takes in what the program wrote just before it ended, so that its last message is on the
      // screen.
      pump(std::chrono::milliseconds(20));
      // Death by a signal is reported as a shell does: SIGTERM, 15, gives 143.
      exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exit_status_;
    }
  }
  return -1;
}

void PtyTerminal::resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  if (pty_) pty_->set_window_size(rows, cols);
  vterm_set_size(vt_, rows, cols);
  // Sent after the new size is set, so that the program reads that size when it handles the
  // signal. Without the check, a pid_ of -1 would signal every process the test may reach.
  if (pid_ > 0) ::kill(pid_, SIGWINCH);
}

void PtyTerminal::kill(int signal) {
  ::kill(pid_, signal);
}

namespace {

int on_termprop(VTermProp prop, VTermValue* value, void* user) {
  if (prop == VTERM_PROP_ALTSCREEN) *static_cast<bool*>(user) = value->boolean != 0;
  return 1;
}

// Static because libvterm keeps the pointer to the callbacks rather than a copy.
const VTermScreenCallbacks kScreenCallbacks = [] {
  VTermScreenCallbacks c{};
  c.settermprop = on_termprop;
  return c;
}();

}  // namespace

void PtyTerminal::keep_alternate_screen() {
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, &alternate_screen_);
}

std::string PtyTerminal::modes_changed() const {
  termios now{};
  if (::tcgetattr(master_, &now) != 0) return "the modes cannot be read";
  std::string out;
  // Flag words are printed whole, in decimal, before and after; control characters only by their
  // index.
  auto flag = [&](const char* name, tcflag_t was, tcflag_t is) {
    if (was != is)
      out += std::string(name) + " " + std::to_string(was) + " -> " + std::to_string(is) + "; ";
  };
  flag("iflag", modes_at_start_.c_iflag, now.c_iflag);
  flag("oflag", modes_at_start_.c_oflag, now.c_oflag);
  flag("cflag", modes_at_start_.c_cflag, now.c_cflag);
  flag("lflag", modes_at_start_.c_lflag, now.c_lflag);
  for (std::size_t i = 0; i < NCCS; ++i)
    if (modes_at_start_.c_cc[i] != now.c_cc[i]) out += "c_cc[" + std::to_string(i) + "]; ";
  return out;
}

// Looks at line input and echo alone, a looser test than modes_changed.
bool PtyTerminal::terminal_restored() const {
  termios t{};
  if (::tcgetattr(master_, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

}  // namespace lampcom::testing
