// The real program stopped by a signal at each of its long waits: a key wait,
// a unit get from a unit that never answers, a Psion get of several files, a
// print that lp is slow to take, and the viewer. Each time the program ends
// at once, and the terminal, the serial device and the files are as they
// were found: nothing is half-written and nobody else is locked out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/orgcom_sim_process.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"
#include "tests/monkey/data_seeds.h"
#include "tests/unit/sim_process.h"

namespace lampcom::testing {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// Where the program waits when the signal comes.
enum class Wait { kMainMenu, kUnitGet, kPsionGet, kSlowPrint, kViewer };

struct StopCase {
  const char* name;
  Wait wait;
  int signal;
  // How long the program may take to end after the signal. Without a stop
  // that reaches every wait, the Psion get runs on for half a minute, lp
  // and the viewer for as long as they take; the silent unit's reply window
  // is 1.8 s, so its bound is tighter.
  milliseconds bound;
};

// Ctrl-C and Ctrl-\ come as an operator gives them, from the keyboard; the
// others from outside (kill, a closed window).
void deliver(PtyTerminal& term, int signal) {
  if (signal == SIGINT) {
    term.send("\x03");
  } else if (signal == SIGQUIT) {
    term.send("\x1c");
  } else {
    term.kill(signal);
  }
}

// A serial device's state as another program would meet it.
struct DeviceState {
  termios modes{};
};

std::optional<DeviceState> device_state(const std::string& device) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  DeviceState state;
  const bool ok = ::tcgetattr(fd, &state.modes) == 0;
  ::close(fd);
  if (!ok) return std::nullopt;
  return state;
}

class StoppedBySignal : public ::testing::TestWithParam<StopCase> {
 protected:
  void SetUp() override { term_.keep_alternate_screen(); }

  void start(std::vector<std::string> env = {}, double pauses = kNoPauses) {
    env.push_back("LAMPCOM_LPT1=");
    term_.start(lampcom_binary(), dir_.path().string(), env, pauses);
    ASSERT_TRUE(term_.wait_for("within LAMPCOM")) << term_.screen_text();
  }

