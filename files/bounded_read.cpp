#include "files/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_kind.h"
#include "platform/descriptor.h"
#include "platform/errors.h"

namespace lampcom {

std::vector<std::uint8_t> read_bounded(const std::string& path, std::size_t limit, Beyond beyond) {
  if (path.empty()) throw DiscError("an empty name");
  // Looked at before it is opened: opening a device can do something (a
  // tape rewinds, a modem line drops).
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw DiscError(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw DiscError(*not_a_file_reason(st.st_mode));
  // O_NONBLOCK: what is opened may have been swapped for a FIFO since the
  // look, and a FIFO's open waits for a writer. O_NOCTTY: a terminal never
  // becomes the program's own. The open file itself is what fstat judges.
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw DiscError(std::strerror(errno));
  if (::fstat(fd.get(), &st) != 0) throw DiscError(std::strerror(errno));
  if (!S_ISREG(st.st_mode)) throw DiscError(*not_a_file_reason(st.st_mode));
  const std::string too_long = "more than " + std::to_string(limit) + " bytes";
  if (beyond == Beyond::kRefused && static_cast<std::size_t>(st.st_size) > limit)
    throw DiscError(too_long);
  // One byte more than the limit tells a file that grew since fstat.
  const std::size_t wanted = beyond == Beyond::kRefused ? limit + 1 : limit;
  std::vector<std::uint8_t> bytes(wanted);
  std::size_t got = 0;
  while (got < wanted) {
    const ssize_t n = ::read(fd.get(), bytes.data() + got, wanted - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw DiscError(std::strerror(errno));
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  if (got > limit) throw DiscError(too_long);
  bytes.resize(got);
  return bytes;
}

}  // namespace lampcom
