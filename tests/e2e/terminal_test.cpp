// The real program on terminals of several kinds: the cursor keys in both of
// their forms and in pieces, the keypad's Enter, resizes, terminals and
// locales that cannot show everything, and a crash.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kListedName = "ABC     .189";
constexpr const char* kNamePrompt = "GIVE THE NAME OF THE DATA FILE";

// A control data file for the listing to show.
void put_data_file(const TempDir& dir) {
  dir.write("ABC.189", std::vector<unsigned char>(583, 0));
}

void to_main_menu(PtyTerminal& term) {
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send(" ");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
}

// Main menu, sub-menu 2, option 1: the directory listing and the name prompt.
void to_name_prompt(PtyTerminal& term) {
  term.send("2");
  ASSERT_TRUE(term.wait_for("CHOOSE")) << term.screen_text();
  term.send("1");
  ASSERT_TRUE(term.wait_for(kNamePrompt)) << term.screen_text();
  ASSERT_TRUE(term.wait_for(kListedName)) << term.screen_text();
}

// Help on, the viewer shows HELPH.TXT (with less, which leaves the keypad in
// its normal mode), help off again: the main menu.
void run_viewer_then_main_menu(PtyTerminal& term) {
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  term.send("H");
  ASSERT_TRUE(term.wait_for("LAMPCOM HELP MENU")) << term.screen_text();
  term.send("H");
  ASSERT_TRUE(term.wait_for("Q back to LAMPCOM")) << "the viewer shows\n" << term.screen_text();
  term.send("q");
  ASSERT_TRUE(term.wait_for("THIS IS THE MAIN MENU")) << term.screen_text();
  ASSERT_TRUE(term.wait_for("HELPOFF")) << term.screen_text();
}

bool wait_until_gone(PtyTerminal& term, const std::string& text,
                     std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (term.contains(text) && std::chrono::steady_clock::now() < deadline) term.pump(50ms);
  return !term.contains(text);
}

// A key as the terminal sends it: whole, or byte by byte with a gap.
struct KeyForm {
  const char* name;
  std::string up;
  std::string down;
  std::string left;
  std::chrono::milliseconds gap{0};
};

void send_key(PtyTerminal& term, const std::string& bytes, std::chrono::milliseconds gap) {
  if (gap.count() == 0) {
    term.send(bytes);
    return;
  }
  for (char c : bytes) {
    term.send(std::string(1, c));
    term.pump(gap);
  }
}

struct CursorKeyCase {
  KeyForm form;
  bool after_viewer;
};

void PrintTo(const CursorKeyCase& c, std::ostream* os) {
  *os << c.form.name << (c.after_viewer ? " after the viewer" : "");
}

class CursorKeysAtTheNamePrompt : public ::testing::TestWithParam<CursorKeyCase> {};

