// The six operations of the BEACONEER link menu, in-process, against a
// simulated unit on the fake serial port.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/unit_fixture.h"
#include "unit/unit_protocol.h"
#include "unit/unit_timing.h"
#include "unit/unit_state.h"

namespace lampcom::testing {
namespace {

// Lays the parts end to end in the order given, so that one whole port opening compares as a
// single flat byte string.
Bytes concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The four record commands as the send puts them on the wire. Records count from 1 for the
// protocol and from 0 in the array; each command is its letter, a binary index and 48 data bytes,
// so this is 4 * 50 = 200 bytes.
Bytes records_sent(const SwitchRecords& records) {
  Bytes out;
  for (int r = 1; r <= 4; ++r) {
    // The command takes the record number 1 to 4 and lowers it itself for the wire, so r must not
    // be lowered here too.
    const Bytes one = unit::write_record_command(r, records[r - 1]);
    out.insert(out.end(), one.begin(), one.end());
  }
  return out;
}

// What a check or a get sends: the wake-up byte, '1' for the schedule block, then '5' with the
// record index. The indexes 0 to 3 are binary values, not the digits '0' to '3'.
const Bytes kReadBack = {0x7F, '1', '5', 0, '5', 1, '5', 2, '5', 3};

bool shows_link_menu(const Harness& h) {
  return h.screen.contains("OPTION No. 3 menu  links you to a BEACONEER unit");
}

// Both labels are padded with dots to one length, so the two sums stand under each other.
// number_text brings its own leading space, so a sum of 48 ends the line as "..... 48".
std::string checksum_line(bool pc, long sum) {
  return std::string(pc ? "The checksum of the data in the Personal computer is....."
                        : "The checksum of the data in the BEACONEER unit is........") +
         unit::number_text(sum);
}

// One keypress runs two port openings, the send and then the check, each with its own wake-up
// byte. The copy taken before the menu is the reference for the wire bytes and for the memory
// afterwards.
TEST(UnitSend, Option4PutsTheDataOnTheWireThenReadsItBackAndTheSumsAgree) {
  UnitFixture f;
  f.load();
  const ControlData before = f.h.session.data;
  f.menu("4");
  ASSERT_EQ(f.h.serial.opens, 2);
  const Bytes block_out = unit::write_block_command(before.schedule_block);
  // Index 0 is the command byte '0', so index 21 is byte 21 of the block counted from 1.
  EXPECT_EQ(block_out[21], 0x00) << "0x53 goes out as 0x00";
  EXPECT_EQ(f.opening(0), concat({{0x7F}, block_out, records_sent(before.records)}));
  EXPECT_EQ(f.opening(1), kReadBack);
  EXPECT_TRUE(f.h.was_shown(18, 40, "Data sent"));
  EXPECT_TRUE(f.h.was_shown(18, 10, "RS232 port now open "));
  // The PC sum counts a 0x53 in the block as zero because the unit receives 0x00 in its place;
  // otherwise the two lines could not show the same number.
  const long sum = unit::pc_checksum(before.schedule_block, before.records);
  // Without this, a load that left everything zero would let both checksum lines agree at 0 and
  // prove nothing.
  EXPECT_NE(sum, 0);
  EXPECT_TRUE(f.h.has_text(20, 10, checksum_line(true, sum))) << f.h.dump();
  EXPECT_TRUE(f.h.has_text(21, 10, checksum_line(false, sum))) << f.h.dump();
  EXPECT_TRUE(f.h.has_text(19, 10, "Checking Data in BEACONEER unit against .........KEEP.189"));
  EXPECT_TRUE(
      f.h.has_text(22, 10, "If the checksums agree then TRANSMISSION OR CHECK of data  OK"));
  EXPECT_EQ(f.h.colour(20, 10), kBlackOnGreen);
  // "Data sent" came once every byte had been drained.
  ASSERT_FALSE(f.h.serial.drained_at.empty());
  // 592 bytes in all: the wake-up byte, the 391 of the block command and the 200 of the records.
  EXPECT_GE(*std::max_element(f.h.serial.drained_at.begin(), f.h.serial.drained_at.end()),
            block_out.size() + 201);
  // The send changes nothing in memory; the check fills the unit copies.
  EXPECT_EQ(f.h.session.data.schedule_block, before.schedule_block);
  EXPECT_EQ(f.h.session.data.records, before.records);
  EXPECT_EQ(f.h.session.data.unit_records, before.records);
  // Compared with the unit's own block and not with the one sent, since the two differ wherever a
  // 0x53 went out as 0x00.
  EXPECT_EQ(f.h.session.data.unit_schedule_block, f.unit.block);
  EXPECT_EQ(f.h.serial.closes, 2);
  f.h.type(" ");
  f.h.wait();
  EXPECT_TRUE(shows_link_menu(f.h));
}

// The warning comes before the port is opened, so a unit is never overwritten with an empty
// schedule.
TEST(UnitSend, Option4WithNothingLoadedWarnsAndSendsNoByte) {
  UnitFixture f;
  f.menu("4");
  EXPECT_TRUE(f.h.screen.contains("NO DATA FILE")) << f.h.dump();
  EXPECT_EQ(f.h.serial.opens, 0);
  EXPECT_TRUE(f.h.serial.written.empty());
}

// Unlike the send, the check runs with no file loaded. The 48 bytes of record 1 set to 1 give the
// unit's sum of 48, while the computer's empty data gives 0.
TEST(UnitCheck, AFreshStartShowsAPcChecksumOf0) {
  UnitFixture f;
  f.unit.records[0].fill(1);
  f.menu("3");
  EXPECT_TRUE(f.h.has_text(20, 10, checksum_line(true, 0))) << f.h.dump();
  EXPECT_TRUE(f.h.has_text(21, 10, checksum_line(false, 48)));
  EXPECT_EQ(f.opening(0), kReadBack);
}

TEST(UnitGet, Option5BringsTheUnitsDataIntoMemoryAndKeepsTheFileName) {
  UnitFixture f;
  f.load(5);
  // Different data from the loaded file, so that finding it in memory proves it came over the
  // wire. The block is the first 390 bytes and the records follow, 48 each.
  const Bytes other = control_data_file(1, 4, 92, 77);
  std::copy_n(other.begin(), 390, f.unit.block.begin());
  for (int r = 0; r < 4; ++r)
    std::copy_n(other.begin() + 390 + 48 * r, 48, f.unit.records[r].begin());
  f.menu("5");
  EXPECT_EQ(f.opening(0), kReadBack);
  EXPECT_EQ(f.h.session.data.schedule_block, f.unit.block);
  EXPECT_EQ(f.h.session.data.records, f.unit.records);
  // The expected grid, date text and switch times are worked out here from the unit's raw bytes,
  // which shows that the get also refreshes the decoded fields and not just the bytes.
  ControlData decoded;
  decoded.schedule_block = f.unit.block;
  decoded.records = f.unit.records;
  decode_switch_table_records(decoded);
  unpack_day_grid(decoded);
  EXPECT_EQ(f.h.session.data.day_grid, decoded.day_grid);
  EXPECT_EQ(f.h.session.data.start_date_text, decoded.start_date_text);
  EXPECT_EQ(f.h.session.data.switch_times, decoded.switch_times);
  EXPECT_EQ(f.h.session.state.data_file_name, "KEEP.189");
  EXPECT_TRUE(f.h.has_text(23, 1, "Getting data from BEACONEER unit"));
  EXPECT_TRUE(f.h.has_text(23, 45, "Data now in the computer"));
  EXPECT_TRUE(f.h.has_text(18, 10, "RS232 port now closed"));
}

// The unit's clock runs 5 seconds ahead, which gives 10:30:05 against 10:30:00 and an error of 5.
// The 'P' is typed ahead and answers the hard copy question.
TEST(UnitClock, Option1ShowsTheReportAndPrintsItWithP) {
  UnitFixture f({}, 5);
  f.menu("1P");
  EXPECT_TRUE(
      f.h.was_shown(21, 10, "  PRESS 'P' IF YOU WANT HARD COPY ELSE PRESS ANY OTHER KEY       "));
  EXPECT_TRUE(
      f.h.was_shown(20, 10, "     AFTER MAKING SURE THAT YOUR PRINTER IS ON AND CONNECTED     "));
  const std::vector<std::string> report = {
      "BEACONEER UNIT No.... 1234          DATE        TIME        ",
      "                                  DD MM YY    HH MM SS       ",
      "TIME IN COMPUTER..................22:12:26    10:30:00       ",
      "TIME IN BEACONEER UNIT............22:12:26    10:30:05       ",
      "TIME ERROR......................................... 5        ",
  };
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(f.h.has_text(10 + i, 10, report[i])) << i << f.h.dump();
  std::vector<std::string> printed = report;
  // The printer gets the five screen rows and then one empty line.
  printed.push_back("");
  EXPECT_EQ(f.h.printer.lines, printed);
  // A single opening fetches the unit number and the clock with two commands.
  EXPECT_EQ(f.opening(0), (Bytes{0x7F, '6', '3'}));
  EXPECT_TRUE(f.h.screen.contains("PRESS ANY KEY TO CONTINUE"));
  EXPECT_EQ(f.h.speaker.tones.size(), 1u);  // the save tone
  f.h.type(" ");
  f.h.wait();
  EXPECT_TRUE(shows_link_menu(f.h));
  // A finished report empties the choice, so it cannot answer for a later one.
  EXPECT_TRUE(unit_state(f.h.session).report_print_choice.empty());
}

// 'x' declines the hard copy and the space leaves the finished report, which brings the link menu
// back.
TEST(UnitClock, Option1WithAnotherKeyPrintsNothing) {
  UnitFixture f;
  f.menu("1x ");
  EXPECT_TRUE(f.h.printer.lines.empty());
  EXPECT_TRUE(shows_link_menu(f.h));
}

// The unit starts an hour slow and ends with no offset. The opening has two 0x7F bytes because the
// clock command carries one of its own after the wake-up.
TEST(UnitClock, Option2SetsTheUnitsClockAndShowsTheMessageDuringThePause) {
  UnitFixture f({}, -3600);
  f.menu("2");
  EXPECT_TRUE(f.h.was_shown(22, 20, ".....Time and Date Reset"));
  EXPECT_TRUE(shows_link_menu(f.h));
  // The message lives only as long as the pause: the menu has replaced it by now, so only the
  // record of what was shown still has it.
  EXPECT_FALSE(f.h.screen.contains("Time and Date Reset"));
  // 22 December 2026 10:30:00 and the wake-up pause.
  EXPECT_EQ(f.opening(0), (Bytes{0x7F, 0x7F, '2', 0x26, 0x12, 0x22, 0x10, 0x30, 0x00}));
  EXPECT_EQ(f.unit.clock_offset(), 0);
}

// Four openings in a fixed order: set the clock, read it for the report, send the data, check it.
// The 7 seconds of error are gone from the printed report because the setting comes first.
TEST(UnitEverything, Option6WithPPrintsTenLinesAndTwoEmptyOnesInOrder) {
  UnitFixture f({}, 7);
  f.load();
  f.menu("6P");
  const auto& lines = f.h.printer.lines;
  ASSERT_EQ(lines.size(), 12u) << ::testing::PrintToString(lines);
  // A find that may only match at position 0, which makes it a test of how the line starts.
  EXPECT_EQ(lines[0].rfind("BEACONEER UNIT No.... 1234", 0), 0u);
  EXPECT_EQ(lines[4], "TIME ERROR......................................... 0        ");
  EXPECT_EQ(lines[5], "");
  const std::string first = "Checking Data in BEACONEER unit against .........KEEP.189";
  EXPECT_EQ(lines[6], first);
  // The heading of the check is expected on paper twice in a row.
  EXPECT_EQ(lines[7], first);
  const long sum = unit::pc_checksum(f.h.session.data.schedule_block, f.h.session.data.records);
  EXPECT_EQ(lines[8], checksum_line(true, sum));
  EXPECT_EQ(lines[9], checksum_line(false, sum));
  EXPECT_EQ(lines[10], "If the checksums agree then TRANSMISSION OR CHECK of data  OK");
  EXPECT_EQ(lines[11], "");
  ASSERT_EQ(f.h.serial.opens, 4);
  // The wake-up byte and the eight bytes of the clock command.
  EXPECT_EQ(f.opening(0).size(), 9u);
  const Bytes reset = f.opening(0);
  EXPECT_EQ(Bytes(reset.begin(), reset.begin() + 3), (Bytes{0x7F, 0x7F, '2'}));
  EXPECT_EQ(f.opening(1), (Bytes{0x7F, '6', '3'}));
  EXPECT_EQ(f.opening(2).size(), 1u + 391 + 200);
  EXPECT_EQ(f.opening(3), kReadBack);
  f.h.type(" ");
  f.h.wait();
  EXPECT_TRUE(shows_link_menu(f.h));
  EXPECT_TRUE(unit_state(f.h.session).report_print_choice.empty());
}

// The two openings are the clock's setting and its reading; the missing file is noticed before a
// third one for the send.
TEST(UnitEverything, Option6WithNothingLoadedStopsAfterTheClock) {
  UnitFixture f;
  f.menu("6x");
  EXPECT_TRUE(f.h.screen.contains("NO DATA FILE")) << f.h.dump();
  EXPECT_EQ(f.h.serial.opens, 2);
}

// Every way the link can break ends in the serial link recovery with the
// reason on row 20, sub-menu 3 again, and the data in memory as it was.
struct BreakCase {
  const char* name;
  const char* keys;
  // Called after the data is loaded and before any key is typed, so it may replace the unit or set
  // faults on the port.
  std::function<void(UnitFixture&)> arrange;
  const char* reason;
};

// Cases print as their names.
template <typename Case>
requires requires(const Case& c) {
  c.name;
}
// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case types. The constraint keeps it off types that have no name member.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class LinkBreak : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LinkBreak, EndsInTheRecoveryWithTheReasonAndTheDataUnchanged) {
  UnitFixture f;
  f.load();
  const Bytes other = control_data_file(1, 4, 92, 77);
  std::copy_n(other.begin(), 390, f.unit.block.begin());
  GetParam().arrange(f);
  // Taken after the fault is arranged and just before the keys, so any difference later comes from
  // the broken operation itself.
  const ControlData before = f.h.session.data;
  f.menu(GetParam().keys);
  EXPECT_TRUE(f.h.has_text(18, 4, "There has been a break in the RS232C SERIAL LINK"))
      << f.h.dump();
  EXPECT_TRUE(f.h.has_text(19, 4, "We are returning to the BEACONEER link menu     "));
  EXPECT_TRUE(f.h.has_text(20, 4, GetParam().reason)) << f.h.dump();
  EXPECT_EQ(f.h.colour(20, 4), kBlackOnGreen);
  EXPECT_FALSE(f.h.serial.is_open) << "the port is given back at the break";
  EXPECT_EQ(f.h.session.data.schedule_block, before.schedule_block);
  EXPECT_EQ(f.h.session.data.records, before.records);
  EXPECT_EQ(f.h.session.data.day_grid, before.day_grid);
  EXPECT_EQ(f.h.session.data.switch_times, before.switch_times);
  f.h.type(" ");
  f.h.wait();
  EXPECT_TRUE(shows_link_menu(f.h)) << f.h.dump();
  EXPECT_FALSE(f.h.screen.contains("SERIAL LINK"));
}

sim::Faults silent() {
  sim::Faults f;
  f.silent = true;
  return f;
}
sim::Faults cut_replies() {
  sim::Faults f;
  f.cut_replies = true;
  return f;
}
// The unit answers this many commands and then goes quiet. With 1, a get receives the block and
// breaks at the first record.
sim::Faults stop_after(int commands) {
  sim::Faults f;
  f.stop_after = commands;
  return f;
}

// Puts a wholly new unit in the fixture, so a block or records written to the old one do not carry
// over. The clock lambda refers to f, which must therefore outlive the unit.
UnitFixture& with_faults(UnitFixture& f, sim::Faults faults) {
  f.unit = sim::SimulatedUnit(
      1234, 0, [&f] { return f.h.clock.now(); }, faults);
  return f;
}

// A unit that goes quiet, at whatever point, gives one fixed reason, while a fault of the port
// shows the port's own text. The limit of 100 falls inside the block command, so that send breaks
// before its first record.
INSTANTIATE_TEST_SUITE_P(
    Faults, LinkBreak,
    ::testing::Values(BreakCase{"SilentUnitOnCheck", "3",
                                [](UnitFixture& f) { with_faults(f, silent()); },
                                "the link stopped answering"},
                      BreakCase{"ReplyCutShortOnGet", "5",
                                [](UnitFixture& f) { with_faults(f, cut_replies()); },
                                "the link stopped answering"},
                      BreakCase{"UnitStopsAfterTheBlockOnGet", "5",
                                [](UnitFixture& f) { with_faults(f, stop_after(1)); },
                                "the link stopped answering"},
                      BreakCase{"UnitStopsInTheClockRead", "1x",
                                [](UnitFixture& f) { with_faults(f, stop_after(1)); },
                                "the link stopped answering"},
                      BreakCase{"DeviceGoneDuringTheSend", "4",
                                [](UnitFixture& f) { f.h.serial.fail_writes_after = 100; },
                                "/dev/ttyUSB0: the device has gone away (Input/output error)"},
                      BreakCase{"DeviceMissing", "1x",
                                [](UnitFixture& f) {
                                  // The open itself fails, so the recovery has to work without a
                                  // byte having been exchanged.
                                  f.h.serial.fail_open = true;
                                  f.h.serial.open_error = "/dev/ttyS0: No such file or directory";
                                },
                                "/dev/ttyS0: No such file or directory"},
                      BreakCase{"DeviceHeldByAnotherProgram", "2",
                                [](UnitFixture& f) {
                                  f.h.serial.fail_open = true;
                                  f.h.serial.open_error = "/dev/ttyUSB0: in use by another program";
                                },
                                "/dev/ttyUSB0: in use by another program"},
                      BreakCase{"SilentUnitInOption6", "6P",
                                [](UnitFixture& f) { with_faults(f, stop_after(3)); },
                                "the link stopped answering"}),
    [](const auto& info) { return std::string(info.param.name); });

// The choice is stored before the clock is read, and the recovery leaves it alone; only a report
// that finishes or fails at the printer empties it.
TEST(UnitBreak, APrintChoiceOutlivesABrokenClockRead) {
  UnitFixture f;
  with_faults(f, silent());
  f.menu("1P ");
  EXPECT_EQ(unit_state(f.h.session).report_print_choice, "P");
}

// The two openings are the clock's setting and reading. The printer fails on the report, which
// ends option 6 before the data is sent.
TEST(UnitPrinter, APrinterFaultEndsTheReportAndTheChoice) {
  UnitFixture f;
  f.load();
  f.h.printer.fail = true;
  f.menu("6P");
  EXPECT_TRUE(f.h.screen.contains("PRINTER FAULT")) << f.h.dump();
  EXPECT_EQ(f.h.serial.opens, 2);  // no send after the failed report
  f.h.type(" ");
  f.h.wait();
  EXPECT_TRUE(shows_link_menu(f.h));
  EXPECT_TRUE(unit_state(f.h.session).report_print_choice.empty());
}

// No tone is heard, whereas a report that prints sounds the save tone once.
TEST(UnitPrinter, APrinterFaultInTheClockReadGoesStraightBackToTheMenu) {
  UnitFixture f;
  f.h.printer.fail = true;
  f.menu("1P");
  EXPECT_TRUE(f.h.screen.contains("PRINTER FAULT")) << f.h.dump();
  f.h.type(" ");
  f.h.wait();
  EXPECT_TRUE(shows_link_menu(f.h)) << f.h.dump();
  EXPECT_TRUE(f.h.speaker.tones.empty());
}

// Adds up the pauses the fake clock was asked for, so a pause added to the send or the check shows
// up here.
TEST(UnitTiming, TheOperatorWaitsOnlyThePausesChosen) {
  UnitFixture f;
  f.load();
  f.menu("4");
  using namespace unit;
  // Send: wake-up, four record gaps, settle; check: wake-up, four gaps; the
  // save tone's own pause.
  const auto expected = 2 * kWakeUpPause + 8 * kRecordGap + kSettlePause;
  EXPECT_GE(f.h.clock.slept(), expected);
  // The 200 ms leave room for the save tone's pause, which the sum does not include.
  EXPECT_LT(f.h.clock.slept(), expected + std::chrono::milliseconds(200));
  // The unit's gaps are wire timing, which tests never shorten: of all these
  // only the save tone's pause is one.
  EXPECT_EQ(f.h.clock.paused(), timing::idle(timing::kSavePause));
  // The block is the longest reply, so no single wait may be longer than its limit.
  for (const auto t : f.h.serial.timeouts) EXPECT_LE(t, reply_limit(kBlockReply));
}

}  // namespace
}  // namespace lampcom::testing
