/*
 * Renders a screen model as text, characters first and then colours, and checks that text against
 * a stored expectation. The comparison works on the rendered dump alone, so a change to the dump's
 * format makes stored expectations out of date.
 */
#include "tests/fakes/screen_dump.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "text/cp437.h"

#ifndef LAMPCOM_SOURCE_DIR
#error "LAMPCOM_SOURCE_DIR must name the source tree"
#endif

namespace lampcom::testing {
namespace {

char colour_letter(ColourPair c) {
  if (c == kBlackOnWhite) return '.';
  if (c == kBlackOnGreen) return 'g';
  if (c == kWhiteOnBlack) return 'k';
  return '?';
}

std::string path_of(const std::string& name) {
  return std::string(LAMPCOM_SOURCE_DIR) + "/tests/screens/" + name + ".txt";
}

}  // namespace

std::string dump_screen(const ScreenModel& screen) {
  std::string out;
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    // The bars keep blanks at the end of a row visible.
    out += '|';
    out += cp437_to_utf8(screen.text(r));
    out += "|\n";
  }
  out += "-- colours --\n";
  for (int r = 1; r <= ScreenModel::kRows; ++r) {
    for (int c = 1; c <= ScreenModel::kCols; ++c) out += colour_letter(screen.at(r, c).colour);
    out += '\n';
  }
  return out;
}

std::string compare_screen(const ScreenModel& screen, const std::string& name) {
  const std::string actual = dump_screen(screen);
  const char* update = std::getenv("LAMPCOM_UPDATE_SCREENS");
  // Only the first character counts; in this mode nothing is compared and the empty result lets
  // the test pass.
  if (update && *update == '1') {
    std::ofstream(path_of(name), std::ios::binary | std::ios::trunc) << actual;
    return {};
  }
  std::ifstream in(path_of(name), std::ios::binary);
  if (!in) return "no expectation " + path_of(name) + " (run make screens)";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string expected = ss.str();
  if (expected == actual) return {};
  std::istringstream e(expected), a(actual);
  std::string el, al;
  for (int line = 1;; ++line) {
    const bool more_e = static_cast<bool>(std::getline(e, el));
    const bool more_a = static_cast<bool>(std::getline(a, al));
    if (!more_e && !more_a) break;
    if (el != al)
      return name + " line " + std::to_string(line) + "\n expected: " + el + "\n actual:   " + al;
  }
  // Reached when the texts differ but no line does, as when the stored file lacks its final
  // newline.
  return name + " differs";
}

}  // namespace lampcom::testing
