// The runner of other programs that the tests of the commands use.
#include "tests/fakes/run_program.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

// A pipe holds 64 KiB: a reader that waited for the end of standard output
// before it looked at standard error would never see this program end.
TEST(RunProgram, TakesBothOutputsInFullWhicheverFillsFirst) {
  const std::string script =
      "head -c 300000 /dev/zero | tr '\\0' e >&2; echo out; "
      "head -c 200000 /dev/zero | tr '\\0' o; echo err >&2; exit 3";
  const ProgramResult r = run_program("sh", {"-c", script});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err.size(), 300000u + 4);
  EXPECT_EQ(r.err.substr(r.err.size() - 4), "err\n");
  EXPECT_EQ(r.out.size(), 4u + 200000);
  EXPECT_EQ(r.out.substr(0, 4), "out\n");
}

TEST(RunProgram, RunsInTheDirectoryGivenWithoutATerminalAndTellsAProgramNotFound) {
  TempDir dir;
  const ProgramResult r =
      run_program("sh", {"-c", "pwd; test -t 0 || echo no terminal >&2"}, dir.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, dir.path().string() + "\n");
  EXPECT_EQ(r.err, "no terminal\n");
  EXPECT_EQ(run_program("/nonexistent/program", {}).status, -1);
}

}  // namespace
}  // namespace lampcom::testing
