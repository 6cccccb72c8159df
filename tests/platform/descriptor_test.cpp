// The one descriptor owner and the one write-all loop: a descriptor is closed
// once, by its last owner; a write is whole, or says why it is not.
#include "platform/descriptor.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

namespace lampcom {
namespace {

bool is_open(int fd) {
  return ::fcntl(fd, F_GETFD) != -1;
}

TEST(Descriptor, IsClosedOnceByItsLastOwner) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const int read_fd = fds[0];
  {
    Descriptor first(fds[0]);
    Descriptor second(std::move(first));
    EXPECT_FALSE(first.valid());
    EXPECT_EQ(second.get(), read_fd);
    Descriptor third;
    third = std::move(second);
    EXPECT_TRUE(is_open(read_fd));
  }
  EXPECT_FALSE(is_open(read_fd));
  Descriptor kept(fds[1]);
  const int released = kept.release();
  EXPECT_TRUE(is_open(released));
  ::close(released);
}

TEST(WriteAll, WritesEveryByteOrGivesTheReason) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const Descriptor read_end(fds[0]);
  Descriptor write_end(fds[1]);
  const std::string text(30000, 'x');  // more than one write may take
  EXPECT_EQ(write_all(write_end.get(), text), 0);
  write_end.reset();
  std::string got(text.size() + 1, '\0');
  std::size_t have = 0;
  for (ssize_t n; (n = ::read(read_end.get(), got.data() + have, got.size() - have)) > 0;)
    have += static_cast<std::size_t>(n);
  EXPECT_EQ(have, text.size());

  EXPECT_EQ(write_all(-1, text), EBADF);
  const Descriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  if (full.valid()) {
    EXPECT_EQ(write_all(full.get(), text), ENOSPC);
  }
}

}  // namespace
}  // namespace lampcom
