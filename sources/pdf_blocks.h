#pragma once
// A PDF page's lines in reading order. Leaflets set two or three blocks side
// by side (two school years as two tables, a term table beside a box of
// INSET days, the three terms in three columns); read across the page, a
// row of one block would run into a row of the next. Where a vertical
// gutter of blank space parts such blocks, each block is read whole, top to
// bottom, then the next to its right; a table whose columns are merely far
// apart stays one.
#include <vector>

#include "sources/pdf_words.h"

namespace lampcom::pdf {

struct LineRun {
  std::vector<Line> lines;  // top to bottom; in a block, the block's words only
  int block = 0;            // the block's place from the left (from 1); 0: across the page
  int blocks = 0;           // how many blocks stand side by side with it
};

// The lines of a page (top to bottom, each left to right) as runs in
// reading order: lines across the page as they stand, blocks one by one.
std::vector<LineRun> reading_runs(std::vector<Line> lines);

}  // namespace lampcom::pdf
