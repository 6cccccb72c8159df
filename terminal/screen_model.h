#pragma once
// The PC's 80 x 25 colour text screen as data: every cell holds a code page 437
// byte and a colour pair. All drawing goes here; a terminal backend pushes the
// model to the real terminal and tests read it directly.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lampcom {

// PC text colours used by the program.
enum PcColour : std::uint8_t { kBlack = 0, kGreen = 2, kWhite = 7 };

struct ColourPair {
  std::uint8_t fg = kWhite;
  std::uint8_t bg = kBlack;
  friend bool operator==(ColourPair, ColourPair) = default;
};

inline constexpr ColourPair kBlackOnWhite{kBlack, kWhite};
inline constexpr ColourPair kBlackOnGreen{kBlack, kGreen};
inline constexpr ColourPair kWhiteOnBlack{kWhite, kBlack};

struct Cell {
  std::uint8_t ch = ' ';
  ColourPair colour{};
  friend bool operator==(const Cell&, const Cell&) = default;
};

class ScreenModel {
 public:
  static constexpr int kRows = 25;
  static constexpr int kCols = 80;
  // Rows 1 to 24 scroll as a text window; row 25 is only reached by locate.
  static constexpr int kScrollRows = 24;

  ScreenModel();

  // Fills every cell with blanks in the current colours; the cursor goes home.
  void cls();
  // Rows and columns count from 1; out-of-range values are clamped.
  void locate(int row, int col);
  void colour(ColourPair c) { colour_ = c; }
  ColourPair colour() const { return colour_; }

  // Writes one item at the cursor. An item that does not fit into the rest of
  // the row but would fit on an empty row starts on the next row; a character
  // written in column 80 moves the cursor to the start of the next row.
  void print(std::string_view text);
  // The same, followed by a line end.
  void print_line(std::string_view text);
  void new_line();

  // Writes text at a position; a convenience for print after locate.
  void print_at(int row, int col, std::string_view text);

  const Cell& at(int row, int col) const;
  int row() const { return row_; }
  int col() const { return col_; }
  // Counts every change; a backend redraws only when it moved.
  std::uint64_t generation() const { return generation_; }

  // The characters of a row (code page 437 bytes), columns from..to inclusive.
  std::string text(int row, int col = 1, int len = kCols) const;
  // Whether a text stands at row, column.
  bool has_text(int row, int col, std::string_view text) const;
  // Searches the whole screen; returns true if the text is anywhere.
  bool contains(std::string_view text) const;

 private:
  void put_char(std::uint8_t ch);
  void scroll_up();

  std::array<Cell, kRows * kCols> cells_{};
  int row_ = 1;
  int col_ = 1;
  bool wrap_pending_ = false;
  ColourPair colour_ = kWhiteOnBlack;
  std::uint64_t generation_ = 0;
};

}  // namespace lampcom
