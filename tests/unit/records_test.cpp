// What each operation of sub-menu 3 leaves in the register: one record, kept
// before its result is shown, with the bytes, the sums, the unit and the
// clock; a break with its reason; and, when the register cannot take the
// record, one line on a row the screen leaves free and nothing else changed.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/stop_signals.h"
#include "shell/link_records.h"
#include "tests/fakes/screen_dump.h"
#include "tests/unit/unit_fixture.h"
#include "unit/unit_protocol.h"
#include "unit/unit_state.h"

namespace lampcom::testing {
namespace {

// Milliseconds since 1970 of "yyyy-mm-dd hh:mm:ss" read as UTC.
std::int64_t utc_ms_of_local(const std::string& t) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
  std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &sec);
  const sys_days day = year_month_day{year{y}, month{static_cast<unsigned>(mo)},
                                      std::chrono::day{static_cast<unsigned>(d)}};
  return duration_cast<milliseconds>(
             (day + hours{h} + minutes{mi} + seconds{sec}).time_since_epoch())
      .count();
}

// The limit counts commands over the unit's whole life, not per operation, so keys typed earlier
// in a test use part of it up.
sim::Faults stopping_after(int commands) {
  sim::Faults f;
  f.stop_after = commands;
  return f;
}

sim::Faults silent() {
  sim::Faults f;
  f.silent = true;
  return f;
}

// The 390 bytes of the schedule block and the 4 x 48 of the switch records, 582 in all, in file
// order. Anything the file holds after them is left out of the comparison; a file shorter than 582
// bytes must not be passed.
Bytes first_582(const Bytes& file) {
  return Bytes(file.begin(), file.begin() + 582);
}

TEST(UnitRecords, Option6KeepsTheBytesTheSumsTheUnitAndTheClockBeforeTheResultShows) {
  UnitFixture f({}, 7);
  f.load();
  const Bytes file = f.h.dir.read("KEEP.189");
  bool result_shown_at_keep = true;
  f.h.link_register.on_keep = [&](const LinkRecord&) {
    result_shown_at_keep = f.h.screen.contains("The checksum of the data in the BEACONEER");
  };
  f.menu("6x");
  ASSERT_EQ(f.h.link_register.records.size(), 1u);
  EXPECT_FALSE(result_shown_at_keep) << "kept before the check report reached the terminal";
  const LinkRecord& r = f.h.link_register.records[0];
  EXPECT_EQ(operation_name(r.operation), "all-in-one");
  EXPECT_EQ(r.data_file, "KEEP.189");
  EXPECT_EQ(r.local_time, "2026-12-22 10:30:00");
  EXPECT_EQ(r.unit_number, 1234);
  EXPECT_TRUE(r.unit_number_read);
  // Sent as in memory and in the file, 0x53 and all; read back as the unit
  // stored it.
  EXPECT_EQ(r.data, first_582(file));
  ASSERT_EQ(r.proof.size(), 582u);
  EXPECT_EQ(r.proof[20], 0x00);
  EXPECT_EQ(r.proof[100], 0x00);
  const long sum = unit::pc_checksum(f.h.session.data.schedule_block, f.h.session.data.records);
  EXPECT_EQ(r.pc_checksum, sum);
  EXPECT_EQ(r.unit_checksum, sum);
  EXPECT_EQ(r.agreed, true);
  EXPECT_EQ(r.clock_error, 0) << "the clock was reset just before it was read";
  EXPECT_FALSE(r.gross_error);
  EXPECT_EQ(r.outcome, "done");
  // Written: 9 (reset) + 3 (number, clock) + 592 (send) + 10 (read back);
  // read: 3 + 7 + 391 + 4 x 49.
  EXPECT_EQ(r.bytes_exchanged, f.h.serial.written.size() + 3 + 7 + 391 + 4 * 49);
}

// One record for each option; the unit number read by option 1 goes with
// none of the operations after it.
struct OptionCase {
  const char* name;
  const char* keys;
  const char* operation;
};

class EachOption : public ::testing::TestWithParam<OptionCase> {};

