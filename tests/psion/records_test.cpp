// What each operation of sub-menu 4 leaves in the register: the files by
// their PC and Psion names, the PAK, the outcome; a record not kept is one
// line on a row the screen leaves free.
#include <gtest/gtest.h>

#include "tests/psion/psion_fixture.h"

namespace lampcom {
namespace {

using testing::control_file;
using testing::PsionHarness;

// The reference points into the harness's own register, so the harness must outlive it and no
// record may be added while it is in use.
const LinkRecord& only_record(const PsionHarness& p) {
  EXPECT_EQ(p.h.link_register.records.size(), 1u);
  return p.h.link_register.records.back();
}

TEST(PsionRecords, ASendKeepsTheNamesSentThePakAndTheFilesNotSent) {
  PsionHarness p;
  p.h.dir.write("TEST.191", control_file(1, 9, 91));
  p.h.dir.write("SCHED.SCH", std::vector<std::uint8_t>(393, 7));
  p.attach();
  // Starts as true, so the check below also fails if the register is never asked to keep anything.
  bool result_shown_at_keep = true;
  // Reads the screen at the moment of keeping: the record must be in before the operator is asked
  // for a key.
  p.h.link_register.on_keep = [&](const LinkRecord&) {
    result_shown_at_keep = p.h.screen.contains("PRESS ANY KEY TO CONTINUE");
  };
  // The names and the PAK letter are typed in lower case; the record must hold them in upper case,
  // with b as "B:".
  p.h.type("x41b test.191\rsched.sch\r\r");
  p.h.run_program();
  const LinkRecord& r = only_record(p);
  EXPECT_FALSE(result_shown_at_keep);
  EXPECT_EQ(operation_name(r.operation), "psion send");
  EXPECT_EQ(r.pak, "B:");
  EXPECT_EQ(r.pc_names, std::vector<std::string>{"TEST.191"});
  // The Psion name fills its stem out to eight characters: TEST and four spaces, then the
  // extension.
  EXPECT_EQ(r.psion_names, std::vector<std::string>{"TEST    .191"});
  EXPECT_EQ(r.outcome, "done; not sent (no control data file): SCHED.SCH");
  // The link check before the operation is not its own: written, the rest;
  // read, the configuration (12), the go-ahead (1) and the confirmation (10).
  EXPECT_EQ(r.bytes_exchanged, p.h.serial.written.size() - 10 + 12 + 1 + 10);
  // An optional number: even a held 0 would fail here, since only an empty one is false.
  EXPECT_FALSE(r.unit_number);
}

TEST(PsionRecords, AGetKeepsEachFileByBothNames) {
  PsionHarness p;
  p.on_pak('A', "TEST.191", control_file(1, 9, 91));
  // The extension XYZ is no date, so the PC name takes one from the contents: month 11 as the hex
  // digit B and year 91 give TEST.B91. The Psion name stays as it was on the PAK.
  p.on_pak('A', "TEST.XYZ", control_file(15, 11, 91));
  p.attach();
  p.h.type("x42a ");
  p.h.run_program();
  const LinkRecord& r = only_record(p);
  EXPECT_EQ(operation_name(r.operation), "psion get");
  EXPECT_EQ(r.pc_names, (std::vector<std::string>{"TEST.191", "TEST.B91"}));
  EXPECT_EQ(r.psion_names, (std::vector<std::string>{"TEST    .191", "TEST    .XYZ"}));
  EXPECT_EQ(r.outcome, "done");
}

TEST(PsionRecords, AListAndALogFetch) {
  PsionHarness p;
  for (int i = 1; i <= 3; ++i) p.on_pak('B', "FILE" + std::to_string(i) + ".191", {1});
  p.options.log_text = "SITE 1 OK\rSITE 2 NEW DATA\r";
  p.attach();
  p.h.type("x43b  5  ");
  p.h.idle(std::chrono::minutes(1));
  p.h.run_program();
  // ASSERT, not EXPECT: the two lines that index the records would read past the end if one were
  // missing.
  ASSERT_EQ(p.h.link_register.records.size(), 2u);
  const LinkRecord& list = p.h.link_register.records[0];
  EXPECT_EQ(operation_name(list.operation), "psion list");
  EXPECT_EQ(list.psion_names.size(), 3u);
  const LinkRecord& log = p.h.link_register.records[1];
  EXPECT_EQ(operation_name(log.operation), "psion log");
  // The digits are day, hour and minute, 22, 10 and 30; the month has no place in the name.
  EXPECT_EQ(log.pc_names, std::vector<std::string>{"PC221030.LOG"}) << "22 December, 10:30";
  EXPECT_EQ(log.outcome, "done");
}

TEST(PsionRecords, ABreakIsRecordedAndTheNoteStandsUnderTheMessage) {
  PsionHarness p;
  p.on_pak('A', "TEST.191", control_file(1, 9, 91));
  p.h.link_register.refuse = "Record not in LAMPCOM.DB (locked); kept in LAMPCOM.REG.txt";
  p.h.type("x42a ");
  p.attach();
  // Each write still goes on to the simulated Psion, so the exchange runs as usual up to the
  // chosen moment.
  p.h.serial.peer = [&](std::span<const std::uint8_t> bytes) {
    const std::string sent(bytes.begin(), bytes.end());
    // The fault is set before this same write is passed on, so the Psion already has it when it
    // takes the ten characters.
    if (sent == "2222222222") p.peer->faults().stop_mid_file = true;
    return p.peer->take(bytes);
  };
  p.h.run_program();
  EXPECT_TRUE(p.h.has_text(21, 1, "Aborting COMMS activity and returning to PSION menu"));
  EXPECT_TRUE(p.h.has_text(23, 1, "Record not in LAMPCOM.DB (locked)")) << p.h.dump();
}

// Without the register the screens are as they were; with a register that
// refuses, one row more.
struct NoteCase {
  const char* name;
  const char* keys;
  // The screen row, counted from 1, where the note is expected.
  int row;
};

class PsionRecordNotKept : public ::testing::TestWithParam<NoteCase> {};

TEST_P(PsionRecordNotKept, OneLineOnAFreeRowAndNothingElseChanges) {
  auto run = [&](bool refuse) {
    // On the heap, so the harness keeps its address and its screen can be read after the lambda
    // returns.
    auto p = std::make_unique<PsionHarness>();
    p->h.dir.write("TEST.191", control_file(1, 9, 91));
    // One file on the PC and one on the PAK, so the same setting serves a send, a get and a list.
    p->on_pak('A', "ONE.191", control_file(1, 9, 91));
    if (refuse)
      p->h.link_register.refuse =
          "Record not in LAMPCOM.DB (disk I/O error); kept in LAMPCOM.REG.txt";
    p->attach();
    p->h.type(GetParam().keys);
    p->h.run_program();
    return p;
  };
  const auto kept = run(false), refused = run(true);
  for (int r = 1; r <= 25; ++r) {
    if (r == GetParam().row) {
      // Without a refusal the row must be blank, which shows that the note covers nothing the
      // operator needs.
      EXPECT_EQ(kept->h.text(r).find_first_not_of(' '), std::string::npos) << kept->h.dump();
      EXPECT_TRUE(refused->h.has_text(r, 1, "Record not in LAMPCOM.DB (disk I/O error)"))
          << refused->h.dump();
    } else {
      EXPECT_EQ(kept->h.text(r), refused->h.text(r)) << "row " << r;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Operations, PsionRecordNotKept,
                         ::testing::Values(NoteCase{"Send", "x41a TEST.191\r\r", 21},
                                           NoteCase{"Get", "x42a ", 4},
                                           NoteCase{"List", "x43a ", 20}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lampcom
