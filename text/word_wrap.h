#pragma once
// A text broken into rows of at most `width` characters at its blanks, for
// messages that must be read whole on a row or a window of any width.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom {

// Each row holds as many whole words as fit, single blanks between them; a
// word longer than a row (a long path) is broken where the row ends. Runs of
// blanks at a break are dropped.
std::vector<std::string> word_wrap(std::string_view text, std::size_t width);

}  // namespace lampcom
