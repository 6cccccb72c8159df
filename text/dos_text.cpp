/*
 * Splits bytes into lines in one pass, with a flag that tells an unended last line from none.
 */
#include "text/dos_text.h"

namespace lampcom {

std::vector<std::string> dos_text_lines(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> lines;
  std::string line;
  bool open = false;
  for (const std::uint8_t b : bytes) {
    if (b == kDosEndOfFile) break;
    if (b == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      open = false;
      continue;
    }
    // Set before the CR test, so a lone CR at the end yields an empty line.
    open = true;
    if (b != '\r') line += static_cast<char>(b);
  }
  if (open) lines.push_back(std::move(line));
  return lines;
}

}  // namespace lampcom
