/*
 * A disc rooted in one temporary directory must refuse to write or remove through a linked folder
 * leading to a second one, yet still write into a real subfolder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "files/posix_disc.h"
#include "platform/errors.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

TEST(PosixDiscLinks, AFolderThatIsALinkOutOfTheWorkingDirectoryIsNotWrittenThrough) {
  testing::TempDir work;
  testing::TempDir outside;
  std::filesystem::create_directory_symlink(outside.path(), work.file("LINKDIR"));
  std::filesystem::create_directory(work.file("SUB"));
  // This file stands there beforehand, so an overwrite or removal that got through the link would
  // show.
  outside.write("A.189", std::string("keep"));
  PosixDisc disc(work.path().string());
  const std::uint8_t bytes[] = {1, 2, 3};
  EXPECT_THROW(disc.write_file("LINKDIR/A.189", bytes), DiscError);
  EXPECT_THROW(disc.remove_file("LINKDIR/A.189"), DiscError);
  EXPECT_EQ(outside.read("A.189"), std::vector<unsigned char>({'k', 'e', 'e', 'p'}));
  // Catches an extra file left beside the old one, which the content check cannot see.
  EXPECT_EQ(outside.names(), std::vector<std::string>{"A.189"});
  // A real folder below the working directory is fine.
  disc.write_file("SUB/B.189", bytes);
  EXPECT_TRUE(std::filesystem::exists(work.file("SUB/B.189")));
}

}  // namespace
}  // namespace lampcom
