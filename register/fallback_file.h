#pragma once
// The plain-text file beside the register that holds the records it could
// not take: one JSON object a line, each line appended whole and on the disc
// (fsync) before the operation shows its result.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace lampcom::reg {

// A fallback file far beyond any season's records (each a few kilobytes) is
// not a fallback of this program's: it is left alone and said so.
inline constexpr std::uint64_t kMostFallbackBytes = 64ull << 20;

// LAMPCOM.DB gives LAMPCOM.REG.txt; units.db gives units.REG.txt.
std::string fallback_path_for(const std::string& register_path);

// Appends the line and its line end, or leaves the file as it was and throws
// RegisterError with the system's reason. With `make_directory` the file's
// directory is made first when it is missing.
void append_line(const std::string& path, const std::string& line, bool make_directory = false);
// Hands the file's lines to `take`, a piece at a time, and leaves in the
// file only the lines it gives back, all under the file's lock, so a line
// appended meanwhile by another program waits and is never lost. Nothing
// happens when there is no such file. Only a regular file is opened: a
// link, a FIFO, a device or a file past kMostFallbackBytes is refused as a
// RegisterError and left as it is. A stop signal ends it between pieces as
// StopRequested, the lines not yet taken still in the file.
void take_lines(
    const std::string& path,
    const std::function<std::vector<std::string>(const std::vector<std::string>&)>& take);

// The lines of another register's fallback file, a piece at a time, leaving
// the file as it is (the same refusals as take_lines).
void read_lines(const std::string& path,
                const std::function<void(const std::vector<std::string>&)>& each);

// The folders to `dir`, each made private (0700) whatever the umask.
void make_private_directories(const std::filesystem::path& dir);

}  // namespace lampcom::reg
