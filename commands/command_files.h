#pragma once
// Files named on the command line of the commands beside the menus: read
// whole, written whole (a new file renamed into place), and refused with a
// one-line reason.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom {

// The bytes of a regular file of at most `max_bytes`; otherwise nothing and
// `reason` says why ("No such file or directory", "is a directory", ...).
std::optional<std::vector<std::uint8_t>> read_named_file(const std::string& name,
                                                         std::size_t max_bytes,
                                                         std::string& reason);
// Standard input (a file named "-"), at most `max_bytes`; otherwise nothing
// and `reason` says why.
std::optional<std::vector<std::uint8_t>> read_standard_input(std::size_t max_bytes,
                                                             std::string& reason);
// The bytes of a plan file of the length its name's kind needs.
std::optional<std::vector<std::uint8_t>> read_plan_file(const std::string& name,
                                                        std::string& reason);
// Writes the file whole or not at all; false with the reason otherwise.
bool write_named_file(const std::string& name, std::span<const std::uint8_t> bytes,
                      std::string& reason);
// Holiday lines: yyyy-mm-dd, optionally a name; blank lines and lines
// starting with # are skipped. False with "line N: ..." in the reason.
bool read_holiday_file(const std::string& name, std::vector<std::string>& holidays,
                       std::string& reason);

}  // namespace lampcom
