// The error recovery: each recovery's message and the screen where the
// program goes on, also when the fault comes on another screen than the one
// that made the recovery current.
#include <gtest/gtest.h>

#include "app/program.h"
#include "app/recoveries.h"
#include "data/data_files.h"
#include "tests/fakes/harness.h"

namespace lampcom {
namespace {

using testing::Ended;
using testing::Harness;

// The harness's disc, except that one listing of the directory fails: a
// fault in the middle of an operation of sub-menu 2.
class FaultingDisc : public Disc {
 public:
  explicit FaultingDisc(Disc& inner) : inner_(inner) {}
  std::optional<std::vector<std::uint8_t>> read_file(const std::string& n,
                                                     std::size_t max) override {
    return inner_.read_file(n, max);
  }
  void write_file(const std::string& n, std::span<const std::uint8_t> b) override {
    inner_.write_file(n, b);
  }
  void remove_file(const std::string& n) override { inner_.remove_file(n); }
  bool exists(const std::string& n) override { return inner_.exists(n); }
  std::vector<std::string> list_names() override {
    if (++listings_ == fail_listing) throw DiscError("the directory cannot be read");
    return inner_.list_names();
  }
  int fail_listing = 0;  // which listing fails, counted from 1

 private:
  Disc& inner_;
  int listings_ = 0;
};

// The whole program on the harness's devices with the faulting disc.
struct FaultyProgram {
  Harness h;
  FaultingDisc disc{h.disc};
  Session s{Platform{h.model, h.display, h.keyboard, h.clock, h.speaker, h.printer, h.serial,
                     h.commands, disc}};
  Ended start() {
    return h.run([this](Session&) { run_program(s); });
  }
};

bool shows_sub_menu(const Harness& h, int n) {
  const char* banners[] = {"",
                           "OPTION No. 1 menu",
                           "OPTION No. 2 menu",
                           "OPTION No. 3 menu",
                           "OPTION No.4 menu",
                           "OPTION menu no. 5"};
  return h.screen.contains(banners[n]) && h.has_text(3, 70, "HELPOFF");
}

Ended fault_with(Harness& h, Recovery r) {
  return h.run([r](Session& s) {
    make_recovery_current(s, r);
    handle_fault(s, SerialError("the link stopped answering"));
  });
}

// Not a byte back from the port: the operator is told, in a few words, that
// the lead may be on another port, how to name it, and which ports there are.
TEST(Recovery, ANoReplyBreakNamesTheNextStepAndThePortsThisMachineHas) {
  struct Case {
    std::vector<std::string> ports;
    std::string last_row;
  };
  for (const Case& c : std::vector<Case>{
           {{"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyACM0"},
            "Serial ports on this PC: /dev/ttyUSB0  /dev/ttyACM0"},
           {{"/dev/ttyS0"}, "No other serial port found on this PC"},
       }) {
    Harness h;
    h.serial.ports = c.ports;
    h.run([](Session& s) {
      make_recovery_current(s, Recovery::kSerialLink);
      handle_fault(s, NoReplyError("/dev/ttyS0", std::chrono::milliseconds(1007)));
    });
    EXPECT_TRUE(h.has_text(18, 4, "There has been a break in the RS232C SERIAL LINK"));
    EXPECT_TRUE(h.has_text(20, 4, "/dev/ttyS0: no reply in 1 s ")) << h.dump();
    EXPECT_TRUE(h.has_text(
        22, 4, "Is the lead on another port? LAMPCOM_COM1 or --com1 names the one to use"));
    EXPECT_TRUE(h.has_text(23, 4, c.last_row)) << h.dump();
    EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  }
}

TEST(Recovery, SerialLinkShowsTheBreakThenTheBeaconeerLinkMenu) {
  Harness h;
  fault_with(h, Recovery::kSerialLink);
  EXPECT_TRUE(h.has_text(18, 4, "There has been a break in the RS232C SERIAL LINK"));
  EXPECT_TRUE(h.has_text(19, 4, "We are returning to the BEACONEER link menu     "));
  EXPECT_EQ(h.colour(18, 4), kBlackOnGreen);
  EXPECT_TRUE(h.has_text(24, 54, "PRESS ANY KEY TO CONTINUE"));
  h.type(" ");
  h.wait();
  EXPECT_TRUE(shows_sub_menu(h, 3));
  EXPECT_FALSE(h.screen.contains("SERIAL LINK"));
}

TEST(Recovery, AfterSubMenu3AFaultInSubMenu2StillGoesToSubMenu3) {
  FaultyProgram p;
  p.disc.fail_listing = 1;
  p.h.type("x25\r1");  // sub-menu 3 shown, back to 2, then its load and save menu
  p.start();
  EXPECT_TRUE(p.h.has_text(18, 4, "There has been a break in the RS232C SERIAL LINK"));
  p.h.type(" ");
  p.h.wait();
  EXPECT_TRUE(shows_sub_menu(p.h, 3));
  p.h.type("\r");
  p.h.wait();
  EXPECT_TRUE(p.h.has_text(1, 30, "THIS IS THE MAIN MENU"));
}

TEST(Recovery, DiscFaultOnAnotherScreenReturnsToTheNamePrompt) {
  FaultyProgram p;
  p.disc.fail_listing = 2;
  p.h.dir.write("ABC.189", std::string(583, '\0'));
  // The menu makes the disc fault recovery current; it is left with "x", and
  // opened again, its listing fails.
  p.h.type("x21ABC.189\rx1");
  p.start();
  EXPECT_TRUE(p.h.has_text(22, 12, " There is a disc load fault or you have"));
  EXPECT_TRUE(p.h.has_text(23, 12, " called up a file  which does not exist"));
  p.h.type(" ");
  p.h.wait();
  EXPECT_TRUE(p.h.has_text(23, 12, " that you are going to Load,Save or Delete :--->"));
  EXPECT_TRUE(p.h.has_text(3, 1, "ABC     .189"));  // the listing built before
  p.h.type("\r");
  p.h.wait();
  EXPECT_TRUE(p.h.has_text(1, 30, "THIS IS THE MAIN MENU"));
}

TEST(Recovery, StartDateAnsweredYesAsksForTheDatesAgain) {
  Harness h;
  fault_with(h, Recovery::kStartDate);
  EXPECT_TRUE(h.has_text(20, 1, " THERE IS AN ERROR WITH THE START DATE"));
  EXPECT_TRUE(h.has_text(21, 1, "DO YOU WISH TO ENTER A NEW START DATE Y/N      "));
  EXPECT_EQ(h.colour(21, 1), kBlackOnGreen);
  h.type("y");
  // The schedule construction now asks for the new start date.
  EXPECT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_EQ(h.session.state.complete_build_flag, 1);
  EXPECT_TRUE(h.screen.contains("Please enter the START DATE for your 12 MONTH SCHEDULE"));
}

TEST(Recovery, StartDateAnsweredNoRestartsWithEmptyData) {
  FaultyProgram p;
  p.h.dir.write("ABC.189", control_data_file_bytes([] {
                  ControlData d;
                  d.block(1) = 2;
                  return d;
                }()));
  p.disc.fail_listing = 2;
  p.h.type("x21ABC.189\rL");  // loaded: sub-menu 2 again
  p.start();
  ASSERT_EQ(p.s.data.block(1), 2);
  p.s.recovery = Recovery::kStartDate;  // as the FROM and TO extraction leaves it
  p.h.type("1");
  p.h.wait();
  EXPECT_TRUE(p.h.has_text(20, 1, " THERE IS AN ERROR WITH THE START DATE"));
  p.h.type("N");
  p.h.wait();
  EXPECT_TRUE(p.h.has_text(1, 32, "LAMPCOM  v2.0"));
  EXPECT_EQ(p.s.data.block(1), 0);
  EXPECT_EQ(p.s.recovery, Recovery::kStartDate);  // a restart leaves it
}

TEST(Recovery, UnexpectedErrorRestartsTheProgram) {
  Harness h;
  fault_with(h, Recovery::kUnexpectedError);
  EXPECT_TRUE(h.has_text(20, 12, "There has been an unexpected error                 "));
  EXPECT_TRUE(h.has_text(21, 12, "We are restarting the program all data will be lost"));
  EXPECT_EQ(h.colour(20, 12), kBlackOnWhite);
  h.type(" ");
  EXPECT_EQ(h.wait(), Ended::kRestarted);
}

TEST(Recovery, PsionFileShowsTheAbortThenThePsionMenu) {
  Harness h;
  h.session.current_key = "1";
  fault_with(h, Recovery::kPsionFile);
  EXPECT_TRUE(h.has_text(20, 10, "There has been a file creation/load error          "));
  EXPECT_TRUE(h.has_text(21, 1, "Aborting COMMS activity and returning to PSION menu"));
  EXPECT_EQ(h.colour(21, 1), kBlackOnGreen);
  h.type(" ");
  h.wait();
  EXPECT_TRUE(shows_sub_menu(h, 4));
  EXPECT_TRUE(h.session.current_key.empty());
}

TEST(Recovery, AFaultWithNoRecoveryIsReportedAndTheDataKept) {
  FaultyProgram p;
  ControlData d;
  d.block(1) = 3;
  d.records[2][0] = 0x08;
  p.h.dir.write("ABC.189", control_data_file_bytes(d));
  p.disc.fail_listing = 2;
  p.h.type("x21ABC.189\rL1");  // the load switches recovery off
  p.start();
  EXPECT_EQ(p.s.recovery, Recovery::kNone);
  EXPECT_TRUE(p.h.has_text(20, 1, " The operation was stopped: the directory cannot be read"));
  EXPECT_TRUE(p.h.has_text(21, 1, " The data in memory has not been changed"));
  p.h.type(" ");
  EXPECT_EQ(p.h.wait(), Ended::kWaiting);
  EXPECT_TRUE(shows_sub_menu(p.h, 2));
  EXPECT_EQ(p.s.data.schedule_block, d.schedule_block);
  EXPECT_EQ(p.s.data.records, d.records);
  EXPECT_EQ(p.s.state.data_file_name, "ABC.189");
}

}  // namespace
}  // namespace lampcom
