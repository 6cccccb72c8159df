#pragma once
// Why what stands at a path is not a file the program may read or replace.

#include <sys/types.h>

#include <optional>
#include <string>

namespace lampcom {

// Nothing for a regular file; else "is a directory", "is a device, not a
// file", "is a FIFO (a named pipe), not a file", "is a socket, not a file".
std::optional<std::string> not_a_file_reason(mode_t mode);
// The same for what a path names (links followed); nothing when nothing is
// there.
std::optional<std::string> not_a_file_reason(const std::string& path);

}  // namespace lampcom
