// A test program whose children draw with cairo under LeakSanitizer (the
// sanitizer build): fontconfig, under cairo's text, keeps its caches until
// the process ends, which is no leak of the program's. The children of the
// test program are told so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::TempDir;

class FontconfigCachesAreNoLeak : public ::testing::Environment {
 public:
  void SetUp() override {
    ::setenv(
        "LSAN_OPTIONS",
        ("print_suppressions=0:suppressions=" + suppressions_.file("lsan.supp").string()).c_str(),
        1);
    suppressions_.write("lsan.supp", std::string("leak:libfontconfig.so\n"));
  }

 private:
  TempDir suppressions_;
};
const auto* const kFontconfigCaches =
    ::testing::AddGlobalTestEnvironment(new FontconfigCachesAreNoLeak);

}  // namespace
}  // namespace lampcom
