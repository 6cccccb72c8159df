#include "terminal/screen_model.h"

#include <algorithm>

namespace lampcom {

ScreenModel::ScreenModel() {
  cls();
}

void ScreenModel::cls() {
  for (auto& c : cells_) c = Cell{' ', colour_};
  row_ = 1;
  col_ = 1;
  wrap_pending_ = false;
  ++generation_;
}

void ScreenModel::locate(int row, int col) {
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
  wrap_pending_ = false;
}

void ScreenModel::scroll_up() {
  for (int r = 1; r < kScrollRows; ++r)
    for (int c = 1; c <= kCols; ++c)
      cells_[(r - 1) * kCols + (c - 1)] = cells_[r * kCols + (c - 1)];
  for (int c = 1; c <= kCols; ++c) cells_[(kScrollRows - 1) * kCols + (c - 1)] = Cell{' ', colour_};
  ++generation_;
}

void ScreenModel::new_line() {
  if (wrap_pending_) {
    // The row already ended at column 80: finish that wrap first, so a line
    // end right after it gives an empty row, as on the PC.
    wrap_pending_ = false;
    scroll_up();
  }
  col_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
  } else if (row_ == kScrollRows) {
    scroll_up();
  }
  ++generation_;
}

void ScreenModel::put_char(std::uint8_t ch) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    scroll_up();
    row_ = kScrollRows;
    col_ = 1;
  }
  cells_[(row_ - 1) * kCols + (col_ - 1)] = Cell{ch, colour_};
  if (col_ < kCols) {
    ++col_;
    return;
  }
  col_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
  } else if (row_ == kScrollRows) {
    // At the foot of the text window the scroll waits until more is written,
    // so a row-24 text that ends in column 80 does not scroll the screen.
    col_ = kCols;
    wrap_pending_ = true;
  }
  // Row 25 stays where it is: the cursor returns to its column 1.
}

void ScreenModel::print(std::string_view text) {
  const int remaining = kCols - col_ + 1;
  if (!wrap_pending_ && col_ > 1 && static_cast<int>(text.size()) > remaining &&
      static_cast<int>(text.size()) <= kCols) {
    new_line();
  }
  for (char ch : text) put_char(static_cast<std::uint8_t>(ch));
  ++generation_;
}

void ScreenModel::print_line(std::string_view text) {
  print(text);
  new_line();
}

void ScreenModel::print_at(int row, int col, std::string_view text) {
  locate(row, col);
  print(text);
}

const Cell& ScreenModel::at(int row, int col) const {
  row = std::clamp(row, 1, kRows);
  col = std::clamp(col, 1, kCols);
  return cells_[(row - 1) * kCols + (col - 1)];
}

std::string ScreenModel::text(int row, int col, int len) const {
  std::string out;
  for (int c = col; c < col + len && c <= kCols; ++c)
    out.push_back(static_cast<char>(at(row, c).ch));
  return out;
}

bool ScreenModel::has_text(int row, int col, std::string_view t) const {
  return text(row, col, static_cast<int>(t.size())) == t;
}

bool ScreenModel::contains(std::string_view t) const {
  for (int r = 1; r <= kRows; ++r)
    if (text(r).find(t) != std::string::npos) return true;
  return false;
}

}  // namespace lampcom