  // Brings the program to the wait the case names.
  void reach(Wait wait) {
    switch (wait) {
      case Wait::kMainMenu:
        start();
        term_.send(" ");
        ASSERT_TRUE(term_.wait_for("THIS IS THE MAIN MENU")) << term_.screen_text();
        return;
      case Wait::kUnitGet: {
        unit_ = std::make_unique<SimProcess>(std::vector<std::string>{"--silent"});
        device_ = unit_->device();
        device_before_ = device_state(device_);
        start({unit_->com1()});
        term_.send(" 3");
        ASSERT_TRUE(term_.wait_for("links you to a BEACONEER unit")) << term_.screen_text();
        term_.send("5");
        ASSERT_TRUE(term_.wait_for("Getting data from BEACONEER unit", seconds(3)))
            << term_.screen_text();
        return;
      }
      case Wait::kPsionGet: {
        fs::create_directories(paks_.path() / "A");
        for (int i = 1; i <= 6; ++i) {
          const std::string name = "F" + std::to_string(i) + ".191";
          const Bytes bytes = control_data_file(1, 9, 91, static_cast<std::uint32_t>(i));
          paks_.write("A/" + name, bytes);
          pak_files_[name] = bytes;
        }
        psion_ = std::make_unique<OrgcomSimProcess>(
            std::vector<std::string>{"--dir", paks_.path().string()});
        device_ = psion_->device();
        device_before_ = device_state(device_);
        // The waits between the files keep the get going when the signal comes.
        start({psion_->com1()}, kShortPauses);
        term_.send(" 4");
        ASSERT_TRUE(term_.wait_for("OPTION No.4 menu links you to the PSION LZ"));
        term_.send("2");
        ASSERT_TRUE(term_.wait_for("Press  A or B")) << term_.screen_text();
        term_.send("a");
        ASSERT_TRUE(term_.wait_for("This is Your PSION System configuration", seconds(15)))
            << term_.screen_text();
        term_.send(" ");
        // Stopped once the first file is in: it must stay as it came.
        const auto limit = std::chrono::steady_clock::now() + seconds(30);
        while (!fs::exists(dir_.file("F1.191")) && std::chrono::steady_clock::now() < limit)
          term_.pump(milliseconds(50));
        ASSERT_TRUE(fs::exists(dir_.file("F1.191"))) << term_.screen_text();
        return;
      }
      case Wait::kSlowPrint: {
        // An lp that takes its time, as a busy print server does.
        fs::create_directories(bin_.path());
        const fs::path lp = bin_.file("lp");
        std::ofstream(lp) << "#!/bin/sh\ncat >/dev/null\nexec sleep 60\n";
        fs::permissions(lp, fs::perms::owner_all);
        dir_.write("KEEP.189", keep_);
        start({"PATH=" + bin_.path().string() + ":" + std::getenv("PATH")});
        term_.send(" 21");
        ASSERT_TRUE(term_.wait_for("that you are going to Load,Save or Delete"));
        term_.send("KEEP.189\rL");
        ASSERT_TRUE(term_.wait_for("OPTION No. 2 menu")) << term_.screen_text();
        term_.send("3");
        ASSERT_TRUE(term_.wait_for("IF YOU WANT HARD COPY")) << term_.screen_text();
        term_.send("p");
        // After a second the screen says that it is printing, below the view.
        ASSERT_TRUE(term_.wait_for("PRINTING", seconds(4))) << term_.screen_text();
        EXPECT_NE(term_.row(25).find("PRINTING"), std::string::npos) << term_.screen_text();
        EXPECT_TRUE(term_.contains("SWITCH TABLE 1")) << term_.screen_text();
        return;
      }
      case Wait::kViewer:
        start();
        term_.send(" 6");
        ASSERT_TRUE(term_.wait_for("GIVE THE NAME OF THE LOG FILE")) << term_.screen_text();
        term_.send("NOFILE.LOG\r");
        ASSERT_TRUE(term_.wait_for("to View or Print the file")) << term_.screen_text();
        term_.send("v");
        ASSERT_TRUE(term_.wait_for("Press any key to go back to LAMPCOM")) << term_.screen_text();
        return;
    }
  }

  TempDir dir_;
  TempDir paks_;
  TempDir bin_;
  Bytes keep_ = control_data_file(2, 9, 91, 5);
  std::map<std::string, Bytes> pak_files_;
  std::unique_ptr<SimProcess> unit_;
  std::unique_ptr<OrgcomSimProcess> psion_;
  std::string device_;
  std::optional<DeviceState> device_before_;
  PtyTerminal term_;
};

