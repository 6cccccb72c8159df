#include "commands/command_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "plan/plan_checks.h"
#include "plan/plan_file.h"

namespace lampcom {
namespace {

// A holiday list is a few lines a year; anything much larger is not one.
constexpr std::size_t kMaxHolidayFileBytes = 1 << 20;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

std::optional<std::vector<std::uint8_t>> read_named_file(const std::string& name,
                                                         std::size_t max_bytes,
                                                         std::string& reason) {
  if (name.empty()) {
    reason = "an empty name";
    return std::nullopt;
  }
  if (has_control_characters(name)) {
    reason = "the name holds control characters";
    return std::nullopt;
  }
  std::error_code ec;
  const auto status = std::filesystem::status(name, ec);
  if (ec) {
    reason = ec.message();
    return std::nullopt;
  }
  if (std::filesystem::is_directory(status)) {
    reason = "is a directory";
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    reason = "not a regular file";
    return std::nullopt;
  }
  const File f(std::fopen(name.c_str(), "rb"));
  if (!f) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(max_bytes + 1);
  const std::size_t n = std::fread(bytes.data(), 1, bytes.size(), f.get());
  if (std::ferror(f.get())) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  if (n > max_bytes) {
    reason = "more than " + std::to_string(max_bytes) + " bytes";
    return std::nullopt;
  }
  bytes.resize(n);
  return bytes;
}

std::optional<std::vector<std::uint8_t>> read_plan_file(const std::string& name,
                                                        std::string& reason) {
  const PlanKind kind = plan_kind(name);
  const std::size_t size = plan_file_size(kind);
  std::error_code ec;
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
  if (const auto problem = plan_bytes_problem(name, *bytes)) {
    reason = *problem;
    return std::nullopt;
  }
  return bytes;
}

bool write_named_file(const std::string& name, std::span<const std::uint8_t> bytes,
                      std::string& reason) {
  if (name.empty() || has_control_characters(name)) {
    reason = name.empty() ? "an empty name" : "the name holds control characters";
    return false;
  }
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) {
    reason = "is a directory";
    return false;
  }
  // A new file beside the old one, renamed into place when it is complete.
  std::string temp = name + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    reason = std::strerror(errno);
    return false;
  }
  // mkstemp makes the file for its owner only; a written file gets the usual
  // permissions of the user's umask.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  const File f(::fdopen(fd, "wb"));
  if (!f) {
    reason = std::strerror(errno);
    std::remove(temp.c_str());
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size() &&
                       std::fflush(f.get()) == 0;
  const int write_error = errno;
  if (!written || std::rename(temp.c_str(), name.c_str()) != 0) {
    reason = std::strerror(written ? errno : write_error);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

bool read_holiday_file(const std::string& name, std::vector<std::string>& holidays,
                       std::string& reason) {
  const auto bytes = read_named_file(name, kMaxHolidayFileBytes, reason);
  if (!bytes) return false;
  std::string text(bytes->begin(), bytes->end());
  std::size_t line_number = 0, from = 0;
  while (from < text.size()) {
    std::size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(from, end - from);
    from = end + 1;
    ++line_number;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);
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
