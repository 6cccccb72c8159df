/*
 * Copies a file's present bytes to a numbered name before the caller overwrites it, and words the
 * message that reports this. The replacing itself is left to the caller.
 */
#include "data/numbered_backup.h"

#include <algorithm>
#include <vector>

#include "platform/errors.h"

namespace lampcom {
namespace {

// Far beyond any file the program writes (583 bytes at most); a file of the
// name that is longer is kept whole all the same, or not replaced.
constexpr std::size_t kMostBackupBytes = 16u << 20;

}  // namespace

std::optional<std::string> keep_numbered_backup(Disc& disc, const std::string& name,
                                                std::span<const std::uint8_t> replacing) {
  if (!disc.exists(name)) return std::nullopt;
  const auto old = disc.read_file(name, kMostBackupBytes + 1);
  // Asking for one byte past the limit lets the size test tell a file exactly at the limit from a
  // longer one.
  if (!old || old->size() > kMostBackupBytes)
    throw DiscError(name + " is there and cannot be kept before it is replaced");
  if (std::equal(old->begin(), old->end(), replacing.begin(), replacing.end())) return std::nullopt;
  const std::string stem = name + ".~";
  unsigned long highest = 0;
  for (const auto& other : disc.list_names()) {
    if (other.size() <= stem.size() + 1 || other.compare(0, stem.size(), stem) != 0 ||
        other.back() != '~')
      continue;
    const std::string digits = other.substr(stem.size(), other.size() - stem.size() - 1);
    // Nine digits at most keep the number and its successor within a 32-bit unsigned long.
    if (digits.empty() || digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    // Gaps are not refilled: with ~1~ and ~7~ present the next backup is ~8~.
    highest = std::max(highest, std::stoul(digits));
  }
  const std::string backup = stem + std::to_string(highest + 1) + "~";
  disc.write_file(backup, *old);
  return backup;
}

std::string backup_note(const std::string& name, const std::string& backup) {
  return name + " replaced; the old one kept as " + backup;
}

}  // namespace lampcom
