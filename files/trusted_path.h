#pragma once
// Whether a program found on disc may be run: as sudo and git judge a path,
// no one but root and the user running it may have been able to put it or
// anything on the way to it there.

#include <optional>
#include <string>

namespace lampcom {

// Nothing when `path` and every folder above it are owned by root or by this
// process's user and writable by no one else (a folder with the sticky bit,
// as /tmp, lets no one else replace what is in it); else why not, naming
// the first path that fails ("/x/libexec: writable by others").
std::optional<std::string> untrusted_reason(const std::string& path);

}  // namespace lampcom
