// The real command runner: programs started without a shell, the terminal
// handed over and taken back, failures as CommandError.
#include "process/command_runner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::TempDir;

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct Hooks {
  std::vector<std::string> events;
  PosixCommandRunner runner{[this] { events.push_back("suspend"); },
                            [this] { events.push_back("resume"); }};
};

TEST(HelpCommandRunner, WaitsForTheProgramAndGivesItsExitStatus) {
  Hooks h;
  EXPECT_EQ(h.runner.run("/bin/sh", {"-c", "exit 3"}), 3);
  EXPECT_EQ(h.runner.run("true", {}), 0) << "a name without a slash is found on the PATH";
  EXPECT_EQ(h.events, (std::vector<std::string>{"suspend", "resume", "suspend", "resume"}));
  EXPECT_EQ(h.runner.run("/bin/sh", {"-c", "kill -TERM $$"}), 128 + SIGTERM);
}

TEST(HelpCommandRunner, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  TempDir dir;
  const auto out = dir.file("args");
  Hooks h;
  h.runner.run("/bin/sh", {"-c", "for a; do printf '[%s]' \"$a\"; done > \"$0\"", out.string(),
                           "a b", "$HOME", "*", ";ls", "HELP6.TXT"});
  EXPECT_EQ(read_text(out), "[a b][$HOME][*][;ls][HELP6.TXT]");
}

TEST(HelpCommandRunner, AProgramThatCannotStartIsACommandErrorAndTheTerminalComesBack) {
  for (const char* program : {"/nonexistent/T", "lampcom-no-such-viewer"}) {
    Hooks h;
    try {
      h.runner.run(program, {"HELP4.TXT"});
      ADD_FAILURE() << program << " ran";
    } catch (const CommandError& e) {
      EXPECT_NE(std::string(e.what()).find(program), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos) << e.what();
    }
    EXPECT_EQ(h.events, (std::vector<std::string>{"suspend", "resume"})) << program;
  }
  TempDir dir;
  dir.write("T", "#!/bin/sh\necho not executable\n");
  Hooks h;
  EXPECT_THROW(h.runner.run(dir.file("T").string(), {}), CommandError);
  EXPECT_EQ(h.events, (std::vector<std::string>{"suspend", "resume"}));
}

volatile std::sig_atomic_t g_interrupts = 0;
extern "C" void count_interrupt(int) {
  g_interrupts = g_interrupts + 1;
}

// The program ignores SIGPIPE (for the printer) and turns SIGINT into its
// own end; neither may leak into the viewer, and a Ctrl-C meant for the
// viewer must not end the program.
TEST(HelpCommandRunner, SignalsAreTheViewersWhileItRuns) {
  struct sigaction count {};
  count.sa_handler = count_interrupt;
  sigemptyset(&count.sa_mask);
  struct sigaction old_int {};
  struct sigaction old_pipe {};
  sigaction(SIGINT, &count, &old_int);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &old_pipe);
  g_interrupts = 0;

  TempDir dir;
  const auto out = dir.file("status");
  Hooks h;
  // The child reports which signals it ignores, then interrupts its parent
  // the way a Ctrl-C at the terminal would.
  h.runner.run("/bin/sh",
               {"-c", "grep '^SigIgn' /proc/$$/status > \"$0\"; kill -INT $PPID", out.string()});
  const int during = g_interrupts;
  std::raise(SIGINT);
  const int after = g_interrupts;

  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGPIPE, &old_pipe, nullptr);

  EXPECT_EQ(during, 0) << "the interrupt belonged to the viewer";
  EXPECT_EQ(after, 1) << "the program's own handling is back afterwards";
  const std::string status = read_text(out);
  ASSERT_EQ(status.rfind("SigIgn:", 0), 0u) << status;
  const unsigned long long ignored = std::stoull(status.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << status;
  EXPECT_EQ(ignored & (1ull << (SIGINT - 1)), 0u) << status;
  EXPECT_EQ(ignored & (1ull << (SIGQUIT - 1)), 0u) << status;
}

}  // namespace
}  // namespace lampcom
