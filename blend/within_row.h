#pragma once
#include <string>

#include "platform/screen_model.h"

namespace lampcom {

// A text with a typed name in it, cut so that it stays on its row from `col`
// and the screen never scrolls however long the name is.
inline std::string within_row(const std::string& text, int col) {
  const std::size_t room = static_cast<std::size_t>(ScreenModel::kCols - col);
  return text.size() > room ? text.substr(0, room) : text;
}

}  // namespace lampcom
