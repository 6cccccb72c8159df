// A test program: the real Terminal on whatever terminal it runs on, fed
// random small changes of the screen model, each presented at once, as the
// program's screens change (a clock digit, a typed letter, a message over
// two rows, a cleared screen). Every 50 changes and at the end it writes the
// model to the file DRIVER_DUMP.N (25 rows of text, then 25 rows of colours:
// 0 black on white, 1 black on green, 2 white on black) and waits for a key,
// so the test can compare the terminal with it. DRIVER_SEED and DRIVER_STEPS
// choose the changes.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>

#include "terminal/screen_model.h"
#include "terminal/terminal.h"

namespace {

using namespace lampcom;

constexpr ColourPair kColours[] = {kBlackOnWhite, kBlackOnGreen, kWhiteOnBlack};

int env_number(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

int colour_code(ColourPair c) {
  for (int i = 0; i < 3; ++i)
    if (kColours[i] == c) return i;
  return 9;
}

// Every so many changes the model goes to DRIVER_DUMP.N and the driver waits
// for a key, so that the test compares often enough to see a fault before
// later changes draw over it.
constexpr int kStepsPerCheck = 50;

void write_dump(const ScreenModel& model, int number) {
  const char* prefix = std::getenv("DRIVER_DUMP");
  if (prefix == nullptr) return;
  const std::string name = std::string(prefix) + "." + std::to_string(number);
  {
    std::ofstream out(name + ".part");
    for (int r = 1; r <= ScreenModel::kRows; ++r) out << model.text(r) << '\n';
    for (int r = 1; r <= ScreenModel::kRows; ++r) {
      for (int c = 1; c <= ScreenModel::kCols; ++c) out << colour_code(model.at(r, c).colour);
      out << '\n';
    }
  }
  std::rename((name + ".part").c_str(), name.c_str());
}

}  // namespace

int main() {
  std::mt19937 rng(static_cast<unsigned>(env_number("DRIVER_SEED", 1)));
  const int steps = env_number("DRIVER_STEPS", 200);
  auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(rng); };
  auto text = [&](int length) {
    std::string t;
    for (int i = 0; i < length; ++i) t += static_cast<char>(pick(0x21, 0x7E));
    return t;
  };
  ScreenModel model;
  try {
    Terminal terminal(model);
    model.colour(kBlackOnWhite);
    model.cls();
    model.colour(kBlackOnGreen);
    model.print_at(1, 1, std::string(29, ' ') + "THIS IS THE MAIN MENU" + std::string(30, ' '));
    model.colour(kBlackOnWhite);
    for (int r = 3; r <= 18; r += 3) model.print_at(r, 3, text(60));
    terminal.present();
    // Where ncurses left the cursor after its last update of two rows (just
    // after the last cell it drew), or 0 when unknown: a change there makes
    // ncurses start writing without moving the cursor, which shows whether
    // the cursor came back after the updates written in place.
    int checkpoints = 0;
    int cursor_row = 0;
    int cursor_col = 0;
    for (int i = 0; i < steps; ++i) {
      const int kind = pick(0, 21);
      if (kind < 12) {
        // A few characters of one colour in one row: a tick, a letter.
        const int length = pick(1, 3);
        model.colour(kColours[pick(0, 2)]);
        model.print_at(pick(1, 24), pick(1, 78 - length), text(length));
      } else if (kind < 17) {
        // Changes in two rows, the lower one last.
        const int upper = pick(1, 23);
        const int lower = pick(upper + 1, 24);
        const int length = pick(1, 8);
        const int col = pick(1, 70);
        model.colour(kColours[pick(0, 2)]);
        model.print_at(upper, pick(1, 70), text(pick(1, 8)));
        model.colour(kColours[pick(0, 2)]);
        model.print_at(lower, col, text(length));
        cursor_row = lower;
        cursor_col = col + length;
      } else if (kind < 19) {
        // Where ncurses left the cursor, and row 25 (so that ncurses writes).
        if (cursor_row != 0) {
          model.colour(kColours[pick(0, 2)]);
          model.print_at(cursor_row, cursor_col, text(1));
          model.print_at(25, pick(1, 70), text(pick(1, 5)));
          cursor_row = 0;
        }
      } else if (kind < 21) {
        // The last column, or row 25.
        model.colour(kColours[pick(0, 2)]);
        if (pick(0, 1) == 0) {
          model.print_at(pick(1, 23), 79, text(2));
        } else {
          model.print_at(25, pick(1, 70), text(pick(1, 5)));
        }
        cursor_row = 0;
      } else {
        model.colour(kColours[pick(0, 2)]);
        model.cls();
        model.print_at(pick(1, 24), pick(1, 60), text(10));
        cursor_row = 0;
      }
      terminal.present();
      if ((i + 1) % kStepsPerCheck == 0) {
        write_dump(model, checkpoints++);
        terminal.read_key(std::nullopt);
      }
    }
    write_dump(model, checkpoints);
    terminal.read_key(std::nullopt);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "terminal_driver: %s\n", e.what());
    return 1;
  }
  return 0;
}
