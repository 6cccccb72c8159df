#pragma once
// What can stand at a name that is not a regular file, made in a test's own
// folder: the targets every save and every read must refuse with the reason
// shown here.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

namespace lampcom::testing {

struct NotAFileTarget {
  const char* name;
  // Makes it at the path; false when this user cannot (a device needs root).
  bool (*make)(const std::string& path);
  std::filesystem::file_type type;
  const char* reason;
};

inline bool make_socket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof addr.sun_path) {
    if (fd >= 0) ::close(fd);
    return false;
  }
  path.copy(addr.sun_path, path.size());
  const bool made = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  ::close(fd);
  return made;
}

inline const std::array<NotAFileTarget, 4> kNotAFileTargets = {{
    {"Directory", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; },
     std::filesystem::file_type::directory, "is a directory"},
    {"Fifo", [](const std::string& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
     std::filesystem::file_type::fifo, "is a FIFO (a named pipe), not a file"},
    {"Socket", make_socket, std::filesystem::file_type::socket, "is a socket, not a file"},
    // /dev/full's own numbers, made in the test's folder (root only): the
    // real /dev/full is never put at risk.
    {"CharacterDevice",
     [](const std::string& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0; },
     std::filesystem::file_type::character, "is a device, not a file"},
}};

}  // namespace lampcom::testing