// Up and Down switch the listing's pages; Left is a key without meaning to
// the listing and must not type its sequence into the name.
TEST_P(CursorKeysAtTheNamePrompt, SwitchPagesAndNeverTypeTheirSequence) {
  const CursorKeyCase& c = GetParam();
  TempDir dir;
  put_data_file(dir);
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  if (c.after_viewer) {
    run_viewer_then_main_menu(term);
  } else {
    to_main_menu(term);
  }
  to_name_prompt(term);

  send_key(term, c.form.up, c.form.gap);
  EXPECT_TRUE(wait_until_gone(term, kListedName, 2s)) << "Up shows the empty second page\n"
                                                      << term.screen_text();
  send_key(term, c.form.down, c.form.gap);
  ASSERT_TRUE(term.wait_for(kListedName, 2s)) << "Down shows the first page\n"
                                              << term.screen_text();
  send_key(term, c.form.left, c.form.gap);
  term.pump(400ms);
  const std::string field = term.row(23).substr(59);
  for (const char* piece : {"[", "O", "D"})
    EXPECT_EQ(field.find(piece), std::string::npos) << "the name field reads '" << field << "'";
  EXPECT_TRUE(term.contains(kNamePrompt));

  // Left typed its two characters, as any extended key does here: rub them
  // out, leave with an empty name, end the program at the sub-menu.
  term.send("\b\b\r");
  ASSERT_TRUE(term.wait_for("CHOOSE")) << term.screen_text();
  EXPECT_FALSE(term.contains(kNamePrompt)) << term.screen_text();
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

const KeyForm kKeyForms[] = {
    {"NormalMode", "\x1b[A", "\x1b[B", "\x1b[D"},
    {"ApplicationMode", "\x1bOA", "\x1bOB", "\x1bOD"},
    {"NormalModeSplit60MsApart", "\x1b[A", "\x1b[B", "\x1b[D", 60ms},
    {"ApplicationModeSplit60MsApart", "\x1bOA", "\x1bOB", "\x1bOD", 60ms},
};

std::vector<CursorKeyCase> cursor_key_cases() {
  std::vector<CursorKeyCase> cases;
  for (bool after_viewer : {false, true})
    for (const KeyForm& f : kKeyForms) cases.push_back({f, after_viewer});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Forms, CursorKeysAtTheNamePrompt, ::testing::ValuesIn(cursor_key_cases()),
                         [](const ::testing::TestParamInfo<CursorKeyCase>& info) {
                           return std::string(info.param.form.name) +
                                  (info.param.after_viewer ? "AfterTheViewer" : "");
                         });

// The viewer (less) puts the keypad back into its normal mode when it ends;
// the program asks for transmit mode again, as it did at the start.
TEST(KeypadMode, IsAskedForAgainAfterTheViewer) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  EXPECT_EQ(term.up_key_sequence(), "\x1bOA");
  run_viewer_then_main_menu(term);
  EXPECT_EQ(term.up_key_sequence(), "\x1bOA");
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_EQ(term.up_key_sequence(), "\x1b[A") << "the keypad is left as it was found";
}

struct TermCase {
  const char* name;
  const char* term;
};

void PrintTo(const TermCase& c, std::ostream* os) {
  *os << c.name;
}

class KeypadEnter : public ::testing::TestWithParam<TermCase> {};

