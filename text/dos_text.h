#pragma once
// Text files as a DOS program reads and writes them: lines ended by CR LF (a
// bare LF too), and the end-of-file mark 0x1A after the last byte, which
// ends the text wherever it stands.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lampcom {

// DOS's end-of-file mark. After a text it ends the text; after a data file
// (the control data layouts) it is written but never looked for, since the
// data may hold the byte itself.
inline constexpr std::uint8_t kDosEndOfFile = 0x1A;

// The lines up to the end-of-file mark, without their line ends; a last line
// without one counts too. A carriage return is never part of a line: the
// screen and the printer would take it as a command.
std::vector<std::string> dos_text_lines(std::span<const std::uint8_t> bytes);

}  // namespace lampcom