TEST_P(EachOption, KeepsOneRecordNamingOnlyTheUnitItReadItself) {
  UnitFixture f({}, -12);
  f.load();
  f.menu(std::string("1x ") + GetParam().keys);
  ASSERT_EQ(f.h.link_register.records.size(), 2u);
  const LinkRecord& read = f.h.link_register.records[0];
  EXPECT_EQ(operation_name(read.operation), "clock read");
  EXPECT_EQ(read.unit_number, 1234);
  EXPECT_EQ(read.clock_error, -12);
  EXPECT_EQ(read.unit_clock.size(), 17u);
  const LinkRecord& r = f.h.link_register.records[1];
  EXPECT_EQ(operation_name(r.operation), GetParam().operation);
  // Nothing is carried from the clock read: the cable may go to another
  // unit between them.
  const bool reads = r.operation == LinkOperation::kAllInOne;
  EXPECT_EQ(r.unit_number, reads ? std::optional<int>(1234) : std::nullopt);
  EXPECT_EQ(r.unit_number_read, reads);
  EXPECT_EQ(r.outcome, "done");
  EXPECT_GT(r.bytes_exchanged, 0u);
}

INSTANTIATE_TEST_SUITE_P(Options, EachOption,
                         ::testing::Values(OptionCase{"Reset", "2", "clock reset"},
                                           OptionCase{"Check", "3", "check"},
                                           OptionCase{"Send", "4", "send and check"},
                                           OptionCase{"Get", "5", "get"},
                                           OptionCase{"Everything", "6x", "all-in-one"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before any file is loaded the status line calls the data NAMELESS.
// with its blanks; the record names it NAMELESS.
TEST(UnitRecords, AClockReadWithNoFileLoadedNamesTheDataNameless) {
  UnitFixture f;
  f.h.session.state.data_file_name = "NAMELESS.   ";  // as the start-up leaves it
  f.menu("1x");
  ASSERT_EQ(f.h.link_register.records.size(), 1u);
  EXPECT_EQ(f.h.link_register.records[0].data_file, "NAMELESS");
}

// Nothing is loaded here, so the bytes in the record can have come only from the unit.
TEST(UnitRecords, AGetKeepsTheUnitsBytesAsReceived) {
  UnitFixture f;
  const Bytes theirs = control_data_file(1, 4, 92, 77);
  // Lays the file straight into the simulated unit: the block from 0 to 389, then record t from
  // 390 + 48 * t, so record 3 takes 534 to 581.
  std::copy_n(theirs.begin(), 390, f.unit.block.begin());
  for (int t = 0; t < 4; ++t)
    std::copy_n(theirs.begin() + 390 + 48 * t, 48, f.unit.records[t].begin());
  f.menu("5");
  ASSERT_EQ(f.h.link_register.records.size(), 1u);
  EXPECT_EQ(f.h.link_register.records[0].data, first_582(theirs));
  EXPECT_FALSE(f.h.link_register.records[0].unit_number) << "a get reads no unit number";
}

TEST(UnitRecords, ABreakIsRecordedWithItsReasonAndForgetsTheUnit) {
  UnitFixture f(stopping_after(4));
  f.load();
  f.menu("1x 4");
  ASSERT_TRUE(f.h.has_text(18, 4, "There has been a break in the RS232C SERIAL LINK"));
  ASSERT_EQ(f.h.link_register.records.size(), 2u);
  const LinkRecord& r = f.h.link_register.records[1];
  EXPECT_EQ(operation_name(r.operation), "send and check");
  EXPECT_EQ(r.outcome.rfind("break: ", 0), 0u) << r.outcome;
  EXPECT_TRUE(f.h.has_text(20, 4, r.outcome.substr(7, 40))) << f.h.dump();
  EXPECT_EQ(r.data.size(), 582u) << "what was being sent";
}

// Without load() there is no data to send. The refusal comes before the first byte, yet it still
// leaves a record, with a count of 0.
TEST(UnitRecords, ARefusedSendIsRecorded) {
  UnitFixture f;
  f.menu("4");
  ASSERT_EQ(f.h.link_register.records.size(), 1u);
  EXPECT_EQ(f.h.link_register.records[0].outcome, "refused: no data in memory");
  EXPECT_EQ(f.h.link_register.records[0].bytes_exchanged, 0u);
}

TEST(UnitRecords, QuittingAtThePrintPromptOfOption6RecordsTheResetDone) {
  UnitFixture f;
  f.load();
  f.h.type("6q");
  // run() is called directly because menu() drops its result, and the test needs to see that the
  // quit still ends the program after the record is kept.
  EXPECT_EQ(f.h.run([](Session& s) { open_sub_menu(s, 3); }), Ended::kQuit);
  ASSERT_EQ(f.h.link_register.records.size(), 1u);
  EXPECT_EQ(f.h.link_register.records[0].outcome, "ended: the operator quit the program");
}

// With a register that cannot take the record, every operation shows the
// same screen as before but for one line on a row its result leaves free.
struct NoteCase {
  const char* name;
  const char* keys;
  int row;
  int col;
  sim::Faults faults;
};

class RecordNotKept : public ::testing::TestWithParam<NoteCase> {};

// Row r is at index r - 1 of the result.
std::vector<std::string> rows_of(const Harness& h) {
  std::vector<std::string> rows;
  for (int r = 1; r <= 25; ++r) rows.push_back(h.text(r));
  return rows;
}

// Runs the same keys and faults twice, with a register that takes the record and with one that
// refuses it, so that any difference between the two screens is due to the refusal.
TEST_P(RecordNotKept, OneLineOnAFreeRowAndNothingElseChanges) {
  const NoteCase& c = GetParam();
  UnitFixture kept(c.faults);
  kept.load();
  kept.menu(c.keys);
  UnitFixture refused(c.faults);
  refused.h.link_register.refuse = "Record not in LAMPCOM.DB (locked); kept in LAMPCOM.REG.txt";
  refused.load();
  refused.menu(c.keys);
  const auto before = rows_of(kept.h), after = rows_of(refused.h);
  const std::string note = "Record not in LAMPCOM.DB (locked); kept in LAMPCOM.REG.txt";
  for (int r = 1; r <= 25; ++r) {
    if (r == c.row) {
      // Only the part from the note's column onward has to be blank; with column 10 the search
      // starts at index 9.
      EXPECT_EQ(before[r - 1].substr(c.col - 1).find_first_not_of(' '), std::string::npos)
          << "row " << r << " is free without the note:\n"
          << kept.h.dump();
      EXPECT_TRUE(refused.h.has_text(r, c.col, note)) << refused.h.dump();
      EXPECT_EQ(refused.h.colour(r, c.col), kBlackOnGreen);
    } else {
      EXPECT_EQ(before[r - 1], after[r - 1]) << "row " << r;
    }
  }
  // The operation goes on as before: the same bytes on the wire.
  EXPECT_EQ(kept.h.serial.written, refused.h.serial.written);
}

// The clock reset is not among these cases because its message lasts only for a pause, while this
// test compares the screens left at the end.
INSTANTIATE_TEST_SUITE_P(Operations, RecordNotKept,
                         ::testing::Values(NoteCase{"ClockRead", "1x", 16, 10, {}},
                                           NoteCase{"Check", "3", 23, 10, {}},
                                           NoteCase{"Send", "4", 23, 10, {}},
                                           NoteCase{"Get", "5", 20, 10, {}},
                                           NoteCase{"Everything", "6x", 23, 10, {}},
                                           NoteCase{"Break", "4", 21, 4, silent()}),
                         [](const auto& info) { return std::string(info.param.name); });

// A note longer than its row goes on at its words on the rows left free:
// its end ("the record is lost") is never cut.
TEST_P(RecordNotKept, ALongNoteIsWrappedWholeOnTheFreeRows) {
  const NoteCase& c = GetParam();
  UnitFixture f(c.faults);
  const std::string note =
      "Record not in LAMPCOM.DB (read-only); nor in LAMPCOM.REG.txt (read-only); nor in "
      "~/.local/state/lampcom (disc full); the record is lost";
  f.h.link_register.refuse = note;
  f.load();
  f.menu(c.keys);
  std::string shown;
  for (int r = c.row; r <= 25; ++r) {
    std::string part = f.h.text(r).substr(c.col - 1);
    if (r == 24 && part.find("PRESS ANY KEY") != std::string::npos)
      part = part.substr(0, part.find("PRESS ANY KEY"));
    part.erase(part.find_last_not_of(' ') + 1);
    if (!part.empty()) shown += (shown.empty() ? "" : " ") + part;
  }
  EXPECT_NE(shown.find(note), std::string::npos) << f.h.dump();
}

// The message is gone when menu() returns, so the test asks what was shown earlier. The whole note
// would run from column 20 to column 85, so only its first part is looked for.
TEST(UnitRecords, TheResetShowsTheNoteDuringItsPause) {
  UnitFixture f;
  f.h.link_register.refuse = "Record not in LAMPCOM.DB (disk I/O error); kept in LAMPCOM.REG.txt";
  f.menu("2");
  EXPECT_TRUE(f.h.was_shown(22, 20, ".....Time and Date Reset"));
  EXPECT_TRUE(f.h.was_shown(23, 20, "Record not in LAMPCOM.DB (disk I/O error)"));
}

}  // namespace
}  // namespace lampcom::testing

namespace lampcom::testing {
namespace {

// The technician reads unit 1234, then plugs into unit 2002 for a send and
// a get. Without the unit read first the two later records name no unit;
// with it they name 2002, and the wire differs only by the reads in front.
struct UnitSwitch {
  std::vector<LinkRecord> records;
  std::vector<Bytes> send_openings;
  std::vector<std::string> rows;
  std::vector<LinkRecord> begun;
};

UnitSwitch switch_units(bool read_first) {
  UnitFixture f;
  f.load();
  unit_state(f.h.session).read_unit_first = read_first;
  sim::SimulatedUnit other(2002, 0, [&f] { return f.h.clock.now(); }, {});
  bool switched = false;
  std::size_t send_from = 0, send_to = 0;
  f.h.link_register.on_keep = [&](const LinkRecord& r) {
    if (r.operation == LinkOperation::kClockRead) {
      switched = true;
      send_from = f.h.serial.open_marks.size();
    }
    if (r.operation == LinkOperation::kSendAndCheck) send_to = f.h.serial.open_marks.size();
  };
  f.h.serial.peer = [&](std::span<const std::uint8_t> bytes) {
    return (switched ? other : f.unit).receive(Bytes(bytes.begin(), bytes.end()));
  };
  f.menu("1x 4 5");
  UnitSwitch out;
  // The check of option 4 opens the port once more after the record is
  // kept: the send's openings are those before it.
  for (std::size_t i = send_from; i + 1 < send_to; ++i) out.send_openings.push_back(f.opening(i));
  for (int r = 1; r <= 25; ++r) out.rows.push_back(f.h.text(r));
  out.records = f.h.link_register.records;
  out.begun = f.h.link_register.begun;
  return out;
}

TEST(UnitRecords, EachRecordNamesOnlyTheUnitItsOperationRead) {
  const UnitSwitch plain = switch_units(false);
  ASSERT_EQ(plain.records.size(), 3u);
  EXPECT_EQ(plain.records[0].unit_number, 1234);
  EXPECT_FALSE(plain.records[1].unit_number) << "the send read no number";
  EXPECT_FALSE(plain.records[2].unit_number) << "the get read no number";
  EXPECT_EQ(plain.records[2].data_file, "") << "what was got comes from no file";

  const UnitSwitch read = switch_units(true);
  ASSERT_EQ(read.records.size(), 3u);
  EXPECT_EQ(read.records[0].unit_number, 1234);
  for (std::size_t i = 1; i < 3; ++i) {
    EXPECT_EQ(read.records[i].unit_number, 2002) << i;
    EXPECT_TRUE(read.records[i].unit_number_read) << i;
    EXPECT_EQ(read.records[i].unit_clock.size(), 17u) << i;
  }
  // One opening more, in front: the wake-up, "6", then the clock's "3".
  ASSERT_EQ(read.send_openings.size(), plain.send_openings.size() + 1);
  EXPECT_EQ(read.send_openings[0], (Bytes{0x7F, '6', '3'}));
  for (std::size_t i = 0; i < plain.send_openings.size(); ++i)
    EXPECT_EQ(read.send_openings[i + 1], plain.send_openings[i]) << i;
  EXPECT_EQ(read.rows, plain.rows) << "nothing on the screen changes";
  // The send's intent is kept again at its own first byte, with the unit
  // the read found and the data about to go.
  const auto renewed =
      std::find_if(read.begun.rbegin(), read.begun.rend(),
                   [](const LinkRecord& r) { return r.operation == LinkOperation::kSendAndCheck; });
  ASSERT_NE(renewed, read.begun.rend());
  EXPECT_EQ(renewed->unit_number, 2002);
  EXPECT_EQ(renewed->data.size(), 582u);
}

TEST(UnitRecords, Option6WithTheUnitReadFirstKeepsTheDriftBeforeItsReset) {
  UnitFixture f({}, 70);
  f.load();
  unit_state(f.h.session).read_unit_first = true;
  f.menu("6x");
  ASSERT_EQ(f.h.link_register.records.size(), 1u);
  const LinkRecord& r = f.h.link_register.records[0];
  EXPECT_EQ(r.clock_error, 70) << "read before the reset set it right";
  EXPECT_TRUE(r.clock_before_reset);
  EXPECT_EQ(r.unit_number, 1234);
}

TEST(UnitRecords, ARecordsTimesAreOfOneMomentAndItsIntentPrecedesTheFirstByte) {
  UnitFixture f;
  f.load();
  f.menu("1x");
  ASSERT_EQ(f.h.link_register.records.size(), 1u);
  const LinkRecord& r = f.h.link_register.records[0];
  // The fake clock's local time is its UTC.
  EXPECT_EQ(r.utc_ms, utc_ms_of_local(r.local_time));
  ASSERT_EQ(f.h.link_register.begun.size(), 1u);
  EXPECT_EQ(f.h.link_register.begun_at_bytes[0], 0u) << "nothing on the wire yet";
  EXPECT_EQ(f.h.link_register.begun[0].id, r.id) << "the record completes its intent";
}

TEST(UnitRecords, ARefusedSendBeginsNothing) {
  UnitFixture f;
  f.menu("4");
  EXPECT_TRUE(f.h.link_register.begun.empty());
  EXPECT_TRUE(f.h.serial.written.empty());
}

}  // namespace
}  // namespace lampcom::testing

namespace lampcom::testing {
namespace {

// A stop signal arriving while an operation waits on the wire: the record
// is kept, says which signal stopped it, and completes the intent begun
// before the first byte.
struct StopCase {
  const char* name;
  const char* keys;
  LinkOperation operation;
  int stop_at_write;  // the write during which the signal comes
  int signal;
};

class StoppedOperation : public ::testing::TestWithParam<StopCase> {};

TEST_P(StoppedOperation, IsRecordedAsStoppedBySignal) {
  const StopCase& c = GetParam();
  UnitFixture f;
  f.load();
  int writes = 0;
  f.h.serial.peer = [&](std::span<const std::uint8_t> bytes) {
    if (++writes == c.stop_at_write) throw StopRequested{c.signal};
    return f.unit.receive(Bytes(bytes.begin(), bytes.end()));
  };
  bool stopped = false;
  try {
    f.menu(c.keys);
  } catch (const StopRequested& s) {
    stopped = s.signal == c.signal;
  }
  ASSERT_TRUE(stopped) << "the stop goes on to main";
  ASSERT_EQ(f.h.link_register.records.size(), 1u);
  const LinkRecord& r = f.h.link_register.records[0];
  EXPECT_EQ(r.operation, c.operation);
  EXPECT_EQ(r.outcome.rfind("stopped: the program was ended by ", 0), 0u) << r.outcome;
  EXPECT_NE(r.outcome.find(stop_signal_name(c.signal)), std::string::npos) << r.outcome;
  ASSERT_EQ(f.h.link_register.begun.size(), 1u);
  EXPECT_EQ(f.h.link_register.begun[0].id, r.id);
}

INSTANTIATE_TEST_SUITE_P(
    EachOptionAndPhase, StoppedOperation,
    ::testing::Values(StopCase{"ClockReadAtItsNumber", "1x", LinkOperation::kClockRead, 2, SIGINT},
                      StopCase{"ClockReadAtItsClock", "1x", LinkOperation::kClockRead, 3, SIGTERM},
                      StopCase{"ResetAtItsWakeUp", "2", LinkOperation::kClockReset, 1, SIGHUP},
                      StopCase{"CheckAtItsRecords", "3", LinkOperation::kCheck, 4, SIGTERM},
                      StopCase{"SendAtTheBlock", "4", LinkOperation::kSendAndCheck, 2, SIGINT},
                      StopCase{"SendAtItsCheck", "4", LinkOperation::kSendAndCheck, 8, SIGHUP},
                      StopCase{"GetAtTheRecords", "5", LinkOperation::kGet, 3, SIGINT},
                      StopCase{"EverythingAtItsReset", "6x", LinkOperation::kAllInOne, 1, SIGTERM},
                      StopCase{"EverythingAtItsSend", "6x", LinkOperation::kAllInOne, 7, SIGHUP},
                      StopCase{"EverythingAtItsCheck", "6x", LinkOperation::kAllInOne, 14, SIGINT}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lampcom::testing
