// lampcom as a command-line program: --help, --version, bad options and no
// terminal each give their text, their exit status and leave the working
// directory as it was.
#include "commands/command_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {
namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string read_all(int fd) {
  std::string s;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;) s.append(buf, static_cast<size_t>(n));
  return s;
}

// Standard input from /dev/null, the two outputs into pipes: no terminal.
Outcome run_lampcom(const std::vector<std::string>& args, const std::filesystem::path& dir) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    const int null = ::open("/dev/null", O_RDONLY);
    ::dup2(null, 0);
    if (::chdir(dir.c_str()) != 0) ::_exit(126);
    std::vector<char*> argv{const_cast<char*>(LAMPCOM_BINARY)};
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(LAMPCOM_BINARY, argv.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  Outcome r;
  // The outputs are small; read one after the other.
  r.out = read_all(out[0]);
  r.err = read_all(err[0]);
  ::close(out[0]);
  ::close(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

struct Case {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* out;  // found in standard output ("" for none expected)
  const char* err;  // found in standard error ("" for none expected)
};

class CommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLine, GivesItsTextAndStatusAndTouchesNothing) {
  const Case& c = GetParam();
  TempDir dir;
  const Outcome r = run_lampcom(c.args, dir.path());
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  if (*c.out)
    EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
  else
    EXPECT_EQ(r.out, "");
  if (*c.err)
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
  else
    EXPECT_EQ(r.err, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the working directory was written to";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        Case{"Help", {"--help"}, 0, "Usage: lampcom", ""},
        Case{"HelpNamesTheEnvironment", {"--help"}, 0, "LAMPCOM_COM1", ""},
        Case{"Version", {"--version"}, 0, "lampcom 2.0 (build ", ""},
        Case{"UnknownOption", {"--colour"}, 2, "", "lampcom: unknown option '--colour'\nTry"},
        Case{"UnknownCommand", {"frobnicate"}, 2, "", "unknown command 'frobnicate'"},
        Case{"OptionWithoutItsValue", {"--com1"}, 2, "", "option --com1 needs a value"},
        Case{"NoTerminal", {}, 1, "", "standard input is not a terminal"},
        Case{"NoTerminalWithDevices",
             {"--com1", "/dev/null", "--lpt1=PRN.TXT"},
             1,
             "",
             "not a terminal"}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(CommandLineParse, OptionsMirrorTheEnvironment) {
  const std::array<std::string_view, 4> args{"--com1", "/dev/ttyUSB0", "--lpt1=out.txt"};
  const lampcom::CommandLine c = parse_command_line(std::span(args).first(3));
  EXPECT_EQ(c.action, lampcom::CommandLine::Action::kRun);
  EXPECT_EQ(c.com1, "/dev/ttyUSB0");
  EXPECT_EQ(c.lpt1, "out.txt");
}

}  // namespace
}  // namespace lampcom::testing