// tmux and screen have no kent in their terminfo, so a terminfo key table
// would never know ESC O M.
TEST_P(KeypadEnter, EndsTheNameAsReturnDoes) {
  TempDir dir;
  put_data_file(dir);
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {std::string("TERM=") + GetParam().term});
  to_main_menu(term);
  to_name_prompt(term);
  term.send("abc.189\x1bOM");
  ASSERT_TRUE(term.wait_for("Press L or S or D to LOAD/SAVE/DELETE  ABC.189", 3s))
      << term.screen_text();
  EXPECT_FALSE(term.contains("OM"));
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Terminals, KeypadEnter,
                         ::testing::Values(TermCase{"Tmux", "tmux-256color"},
                                           TermCase{"Screen", "screen"},
                                           TermCase{"Xterm", "xterm-256color"}),
                         [](const ::testing::TestParamInfo<TermCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(TerminalResize, GrowingBackLeavesOnlyTheProgramsScreen) {
  TempDir dir;
  PtyTerminal term(25, 120);
  term.start(lampcom_binary(), dir.path().string());
  to_main_menu(term);
  term.resize(20, 120);
  ASSERT_TRUE(term.wait_for("needs a terminal of at least 80 x 25")) << term.screen_text();
  term.resize(30, 120);
  ASSERT_TRUE(term.wait_for("CHOOSE.....1,2,3,4,5,6")) << term.screen_text();
  term.pump(300ms);
  EXPECT_FALSE(term.contains("needs a terminal")) << term.screen_text();
  const std::string blank_right(40, ' ');
  for (int r = 1; r <= 30; ++r) {
    const std::string row = term.row(r);
    if (r > 25) {
      EXPECT_EQ(row, std::string(120, ' ')) << "row " << r << "\n" << term.screen_text();
    } else {
      // Rows are UTF-8: the frame's characters take several bytes.
      ASSERT_GE(row.size(), 40u);
      EXPECT_EQ(row.substr(row.size() - 40), blank_right) << "row " << r << "\n"
                                                          << term.screen_text();
    }
  }
  EXPECT_NE(term.row(1).find("THIS IS THE MAIN MENU"), std::string::npos);
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

std::vector<std::string> words_of(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// At 79 x 25, with the message up, "1" opened sub-menu 1 unseen and Q quit.
// While the message shows, keys are read and dropped; a resize is taken.
TEST(TerminalResize, KeysTypedWhileTheWindowIsTooSmallAreDropped) {
  TempDir dir;
  PtyTerminal term(25, 79);
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("needs a terminal of at least 80 x 25")) << term.screen_text();
  // The welcome screen waits unseen: its key is dropped.
  term.send(" ");
  term.pump(300ms);
  term.resize(25, 80);
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  to_main_menu(term);

  term.resize(25, 79);
  ASSERT_TRUE(term.wait_for("needs a terminal of at least 80 x 25")) << term.screen_text();
  term.pump(200ms);
  // Whole words on every row, all of the message.
  std::vector<std::string> shown;
  for (int r = 1; r <= 25; ++r)
    for (const auto& w : words_of(term.row(r))) shown.push_back(w);
  EXPECT_EQ(shown, words_of("LAMPCOM needs a terminal of at least 80 x 25; this one is 79 x 25. "
                            "Make the window larger and the screen comes back."))
      << term.screen_text();
  term.send("1");
  term.send("q");
  EXPECT_EQ(term.wait_exit(500ms), -1) << "Q ended the program unseen";
  term.resize(25, 80);
  ASSERT_TRUE(term.wait_for("CHOOSE.....1,2,3,4,5,6")) << term.screen_text();
  term.pump(300ms);
  EXPECT_TRUE(term.contains("THIS IS THE MAIN MENU")) << term.screen_text();
  EXPECT_FALSE(term.contains("OPTION No. 1 menu")) << term.screen_text();
  // Large enough again, the keys count.
  term.send("1");
  ASSERT_TRUE(term.wait_for("OPTION No. 1 menu")) << term.screen_text();
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

struct UnfitCase {
  const char* name;
  const char* term_entry;
  const char* says;
};

void PrintTo(const UnfitCase& c, std::ostream* os) {
  *os << c.name;
}

class UnfitTerminal : public ::testing::TestWithParam<UnfitCase> {};

TEST_P(UnfitTerminal, IsRefusedInOneLineWithStatus1) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), {GetParam().term_entry});
  EXPECT_EQ(term.wait_exit(), 1);
  // One line (wrapped by the 80 columns of the terminal), and nothing drawn
  // or written.
  const std::string line = term.row(1) + term.row(2);
  EXPECT_NE(line.find(GetParam().says), std::string::npos) << term.screen_text();
  EXPECT_NE(line.find("needs a terminal that can place the cursor"), std::string::npos)
      << term.screen_text();
  EXPECT_EQ(term.row(3), std::string(80, ' ')) << term.screen_text();
  EXPECT_FALSE(term.contains("LAMPCOM  v2.0"));
  EXPECT_TRUE(dir.names().empty());
  EXPECT_TRUE(term.terminal_restored());
}

INSTANTIATE_TEST_SUITE_P(
    Terms, UnfitTerminal,
    ::testing::Values(UnfitCase{"Dumb", "TERM=dumb", "TERM=dumb cannot place the cursor"},
                      UnfitCase{"Unknown", "TERM=no-such-terminal",
                                "TERM=no-such-terminal is not a terminal type known here"},
                      UnfitCase{"Unset", "TERM=", "TERM is not set"},
                      // Control characters in TERM never reach the terminal.
                      UnfitCase{"ControlCharacters", "TERM=x\x1b[2Jy",
                                "TERM=x?[2Jy is not a terminal type"}),
    [](const ::testing::TestParamInfo<UnfitCase>& info) { return std::string(info.param.name); });

