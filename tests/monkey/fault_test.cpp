// Faults of the disc and the printer during every kind of save and print:
// each ends with the program's own message and the screen it continues at,
// the program keeps running, and no file written earlier is lost or left
// half-written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>

#include "app/recoveries.h"
#include "blend/partial_files.h"
#include "blend/update_blend.h"
#include "data/data_files.h"
#include "tests/fakes/case_names.h"
#include "tests/fakes/harness.h"
#include "tests/monkey/data_seeds.h"

namespace lampcom::testing {
namespace {

namespace fs = std::filesystem;
using testing::PrintTo;

// The earlier file every scenario keeps beside the one it saves.
const Bytes kEarlier = control_data_file(2, 9, 91, 77);

enum class DiscFault { kFull, kRefused, kVanished };

struct DiscFaultCase {
  const char* name;
  DiscFault fault;
};

const DiscFaultCase kDiscFaults[] = {
    {"DiscFull", DiscFault::kFull},
    {"WriteRefused", DiscFault::kRefused},
    {"DirectoryVanished", DiscFault::kVanished},
};

void inject(Harness& h, DiscFault fault) {
  switch (fault) {
    case DiscFault::kFull:
      h.disc.fail_writes_after(100);  // part of the file fits, then the disc is full
      break;
    case DiscFault::kRefused:
      // Root writes through chmod, so the disc refuses in the backend.
      h.disc.fail_writes_after(0);
      break;
    case DiscFault::kVanished:
      fs::remove_all(h.dir.path());
      break;
  }
}

bool half_written_files(const Harness& h) {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(h.dir.path(), ec))
    if (e.path().filename().string().starts_with(".lampcom-save-")) return true;
  return false;
}

using Snapshot = std::map<std::string, Bytes>;

Snapshot snapshot(const Harness& h) {
  Snapshot files;
  for (const auto& n : h.dir.names()) files[n] = h.dir.read(n);
  return files;
}

// What must hold after a disc fault: the files written before are as they
// were (unless the directory itself went), nothing half-written is left.
void expect_earlier_files_kept(const Harness& h, DiscFault fault, const Snapshot& before) {
  EXPECT_FALSE(half_written_files(h));
  if (fault == DiscFault::kVanished) return;
  EXPECT_EQ(snapshot(h), before) << "a file written earlier was changed or lost";
}

// Runs an operation as the main menu does: a fault that leaves it goes to
// the current recovery.
Ended run_guarded(Harness& h, const std::function<void(Session&)>& operation) {
  return h.run([operation](Session& s) {
    try {
      operation(s);
    } catch (const Fault& fault) {
      handle_fault(s, fault);
    }
  });
}

class DiscFaults : public ::testing::TestWithParam<DiscFaultCase> {};

TEST_P(DiscFaults, ASaveInTheLoadSaveMenuShowsTheDiscFaultAndTheNamePromptReturns) {
  Harness h;
  h.dir.write("KEEP.189", kEarlier);
  h.type("x21KEEP.189\r");
  ASSERT_EQ(h.run_program(), Ended::kWaiting);
  ASSERT_TRUE(h.screen.contains("Press L or S or D")) << h.dump();
  const Snapshot before = snapshot(h);
  inject(h, GetParam().fault);
  h.type("S");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(22, 12, " There is a disc load fault or you have")) << h.dump();
  EXPECT_TRUE(h.has_text(23, 12, " called up a file  which does not exist"));
  expect_earlier_files_kept(h, GetParam().fault, before);
  h.type("x");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.screen.contains("GIVE THE NAME OF THE DATA FILE")) << h.dump();
  h.type("\r\r");  // leave the menu, then sub-menu 2
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.screen.contains("THIS IS THE MAIN MENU")) << h.dump();
}

TEST(DiscFaultsOnDelete, ADeleteInAVanishedDirectoryEndsWithAMessageAndTheMenuGoesOn) {
  Harness h;
  h.dir.write("KEEP.189", kEarlier);
  h.type("x21KEEP.189\rD");
  ASSERT_EQ(h.run_program(), Ended::kWaiting);
  ASSERT_TRUE(h.screen.contains("ARE YOU SURE THAT YOU WISH TO DELETE")) << h.dump();
  inject(h, DiscFault::kVanished);
  h.type("Y");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.has_text(22, 12, " There is a disc load fault or you have")) << h.dump();
  h.type("x");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
}

