// A save the disc refuses: the disc fault message as it always was, and on
// the row it leaves free the reason, so the operator knows what to fix.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "data/load_save_delete.h"
#include "tests/fakes/case_names.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;
using testing::PrintTo;

// One case: prepare sets up the refusal on a fresh harness, typed is the file name entered, and
// reason is the text expected at column 12, leading blank included.
struct SaveFailure {
  const char* name;
  const char* typed;
  std::function<bool(Harness&)> prepare;  // false: this user cannot make the case
  const char* reason;
};

// Root passes over permission bits, so the two read-only cases cannot be made for effective user
// 0.
bool unprivileged() {
  return ::geteuid() != 0;
}

// "No space left on device" and "Permission denied" are the system's own error texts, so these
// rows depend on its wording as well as on the program's.
const SaveFailure kFailures[] = {
    {"FullDisc", "YEAR.926",
     [](Harness& h) {
       h.disc.fail_writes_after(0);
       return true;
     },
     " cannot write YEAR.926: No space left on device"},
    {"DirectoryOfThatName", "YEAR.926",
     [](Harness& h) { return std::filesystem::create_directory(h.dir.file("YEAR.926")); },
     " cannot write YEAR.926: is a directory"},
    {"FifoOfThatName", "YEAR.926",
     [](Harness& h) { return ::mkfifo(h.dir.file("YEAR.926").c_str(), 0644) == 0; },
     " cannot write YEAR.926: is a FIFO (a named pipe), not a file"},
    {"ReadOnlyFile", "YEAR.926",
     [](Harness& h) {
       // The file has to be written before its mode becomes 0444, or this write would itself be
       // refused.
       h.dir.write("YEAR.926", std::string("old"));
       return ::chmod(h.dir.file("YEAR.926").c_str(), 0444) == 0 && unprivileged();
     },
     " cannot write YEAR.926: Permission denied"},
    {"ReadOnlyDirectory", "YEAR.926",
     [](Harness& h) { return ::chmod(h.dir.path().c_str(), 0555) == 0 && unprivileged(); },
     " cannot write YEAR.926: Permission denied"},
    {"NameWithABlank", "A B.926", [](Harness&) { return true; },
     " the name A B.926 is not one DOS could give a file"},
};

class SaveRefused : public ::testing::TestWithParam<SaveFailure> {};

TEST_P(SaveRefused, ShowsTheDiscFaultMessageAndTheReasonUnderIt) {
  Harness h;
  const bool can = GetParam().prepare(h);
  // The read-only cases change the mode before they ask for the user, so the directory may already
  // be 0555 here. It is put back first because GTEST_SKIP leaves the test.
  if (!can) {
    ::chmod(h.dir.path().c_str(), 0755);
    GTEST_SKIP() << "root writes where this case refuses";
  }
  // The name, Return and S for save are queued before the menu runs, so it stops only when it
  // wants a further key.
  h.type(std::string(GetParam().typed) + "\rS");
  // An expectation rather than an assertion, so that a wrong result still reaches the chmod that
  // makes the directory writable again.
  EXPECT_EQ(h.run([](Session& s) { load_save_delete_menu(s); }), Ended::kWaiting);
  ::chmod(h.dir.path().c_str(), 0755);
  EXPECT_TRUE(h.has_text(22, 12, " There is a disc load fault or you have")) << h.dump();
  EXPECT_TRUE(h.has_text(23, 12, " called up a file  which does not exist")) << h.dump();
  // The reason has row 21 to itself, next to the message on rows 22 and 23 and the prompt on row
  // 24.
  EXPECT_TRUE(h.has_text(21, 12, GetParam().reason)) << h.dump();
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE")) << h.dump();
  // The blank answers the prompt and Return then leaves the menu, which shows that the session
  // survives the refusal.
  h.keys({" ", keys::kReturn});
  EXPECT_EQ(h.wait(), Ended::kReturned);
}

INSTANTIATE_TEST_SUITE_P(Failures, SaveRefused, ::testing::ValuesIn(kFailures),
                         testing::case_name<SaveFailure>);

}  // namespace
}  // namespace lampcom
