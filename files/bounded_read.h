#pragma once
// The one way a file named from outside is read: a regular file only, never
// more than a limit, and without an open that can wait (a FIFO opened for
// reading waits for a writer for ever; a serial line for its carrier).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lampcom {

enum class Beyond {
  kRefused,     // a file longer than the limit is refused
  kLeftUnread,  // the first `limit` bytes are read and the rest left alone
};

// The bytes of the regular file at `path`, at most `limit` of them. Throws
// DiscError with the reason alone ("No such file or directory", "is a
// directory", "is a FIFO (a named pipe), not a file", "more than 1048576
// bytes"); the caller names the file.
std::vector<std::uint8_t> read_bounded(const std::string& path, std::size_t limit,
                                       Beyond beyond = Beyond::kRefused);

}  // namespace lampcom