TEST(NamesThatLeaveTheDirectory, ASaveUnderAPathWritesNothingOutsideTheWorkingDirectory) {
  // The name check lets "/" through (its code lies between "." and "C"), so
  // a typed path reaches the disc; DOS names cannot hold one.
  Harness h;
  const std::string escape = "E" + std::to_string(::getpid() % 100000) + ".189";
  const fs::path outside = h.dir.path().parent_path() / escape;
  h.type("x21../" + escape + "\rS");
  ASSERT_EQ(h.run_program(), Ended::kWaiting);
  const bool escaped = fs::exists(outside);
  std::error_code ec;
  fs::remove(outside, ec);
  EXPECT_FALSE(escaped) << "the save wrote " << outside;
  EXPECT_FALSE(h.screen.contains("THIS IS THE MAIN MENU") && escaped);
}

// Partial files, the update of old files and new files from parts: these
// operations are driven directly, on data already in memory.
void load_memory(Session& s) {
  auto image = read_control_data_file(s, "KEEP.189");
  ASSERT_TRUE(image);
  s.data.schedule_block = image->schedule_block;
  s.data.records = image->records;
}

TEST_P(DiscFaults, SavingAPartialScheduleFileShowsTheFileNameMessageAndAsksAgain) {
  Harness h;
  h.dir.write("KEEP.189", kEarlier);
  h.dir.write("NEWSCHED.SCH", kEarlier);
  h.type("NEWSCHED\r");
  const Ended first = run_guarded(h, [](Session& s) {
    load_memory(s);
    // As option 1 does once the schedule is built.
    make_recovery_current(s, Recovery::kScheduleFileName);
    partial_schedule_name_dialogue(s);
  });
  ASSERT_EQ(first, Ended::kWaiting);
  ASSERT_TRUE(h.screen.contains("Is this name ok with you")) << h.dump();
  const Snapshot before = snapshot(h);
  inject(h, GetParam().fault);
  h.type("Y");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.screen.contains("There is a filename error.")) << h.dump();
  expect_earlier_files_kept(h, GetParam().fault, before);
  h.type("xx");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.screen.contains("This NEW SCHEDULE file can be named")) << h.dump();
  h.type("\rx");
  EXPECT_EQ(h.wait(), Ended::kReturned);
}

TEST_P(DiscFaults, SavingAPartialSwitchTableFileEndsWithAMessageAndKeepsTheOldOne) {
  Harness h;
  h.dir.write("KEEP.189", kEarlier);
  h.dir.write("NEWTABLE.TBL", kEarlier);
  h.type("NEWTABLE\r");
  const Ended first = run_guarded(h, [](Session& s) {
    load_memory(s);
    partial_switch_table_name_dialogue(s);
  });
  ASSERT_EQ(first, Ended::kWaiting);
  ASSERT_TRUE(h.screen.contains("Is this name ok with you")) << h.dump();
  const std::string screen_before = h.dump();
  const Snapshot before = snapshot(h);
  inject(h, GetParam().fault);
  h.type("Y");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_NE(h.dump(), screen_before);
  expect_earlier_files_kept(h, GetParam().fault, before);
  // Whatever it says, it lets the operator out again.
  for (int i = 0; i < 6 && h.wait() == Ended::kWaiting; ++i) h.type("\r");
  EXPECT_EQ(h.wait(), Ended::kReturned) << h.dump();
}

TEST_P(DiscFaults, AnUpdateOfOldFilesSkipsAFailedSaveAndKeepsTheOldFile) {
  Harness h;
  h.dir.write("KEEP.189", kEarlier);
  h.dir.write("WEEK.SCH", partial_schedule_file(5));
  h.type("WEEK.SCH\rKEEP.189\r\r");
  const Ended first = run_guarded(h, [](Session& s) { update_old_data_files(s); });
  ASSERT_EQ(first, Ended::kWaiting);
  ASSERT_TRUE(h.screen.contains("The new file is called")) << h.dump();
  const Snapshot before = snapshot(h);
  inject(h, GetParam().fault);
  h.type("\r");
  EXPECT_EQ(h.wait(), Ended::kReturned) << h.dump();
  expect_earlier_files_kept(h, GetParam().fault, before);
}