TEST_P(StoppedBySignal, EndsAtOnceWithTerminalPortAndFilesAsTheyWere) {
  const StopCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(reach(c.wait));
  // The register's own files come and go with it; a stopped link
  // operation leaves its record there.
  auto data_files = [this] {
    std::vector<std::string> names;
    for (auto& n : dir_.names())
      if (n.rfind("LAMPCOM.DB", 0) != 0) names.push_back(n);
    return names;
  };
  const auto files_before = data_files();

  deliver(term_, c.signal);
  EXPECT_EQ(term_.wait_exit(c.bound), 128 + c.signal) << term_.screen_text();

  // The terminal: every mode as it was, and its own screen back.
  EXPECT_EQ(term_.modes_changed(), "");
  EXPECT_FALSE(term_.in_alternate_screen());

  if (!device_.empty()) {
    // The port: free for the next program, no longer exclusive, and set as
    // the simulator left it, not 4800 raw.
    const int fd = ::open(device_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0) << device_ << ": " << std::strerror(errno);
    int exclusive = 1;
    EXPECT_EQ(::ioctl(fd, TIOCGEXCL, &exclusive), 0);
    EXPECT_EQ(exclusive, 0) << "left in exclusive mode";
    EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0) << "left locked";
    termios now{};
    ASSERT_EQ(::tcgetattr(fd, &now), 0);
    ::close(fd);
    ASSERT_TRUE(device_before_.has_value());
    // While the program held it the device was 4800 raw; now it is as the
    // simulator set it up before the program started.
    EXPECT_EQ(now.c_lflag, device_before_->modes.c_lflag);
    EXPECT_EQ(now.c_iflag, device_before_->modes.c_iflag);
    EXPECT_EQ(now.c_oflag, device_before_->modes.c_oflag);
    EXPECT_EQ(now.c_cflag, device_before_->modes.c_cflag);
  }

  // The files: what was there is there, and a file received is whole; no
  // save was left half-done under a name of its own.
  if (c.wait == Wait::kUnitGet || c.wait == Wait::kPsionGet) {
    const Bytes db = dir_.read("LAMPCOM.DB");
    const std::string held(db.begin(), db.end());
    EXPECT_NE(held.find("stopped: the program was ended by "), std::string::npos)
        << "the record says the operation was stopped";
  }
  if (c.wait == Wait::kPsionGet) {
    for (const auto& name : data_files()) {
      ASSERT_TRUE(pak_files_.count(name)) << "unexpected file " << name;
      EXPECT_EQ(dir_.read(name), pak_files_[name]) << name;
    }
    EXPECT_LT(data_files().size(), pak_files_.size()) << "the get was not stopped";
  } else {
    EXPECT_EQ(data_files(), files_before);
    if (fs::exists(dir_.file("KEEP.189"))) {
      EXPECT_EQ(dir_.read("KEEP.189"), keep_);
    }
  }
}

constexpr milliseconds kAtOnce{3000};
constexpr milliseconds kWithinTheUnitsWindow{1000};

INSTANTIATE_TEST_SUITE_P(
    Pty, StoppedBySignal,
    ::testing::Values(StopCase{"MainMenuSigterm", Wait::kMainMenu, SIGTERM, kAtOnce},
                      StopCase{"MainMenuSighup", Wait::kMainMenu, SIGHUP, kAtOnce},
                      StopCase{"MainMenuCtrlC", Wait::kMainMenu, SIGINT, kAtOnce},
                      StopCase{"MainMenuCtrlBackslash", Wait::kMainMenu, SIGQUIT, kAtOnce},
                      StopCase{"UnitGetSigterm", Wait::kUnitGet, SIGTERM, kWithinTheUnitsWindow},
                      StopCase{"UnitGetSighup", Wait::kUnitGet, SIGHUP, kWithinTheUnitsWindow},
                      StopCase{"UnitGetCtrlC", Wait::kUnitGet, SIGINT, kWithinTheUnitsWindow},
                      StopCase{"UnitGetCtrlBackslash", Wait::kUnitGet, SIGQUIT,
                               kWithinTheUnitsWindow},
                      StopCase{"PsionGetSigterm", Wait::kPsionGet, SIGTERM, kAtOnce},
                      StopCase{"PsionGetSighup", Wait::kPsionGet, SIGHUP, kAtOnce},
                      StopCase{"PsionGetCtrlC", Wait::kPsionGet, SIGINT, kAtOnce},
                      StopCase{"PsionGetCtrlBackslash", Wait::kPsionGet, SIGQUIT, kAtOnce},
                      StopCase{"SlowPrintSigterm", Wait::kSlowPrint, SIGTERM, kAtOnce},
                      StopCase{"SlowPrintSighup", Wait::kSlowPrint, SIGHUP, kAtOnce},
                      StopCase{"SlowPrintCtrlC", Wait::kSlowPrint, SIGINT, kAtOnce},
                      StopCase{"SlowPrintCtrlBackslash", Wait::kSlowPrint, SIGQUIT, kAtOnce},
                      // Ctrl-C and Ctrl-\ at the viewer are the viewer's.
                      StopCase{"ViewerSigterm", Wait::kViewer, SIGTERM, kAtOnce},
                      StopCase{"ViewerSighup", Wait::kViewer, SIGHUP, kAtOnce}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lampcom::testing