// The main menu's frame and banner on terminals and locales that cannot
// show everything. (The C locale runs under screen-256color: libvterm 0.1.4
// repeats one character too many on xterm's REP, which ncurses uses for the
// frame's lines there.)
struct LookCase {
  const char* name;
  std::vector<std::string> env;
  // The banner stands out by reverse video (no colours) or by its green.
  bool monochrome;
};

void PrintTo(const LookCase& c, std::ostream* os) {
  *os << c.name;
}

class MainMenuLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(MainMenuLook, ShowsTheFrameAndTheBannerApartFromTheText) {
  const LookCase& c = GetParam();
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string(), c.env);
  to_main_menu(term);
  ASSERT_TRUE(term.wait_for("CHOOSE.....1,2,3,4,5,6")) << term.screen_text();
  term.pump(200ms);
  // The frame: rows 2 to 19, corners, lines and tees, never blanks.
  const std::string top = term.row(2);
  const std::string side = term.row(3);
  EXPECT_TRUE(top.rfind("╔", 0) == 0 || top.rfind("┌", 0) == 0 || top.rfind("+", 0) == 0) << top;
  EXPECT_TRUE(side.rfind("║", 0) == 0 || side.rfind("│", 0) == 0 || side.rfind("|", 0) == 0)
      << term.screen_text();
  EXPECT_EQ(top.find("  "), std::string::npos) << "the top border has gaps: " << top;

  // The banner (row 1) against the normal text of row 6.
  const auto banner = term.look(1, 40);
  const auto text = term.look(6, 10);
  if (c.monochrome) {
    EXPECT_TRUE(banner.reverse) << "banner drawn in reverse video";
    EXPECT_FALSE(text.reverse) << "normal text in the terminal's own colours";
  } else {
    EXPECT_EQ(banner.bg, 2) << "banner on green";
    EXPECT_EQ(text.bg, 7) << "text on white";
  }
  EXPECT_NE(term.row(1).find("THIS IS THE MAIN MENU"), std::string::npos);
  term.send("q");
  EXPECT_EQ(term.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, MainMenuLook,
    ::testing::Values(LookCase{"Utf8Colour", {}, false},
                      LookCase{"CLocale", {"LC_ALL=C", "TERM=screen-256color"}, false},
                      LookCase{"Vt100", {"TERM=vt100"}, true},
                      LookCase{"Vt100CLocale", {"TERM=vt100", "LC_ALL=C"}, true},
                      LookCase{"NoColor", {"NO_COLOR=1"}, true}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return std::string(info.param.name); });

// The clock's ticks go out in place, their colours left set between them;
// whatever the program draws next stands where it belongs and in its own
// colours, exactly as when no tick came before it.
TEST(IdleClock, TicksInPlaceAndTheNextScreenIsAsWithoutThem) {
  TempDir dir;
  put_data_file(dir);
  struct Seen {
    std::string text;
    std::vector<PtyTerminal::Look> looks;
  };
  auto run = [&](std::chrono::milliseconds idle) {
    PtyTerminal term;
    term.start(lampcom_binary(), dir.path().string());
    to_main_menu(term);
    const std::string first = term.row(1).substr(69, 8);
    const auto end = std::chrono::steady_clock::now() + idle;
    int ticks = 0;
    std::string last = first;
    while (std::chrono::steady_clock::now() < end) {
      term.pump(50ms);
      const std::string now = term.row(1).substr(69, 8);
      if (now != last) ++ticks;
      last = now;
    }
    if (idle > 2s) {
      EXPECT_GE(ticks, 2) << "the clock runs";
      EXPECT_EQ(term.look(1, 77).bg, 2) << "the clock in black on green";
      EXPECT_EQ(term.look(1, 77).fg, 0);
      EXPECT_EQ(term.look(6, 10).bg, 7) << "the menu text on white";
    }
    to_name_prompt(term);
    term.send("AB");
    EXPECT_TRUE(term.wait_for("AB")) << term.screen_text();
    term.pump(300ms);
    Seen seen{term.screen_text(), {}};
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) seen.looks.push_back(term.look(r, c));
    term.send("\rq");
    EXPECT_EQ(term.wait_exit(), 0);
    return seen;
  };
  const Seen quick = run(0ms);
  const Seen after_ticks = run(3500ms);
  EXPECT_EQ(after_ticks.text, quick.text);
  ASSERT_EQ(after_ticks.looks.size(), quick.looks.size());
  for (std::size_t i = 0; i < quick.looks.size(); ++i) {
    const auto& a = quick.looks[i];
    const auto& b = after_ticks.looks[i];
    EXPECT_TRUE(a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.reverse == b.reverse)
        << "row " << i / 80 + 1 << " column " << i % 80 + 1;
  }
}

