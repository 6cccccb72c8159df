#pragma once
// The words of a PDF page with their boxes, and the lines they stand on, as
// the PDF reader groups them (sources/source_pdf.cpp): shared with the
// finder of blocks set side by side (sources/pdf_blocks.cpp).
#include <algorithm>
#include <string>
#include <vector>

namespace lampcom::pdf {

// A gap wider than this many times the words' height parts two cells:
// a blank between words is a third to a half of it, the space between two
// columns of a table at least a whole one.
constexpr double kCellGap = 1.0;

struct Word {
  std::string text;
  double left = 0, right = 0, top = 0, bottom = 0;
  double size = 0;  // the font's size, or the box's height
  double middle() const { return (top + bottom) / 2; }
  double height() const { return std::max(bottom - top, 0.1); }
};

// Words at one height on the page, left to right.
struct Line {
  std::vector<Word> words;
  double middle = 0;
  double height = 0;
};

// Whether the blank between two words of a line parts two cells.
inline bool parts_cells(const Word& before, const Word& after) {
  return after.left - before.right > kCellGap * std::min(after.height(), before.height());
}

}  // namespace lampcom::pdf
