/*
 * Reads and writes the files that commands are given by name, turning failures into a one-line
 * reason for the caller to print. Plan files and holiday lists both go through read_named_file,
 * which refuses odd names and sets the size limit, and then have their content checked.
 */
#include "commands/command_files.h"

#include <filesystem>
#include <iostream>

#include "files/atomic_save.h"
#include "files/bounded_read.h"
#include "plan/plan_checks.h"
#include "plan/plan_file.h"
#include "platform/errors.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

// A holiday list is a few lines a year; anything much larger is not one.
constexpr std::size_t kMaxHolidayFileBytes = 1 << 20;

}  // namespace

// The name is tested before the disc is touched. A DiscError becomes the reason; other exceptions
// pass through to the caller.
std::optional<std::vector<std::uint8_t>> read_named_file(const std::string& name,
                                                         std::size_t max_bytes,
                                                         std::string& reason) {
  if (has_control_characters(name)) {
    reason = "the name holds control characters";
    return std::nullopt;
  }
  try {
    return read_bounded(name, max_bytes);
  } catch (const DiscError& e) {
    reason = e.what();
    return std::nullopt;
  }
}

std::optional<std::vector<std::uint8_t>> read_standard_input(std::size_t max_bytes,
                                                             std::string& reason) {
  std::vector<std::uint8_t> bytes;
  char buf[4096];
  // The last read usually fails for want of a full buffer but still delivers bytes, hence the test
  // of gcount. With 5000 bytes the loop takes 4096, then 904, and stops at a count of 0.
  while (std::cin.read(buf, sizeof buf) || std::cin.gcount() > 0) {
    bytes.insert(bytes.end(), buf, buf + std::cin.gcount());
    // Tested after each block, so an endless input is given up at most one buffer past the limit.
    // Exactly `max_bytes` is accepted.
    if (bytes.size() > max_bytes) {
      reason = "standard input holds more than " + std::to_string(max_bytes) + " bytes";
      return std::nullopt;
    }
  }
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_plan_file(const std::string& name,
                                                        std::string& reason) {
  const PlanKind kind = plan_kind(name);
  const std::size_t size = plan_file_size(kind);
  std::error_code ec;
  // Compares the size first so that the reason can name both lengths. A missing file, a directory
  // or a failed size query falls through to read_named_file, which finds its own reason.
  if (!has_control_characters(name) && std::filesystem::is_regular_file(name, ec)) {
    const auto on_disc = std::filesystem::file_size(name, ec);
    if (!ec && on_disc != size) {
      reason = std::to_string(on_disc) + " bytes, but " + std::string(plan_kind_name(kind)) +
               " has " + std::to_string(size);
      return std::nullopt;
    }
  }
  auto bytes = read_named_file(name, size, reason);
  if (!bytes) return std::nullopt;
  // Judges the bytes actually read, since the size above was taken earlier and by name.
  if (const auto problem = plan_bytes_problem(name, *bytes)) {
    reason = *problem;
    return std::nullopt;
  }
  return bytes;
}

bool write_named_file(const std::string& name, std::span<const std::uint8_t> bytes,
                      std::string& reason) {
  if (has_control_characters(name)) {
    reason = "the name holds control characters";
    return false;
  }
  try {
    atomic_save(name, bytes);
    return true;
  } catch (const DiscError& e) {
    reason = e.what();
    return false;
  }
}

// Entries are appended as they are reached, so those ahead of a bad line are already in `holidays`
// when this returns false.
bool read_holiday_file(const std::string& name, std::vector<std::string>& holidays,
                       std::string& reason) {
  const auto bytes = read_named_file(name, kMaxHolidayFileBytes, reason);
  if (!bytes) return false;
  std::string text(bytes->begin(), bytes->end());
  std::size_t line_number = 0, from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    // A last line without a newline is still read; `from` then passes the end and the loop stops.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    // Counted before blank lines and comments are skipped, so the number matches the one an editor
    // shows.
    ++line_number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);
    // Tabs become spaces ahead of the test for control characters. "2026-12-25<tab>Closed" with a
    // carriage return at its end is stored as "2026-12-25 Closed".
    for (char& c : line)
      if (c == '\t') c = ' ';
    if (!is_holiday_entry(line) || has_control_characters(line)) {
      reason = "line " + std::to_string(line_number) + ": not a date yyyy-mm-dd";
      return false;
    }
    holidays.push_back(line);
  }
  return true;
}

}  // namespace lampcom