TEST_P(DiscFaults, ANewFileFromPartsShowsTheFileNameMessageAndAsksForTheNameAgain) {
  Harness h;
  h.dir.write("WEEK.SCH", partial_schedule_file(5));
  h.dir.write("TIMES.TBL", partial_switch_table_file(6));
  h.dir.write("NEWF.991", kEarlier);
  h.type("WEEK.SCH\rTIMES.TBL\rNEWF\r");
  const Ended first = run_guarded(h, [](Session& s) { make_new_files_from_part_files(s); });
  ASSERT_EQ(first, Ended::kWaiting);
  ASSERT_TRUE(h.screen.contains("New control data file name ....NEWF.991")) << h.dump();
  const Snapshot before = snapshot(h);
  inject(h, GetParam().fault);
  h.type("Y");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.screen.contains("There is a filename error.")) << h.dump();
  expect_earlier_files_kept(h, GetParam().fault, before);
  h.type("x");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.screen.contains("Please give the name under which this new CONTROL DATA FILE"))
      << h.dump();
}

INSTANTIATE_TEST_SUITE_P(Faults, DiscFaults, ::testing::ValuesIn(kDiscFaults),
                         case_name<DiscFaultCase>);

// The printer: every way of printing meets a printer that cannot be reached.
struct PrintCase {
  const char* name;
  const char* keys;  // from the welcome screen to the print
};

class PrinterFaults : public ::testing::TestWithParam<PrintCase> {};

TEST_P(PrinterFaults, ShowTheirMessageAndTheProgramCarriesOnWithItsData) {
  Harness h;
  h.dir.write("KEEP.189", kEarlier);
  h.dir.write("P1011030.LOG", std::string("SITE 1\r\nENDOFPLOG\x1a"));
  h.type("x21KEEP.189\rL");  // data in memory to print
  ASSERT_EQ(h.run_program(), Ended::kWaiting);
  h.type("\r");
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  ASSERT_TRUE(h.screen.contains("THIS IS THE MAIN MENU")) << h.dump();
  const ScheduleBlock block = h.session.data.schedule_block;
  h.printer.fail = true;
  h.type(GetParam().keys);
  ASSERT_EQ(h.wait(), Ended::kWaiting);
  EXPECT_TRUE(h.screen.contains("PRINTER FAULT")) << h.dump();
  // The key prompt stands alone on its row: no prompt answered before runs
  // into it ("PRESS  ANY OTHER KEY TO EXIT THISPRESS ANY KEY TO CONTINUE").
  EXPECT_TRUE(h.has_text(24, 53, " PRESS ANY KEY TO CONTINUE")) << h.dump();
  EXPECT_EQ(h.text(24, 1, 53).find("PRESS"), std::string::npos) << h.dump();
  EXPECT_EQ(h.session.data.schedule_block, block);
  EXPECT_TRUE(h.printer.lines.empty());
  h.printer.fail = false;
  // Out to the main menu again, with the same file.
  for (int i = 0; i < 8 && !h.screen.contains("THIS IS THE MAIN MENU"); ++i) {
    h.type("\r");
    ASSERT_EQ(h.wait(), Ended::kWaiting);
  }
  EXPECT_TRUE(h.screen.contains("THIS IS THE MAIN MENU")) << h.dump();
  EXPECT_EQ(h.session.state.data_file_name, "KEEP.189");
}

const PrintCase kPrints[] = {
    {"PrintAllData", "\rY"},
    {"ScheduleViewHardCopy", "22P"},
    {"SwitchTableViewHardCopy", "23P"},
    {"FromToHardCopy", "24P"},
    {"LogFilePrint", "6P1011030.LOG\rP"},
};

INSTANTIATE_TEST_SUITE_P(Faults, PrinterFaults, ::testing::ValuesIn(kPrints), case_name<PrintCase>);

}  // namespace
}  // namespace lampcom::testing
