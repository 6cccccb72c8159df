// Where `lampcom terms` looks for the program it hands over to: the build
// tree's folder beside the program, the folder the build meant to install
// into, and a moved install's folder beside its bin; never one that another
// user could have written, nor a helper another user could have replaced.
// The real program, copied into a tree of the test's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/fakes/run_program.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

namespace fs = std::filesystem;

// A lampcom-terms that leaves a mark where it ran.
void plant(const fs::path& folder, const fs::path& mark) {
  fs::create_directories(folder);
  const fs::path helper = folder / "lampcom-terms";
  std::ofstream(helper) << "#!/bin/sh\necho planted >" << mark.string() << "\n";
  fs::permissions(helper, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
}

struct Layout {
  const char* name;
  // Given the tree (bin/lampcom is the program) and the mark's path.
  std::function<void(const fs::path& tree, const fs::path& mark)> make;
  bool runs;         // the planted helper is the one run
  const char* said;  // on standard error when it is not
};

const std::vector<Layout>& layouts() {
  static const std::vector<Layout> all = {
      {"AMovedInstallsOwnFolderIsUsed",
       [](const fs::path& t, const fs::path& m) { plant(t / "libexec/lampcom", m); }, true, ""},
      {"AFolderOthersCanWriteIsNotUsed",
       [](const fs::path& t, const fs::path& m) {
         plant(t / "libexec/lampcom", m);
         fs::permissions(t / "libexec/lampcom", fs::perms::all);
       },
       false, "libexec/lampcom: writable by others"},
      {"AFolderAboveOthersCanWriteIsNotUsed",
       [](const fs::path& t, const fs::path& m) {
         plant(t / "libexec/lampcom", m);
         fs::permissions(t / "libexec", fs::perms::all);
       },
       false, "libexec: writable by others"},
      {"AHelperOthersCanWriteIsNotRun",
       [](const fs::path& t, const fs::path& m) {
         plant(t / "libexec/lampcom", m);
         fs::permissions(t / "libexec/lampcom/lampcom-terms", fs::perms::all);
       },
       false, "lampcom-terms: writable by others"},
      {"AHelperOfAnotherUserIsNotRun",
       [](const fs::path& t, const fs::path& m) {
         plant(t / "libexec/lampcom", m);
         if (::geteuid() == 0) {
           const int chowned = ::chown((t / "libexec/lampcom/lampcom-terms").c_str(), 65534, 65534);
           ASSERT_EQ(chowned, 0);
         }
       },
       ::geteuid() != 0, "lampcom-terms: owned by another user (uid 65534)"},
      {"AFolderNamedLikeTheHelperDoesNotEndTheSearch",
       [](const fs::path& t, const fs::path& m) {
         fs::create_directories(t / "bin/libexec/lampcom/lampcom-terms");
         plant(t / "libexec/lampcom", m);
       },
       true, ""},
  };
  return all;
}

class HelperSearch : public ::testing::TestWithParam<Layout> {};

TEST_P(HelperSearch, RunsOnlyAHelperNoOtherUserCouldHavePut) {
  const Layout& l = GetParam();
  TempDir dir;
  // The tree's top is private, as a user's own folder is; the test's
  // temporary folder above it is sticky.
  const fs::path tree = dir.file("tree");
  fs::create_directories(tree / "bin");
  fs::permissions(dir.path(), fs::perms::owner_all);
  fs::copy_file(LAMPCOM_BINARY, tree / "bin/lampcom");
  fs::permissions(tree / "bin/lampcom", fs::perms::owner_all);
  const fs::path mark = dir.file("ran");
  l.make(tree, mark);
  const auto r = run_program((tree / "bin/lampcom").string(), {"terms", "--help"}, dir.path());
  EXPECT_EQ(fs::exists(mark), l.runs) << r.out << r.err;
  if (!l.runs) {
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(l.said), std::string::npos) << r.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, HelperSearch, ::testing::ValuesIn(layouts()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lampcom::testing
