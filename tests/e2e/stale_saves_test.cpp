// The real program at its start removes the temporary files that killed
// saves left in the working directory, and nothing else.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

// Sets both the access and the modification time back, so with 3600 the file looks an hour old; a
// symbolic link is changed itself, not its target.
void age(const std::filesystem::path& p, int seconds) {
  const std::time_t then = std::time(nullptr) - seconds;
  const timespec times[2] = {{then, 0}, {then, 0}};
  ::utimensat(AT_FDCWD, p.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

TEST(EndToEnd, AtStartTheSaveFilesOfKilledSavesAreRemoved) {
  TempDir dir;
  dir.write(".lampcom-save-Ab12Cd", std::string("half a save"));
  age(dir.file(".lampcom-save-Ab12Cd"), 3600);
  // Not aged: it shares the prefix of the file that must go, so only its fresh time can keep it.
  dir.write(".lampcom-save-Young1", std::string("a save under way"));
  // As old as the file that must go, so only its different prefix can keep it.
  dir.write(".other-save-Ab12Cd", std::string("another program's"));
  age(dir.file(".other-save-Ab12Cd"), 3600);
  dir.write("SCHOOL.926", std::string("data"));
  age(dir.file("SCHOOL.926"), 3600);
  PtyTerminal term;
  term.start(lampcom_binary(), dir.path().string());
  ASSERT_TRUE(term.wait_for("within LAMPCOM")) << term.screen_text();
  // The space leaves the welcome screen, q quits at the main menu.
  term.send(" q");
  EXPECT_EQ(term.wait_exit(), 0);
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{".lampcom-save-Young1", ".other-save-Ab12Cd", "SCHOOL.926"}));
}

}  // namespace
}  // namespace lampcom::testing
