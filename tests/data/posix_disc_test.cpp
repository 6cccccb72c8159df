// The host disc: whole-file replacement, DOS names on a case-sensitive file
// system, and names it cannot hold.
#include "files/posix_disc.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <filesystem>

#include "platform/errors.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::TempDir;
using Bytes = std::vector<std::uint8_t>;

TEST(PosixDisc, AFailedWriteLeavesTheOldFileAndNoTemporaryOne) {
  TempDir dir;
  PosixDisc disc(dir.path().string());
  const Bytes old_bytes(583, 0x11);
  disc.write_file("A.189", old_bytes);
  // Stops the write before the first byte, after it, part way through and one byte short of the
  // 583. Each is tried on a name that exists and on a new one, and neither may leave a partial
  // file.
  for (std::size_t after : {0u, 1u, 300u, 582u}) {
    disc.fail_writes_after(after);
    EXPECT_THROW(disc.write_file("A.189", Bytes(583, 0x22)), DiscError) << after;
    EXPECT_THROW(disc.write_file("NEW.189", Bytes(583, 0x22)), DiscError) << after;
    EXPECT_EQ(dir.read("A.189"), old_bytes) << after;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"A.189"}) << after;
  }
  // The limit equals the file's length, so the write just fits and replaces the old bytes.
  disc.fail_writes_after(583);  // room for every byte
  disc.write_file("A.189", Bytes(583, 0x33));
  EXPECT_EQ(dir.read("A.189"), Bytes(583, 0x33));
}

TEST(PosixDisc, AReplacedFileKeepsItsNameCaseAndPermissions) {
  TempDir dir;
  PosixDisc disc(dir.path().string());
  dir.write("abc.189", std::string("old"));
  std::filesystem::permissions(dir.file("abc.189"), std::filesystem::perms(0640));
  disc.write_file("ABC.189", Bytes{1, 2, 3});
  // Writing ABC.189 must replace the file already there as abc.189. On a case-sensitive file
  // system a second file could otherwise appear beside it.
  EXPECT_EQ(dir.names(), std::vector<std::string>{"abc.189"});
  EXPECT_EQ(dir.read("abc.189"), (Bytes{1, 2, 3}));
  EXPECT_EQ(std::filesystem::status(dir.file("abc.189")).permissions(),
            std::filesystem::perms(0640));

  // The mask belongs to the whole process, so it is set to a known value and put back straight
  // after the write. A new file then gets 0666 less 022, which is 0644.
  const mode_t mask = ::umask(022);
  disc.write_file("NEW.SCH", Bytes{4});
  ::umask(mask);
  EXPECT_EQ(std::filesystem::status(dir.file("NEW.SCH")).permissions(),
            std::filesystem::perms(0644));
}

TEST(PosixDisc, NamesAreFoundWhateverTheCaseOfTheirLetters) {
  TempDir dir;
  PosixDisc disc(dir.path().string());
  dir.write("Mixed.C95", std::string("xyz"));
  EXPECT_TRUE(disc.exists("MIXED.C95"));
  EXPECT_EQ(disc.read_file("mixed.c95", 10), (Bytes{'x', 'y', 'z'}));
  // The second argument is a limit, not a required length: 2 gives the first two of the three
  // bytes, and 10 above gives all three.
  EXPECT_EQ(disc.read_file("MIXED.C95", 2), (Bytes{'x', 'y'}));
  disc.remove_file("MIXED.C95");
  EXPECT_TRUE(dir.names().empty());
  EXPECT_THROW(disc.remove_file("MIXED.C95"), DiscError);
}

TEST(PosixDisc, WhatIsNotAPlainFileIsNoFile) {
  TempDir dir;
  PosixDisc disc(dir.path().string());
  std::filesystem::create_directory(dir.file("SUB.189"));
  ASSERT_EQ(::mkfifo(dir.file("PIPE.189").c_str(), 0600), 0);
  dir.write(".hidden", std::string("x"));
  dir.write("FILE.189", std::string("x"));
  // The target is relative to the link's own directory, so the link leads to a plain file and is
  // listed like one.
  std::filesystem::create_symlink("FILE.189", dir.file("LINK.189"));

  EXPECT_FALSE(disc.read_file("SUB.189", 10));
  EXPECT_FALSE(disc.read_file("PIPE.189", 10));  // and does not wait for a writer
  EXPECT_THROW(disc.write_file("SUB.189", Bytes{1}), DiscError);
  EXPECT_THROW(disc.remove_file("SUB.189"), DiscError);
  EXPECT_THROW(disc.remove_file("PIPE.189"), DiscError);
  // The order of the listing is not relied on, so it is sorted first. The directory, the pipe and
  // the dot file are left out.
  auto names = disc.list_names();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"FILE.189", "LINK.189"}));
}

TEST(PosixDisc, ANameWithAZeroByteNamesNoFile) {
  TempDir dir;
  PosixDisc disc(dir.path().string());
  dir.write("ABC", std::string("keep"));
  // The length is given because the literal would otherwise end at the zero byte: 3 letters, the
  // zero and 5 more characters make 9. Cut short there, the name would reach the file ABC, which
  // must stay untouched.
  const std::string name("ABC\0K.189", 9);  // an extended key typed into the name
  EXPECT_THROW(disc.write_file(name, Bytes{1}), DiscError);
  EXPECT_FALSE(disc.read_file(name, 10));
  EXPECT_FALSE(disc.exists(name));
  EXPECT_THROW(disc.remove_file(name), DiscError);
  EXPECT_EQ(dir.read("ABC"), (Bytes{'k', 'e', 'e', 'p'}));
  EXPECT_EQ(dir.names(), std::vector<std::string>{"ABC"});
}

TEST(PosixDisc, NamesTheHostRefusesAreDiscErrors) {
  TempDir dir;
  PosixDisc disc(dir.path().string());
  // At 304 characters this is over the 255 that common file systems allow in a name.
  const std::string too_long = std::string(300, 'A') + ".189";
  EXPECT_THROW(disc.write_file(too_long, Bytes{1}), DiscError);
  EXPECT_THROW(disc.write_file("NODIR/A.189", Bytes{1}), DiscError);
  EXPECT_THROW(disc.write_file("", Bytes{1}), DiscError);
  // Reading such a name finds no file, while writing or removing it throws.
  EXPECT_FALSE(disc.read_file(too_long, 10));
  EXPECT_THROW(disc.remove_file(too_long), DiscError);
  EXPECT_TRUE(dir.names().empty());
}

}  // namespace
}  // namespace lampcom
