#include "text/word_wrap.h"

#include <algorithm>

namespace lampcom {

std::vector<std::string> word_wrap(std::string_view text, std::size_t width) {
  width = std::max<std::size_t>(width, 1);
  std::vector<std::string> rows;
  while (text.size() > width) {
    // The last blank that leaves a row of at most `width`: the one just
    // after a row that is full counts too.
    std::size_t cut = text.rfind(' ', width);
    if (cut == std::string_view::npos || cut == 0) cut = width;
    std::string_view row = text.substr(0, cut);
    while (!row.empty() && row.back() == ' ') row.remove_suffix(1);
    rows.emplace_back(row);
    text.remove_prefix(cut);
    while (text.starts_with(' ')) text.remove_prefix(1);
  }
  if (!text.empty() || rows.empty()) rows.emplace_back(text);
  return rows;
}

}  // namespace lampcom