// Whatever mix of changes the screen goes through (a few characters in one
// row, written in place; two rows at once; the last column and row 25; a
// cleared screen), the terminal shows exactly the model, every character in
// its colours. tests/e2e/terminal_driver.cpp makes the changes.
class TerminalShowsTheModel : public ::testing::TestWithParam<int> {};

TEST_P(TerminalShowsTheModel, AfterRandomChanges) {
  constexpr int kSteps = 400;
  constexpr int kChecks = kSteps / 50 + 1;
  TempDir dir;
  PtyTerminal term;
  const std::string dump = dir.file("model").string();
  term.start(TERMINAL_DRIVER, dir.path().string(),
             {"DRIVER_SEED=" + std::to_string(GetParam()), "DRIVER_STEPS=" + std::to_string(kSteps),
              "DRIVER_DUMP=" + dump});
  constexpr int kFg[] = {0, 0, 7};
  constexpr int kBg[] = {7, 2, 0};
  for (int check = 0; check < kChecks; ++check) {
    const std::string name = dump + "." + std::to_string(check);
    const auto limit = std::chrono::steady_clock::now() + 10s;
    while (!std::filesystem::exists(name) && std::chrono::steady_clock::now() < limit)
      term.pump(10ms);
    ASSERT_TRUE(std::filesystem::exists(name)) << name;
    // Until the driver's output has settled.
    for (std::size_t seen = 0; seen != term.bytes_read();) {
      seen = term.bytes_read();
      term.pump(50ms);
    }
    std::ifstream in(name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 50u);
    for (int r = 1; r <= 25; ++r) {
      ASSERT_EQ(term.row(r), lines[static_cast<std::size_t>(r - 1)])
          << "check " << check << ", row " << r;
      const std::string& colours = lines[static_cast<std::size_t>(24 + r)];
      for (int c = 1; c <= 80; ++c) {
        const int code = colours[static_cast<std::size_t>(c - 1)] - '0';
        const auto look = term.look(r, c);
        ASSERT_TRUE(look.fg == kFg[code] && look.bg == kBg[code])
            << "check " << check << ", row " << r << ", column " << c << ": " << look.fg << " on "
            << look.bg;
      }
    }
    term.send(" ");
  }
  EXPECT_EQ(term.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TerminalShowsTheModel, ::testing::Range(1, 7));

class FatalSignal : public ::testing::TestWithParam<int> {};

// The handler puts the saved modes back and lets the signal end the program
// as it would have.
TEST_P(FatalSignal, RestoresTheTerminalAndEndsByTheSignal) {
  TempDir dir;
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  to_main_menu(term);
  term.kill(GetParam());
  EXPECT_EQ(term.wait_exit(), 128 + GetParam());
  EXPECT_TRUE(term.terminal_restored());
}

INSTANTIATE_TEST_SUITE_P(Signals, FatalSignal, ::testing::Values(SIGSEGV, SIGABRT, SIGFPE),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(sigabbrev_np(info.param));
                         });

}  // namespace
}  // namespace lampcom::testing
