// Standard output as the commands write it: everything arrives, in order,
// however much is written; a descriptor that cannot take it (a full disc)
// gives the reason the first failed write had.
#include "files/output_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/descriptor.h"

namespace lampcom {
namespace {

TEST(OutputStream, EveryByteArrivesInOrderBeyondTheBuffer) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  const Descriptor read_end(fds[0]);
  Descriptor write_end(fds[1]);
  // Less than a pipe holds, more than the stream buffers.
  std::string text;
  for (int i = 0; text.size() < 20000; ++i) text += std::to_string(i) + "\n";
  {
    DescriptorBuffer buffer(write_end.get());
    std::ostream out(&buffer);
    out << text;
    EXPECT_EQ(output_failure(out), "");
  }
  write_end.reset();
  std::string got(text.size() + 1, '\0');
  std::size_t have = 0;
  for (ssize_t n; (n = ::read(read_end.get(), got.data() + have, got.size() - have)) > 0;)
    have += static_cast<std::size_t>(n);
  got.resize(have);
  EXPECT_EQ(got, text);
}

TEST(OutputStream, AFullDiscIsTheReasonEvenWhenItFailedBeforeTheEnd) {
  const Descriptor full(::open("/dev/full", O_WRONLY | O_CLOEXEC));
  if (!full.valid()) GTEST_SKIP() << "no /dev/full here";
  for (const std::size_t size : {std::size_t{10}, std::size_t{100000}}) {
    DescriptorBuffer buffer(full.get());
    std::ostream out(&buffer);
    out << std::string(size, 'x');
    EXPECT_EQ(output_failure(out), "No space left on device") << size;
    EXPECT_EQ(buffer.error(), ENOSPC);
  }
}

}  // namespace
}  // namespace lampcom
