#include "unit/unit_operations.h"

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/data_present_check.h"
#include "shell/link_records.h"
#include "shell/shell.h"
#include "unit/unit_protocol.h"
#include "unit/unit_state.h"
#include "unit/unit_timing.h"
#include "views/report.h"

namespace lampcom {
namespace {

using unit::UnitLink;

// Drawn in this order: the key line goes last, between the other two.
constexpr std::array<ScreenText, 3> kHardCopyPrompt = {{
    {20, 10, "     AFTER MAKING SURE THAT YOUR PRINTER IS ON AND CONNECTED     ", kBlackOnGreen},
    {22, 10, "             ( otherwise you will get screen only )              ", kBlackOnGreen},
    {21, 10, "  PRESS 'P' IF YOU WANT HARD COPY ELSE PRESS ANY OTHER KEY       ", kBlackOnGreen},
}};

constexpr int kReportColumn = 10;
constexpr int kClockReportRow = 10;
constexpr int kCheckReportRow = 19;

// Where the note of a record not kept goes on each operation's screen: rows
// that its result leaves free.
constexpr int kClockNoteRow = 16, kClockNoteCol = 10;
constexpr int kResetNoteRow = 23, kResetNoteCol = 20;
constexpr int kCheckNoteRow = 23, kCheckNoteCol = 10;
constexpr int kGetNoteRow = 20, kGetNoteCol = 10;
constexpr int kRefusedNoteRow = 20, kRefusedNoteCol = 10;

std::vector<std::uint8_t> data_bytes(const ScheduleBlock& block, const SwitchRecords& records) {
  std::vector<std::uint8_t> bytes(block.begin(), block.end());
  for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  return bytes;
}

UnitLink link_of(Session& s) {
  return UnitLink(s.platform.serial, s.platform.clock);
}

bool printing(const Session& s) {
  return unit_state(s).report_print_choice == "P" || unit_state(s).report_print_choice == "p";
}

// A report line: shown at its row, then printed when the operator chose P.
void report_line(Session& s, int row, const std::string& text) {
  write_at(s, row, kReportColumn, text);
  if (printing(s)) s.printer.print_line(text);
}

// Runs `body` as one printed report when the operator chose P. A printer
// that fails shows its fault and ends the operation (false); the choice goes
// with it.
bool with_report(Session& s, const std::function<void()>& body) {
  if (!printing(s)) {
    body();
    return true;
  }
  bool finished = false;
  printed_report(s, [&] {
    body();
    finished = true;
  });
  if (!finished) unit_state(s).report_print_choice.clear();
  return finished;
}

// Opens the port and wakes the unit; "RS232 port now open " stays on the
// screen, and black on green stays in force for what the operation shows.
void open_unit_port(Session& s, UnitLink& link) {
  link.open();
  write_at(s, 18, 10, "RS232 port now open ", kBlackOnGreen, false);
  link.wake_up_pause();
}

void hard_copy_prompt(Session& s) {
  draw_texts(s, kHardCopyPrompt);
  key_wait(s);
  unit_state(s).report_print_choice = s.current_key;
}

// The unit's number and clock over the open link, closed after; the
// record names the unit.
std::pair<int, unit::ClockComparison> read_number_and_clock(Session& s, UnitLink& link,
                                                            OperationRecord& rec) {
  const int number = link.read_unit_number();
  link.settle_pause();
  const unit::UnitClock unit_clock = link.read_clock();
  link.close();
  const unit::ClockComparison c = unit::compare_clocks(unit_clock, s.now());
  rec->unit_number = number;
  rec->unit_number_read = true;
  return {number, c};
}

// The unit's clock and its error as the record keeps them.
void record_unit_clock(OperationRecord& rec, const unit::ClockComparison& c) {
  rec->unit_clock = c.unit_date_text + " " + c.unit_time_text;
  rec->gross_error = c.error_text == "GROSS ERROR";
  if (!rec->gross_error) rec->clock_error = std::stol(c.error_text);
}

// Steps 3 to 6 of the clock read: the unit's number and clock, the report.
// Alone (option 1) the record is kept before the report is shown.
void clock_report(Session& s, OperationRecord& rec, bool alone) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  UnitLink link = link_of(s);
  open_unit_port(s, link);
  const auto [number, c] = read_number_and_clock(s, link, rec);
  // Option 6 with the unit read first keeps the clock as it was before its
  // reset: that error is the drift.
  if (!rec->clock_before_reset) record_unit_clock(rec, c);
  if (alone) rec.keep();
  set_colour(s, kBlackOnGreen);
  const std::string lines[] = {
      "BEACONEER UNIT No...." + unit::number_text(number) + "          DATE        TIME        ",
      "                                  DD MM YY    HH MM SS       ",
      "TIME IN COMPUTER.................." + c.pc_date_text + "    " + c.pc_time_text + "       ",
      "TIME IN BEACONEER UNIT............" + c.unit_date_text + "    " + c.unit_time_text +
          "       ",
      "TIME ERROR........................................." + c.error_text + "        ",
  };
  int row = kClockReportRow;
  for (const auto& line : lines) report_line(s, row++, line);
  if (alone) show_register_note(s, kClockNoteRow, kClockNoteCol);
  if (printing(s)) s.printer.print_line();
  s.platform.clock.pause(unit::kClockReportHold, timing::PauseKind::kHeld);
}

// The check: reads everything back into the unit copies, shows both sums.
// The record is kept before they are shown.
void check(Session& s, OperationRecord& rec) {
  UnitLink link = link_of(s);
  open_unit_port(s, link);
  report_line(s, kCheckReportRow,
              "Checking Data in BEACONEER unit against ........." + s.state.data_file_name);
  const ScheduleBlock block = link.read_schedule_block();
  const SwitchRecords records = link.read_records(/*paced=*/true);
  link.close();
  s.data.unit_schedule_block = block;
  s.data.unit_records = records;
  const long pc_sum = unit::pc_checksum(s.data.schedule_block, s.data.records);
  const long unit_sum = unit::unit_checksum(block, records);
  rec->proof = data_bytes(block, records);
  rec->pc_checksum = pc_sum;
  rec->unit_checksum = unit_sum;
  rec->agreed = pc_sum == unit_sum;
  rec.keep();
  write_at(s, kCheckReportRow, 1, std::string(76, ' '), kBlackOnWhite);
  set_colour(s, kBlackOnGreen);
  report_line(s, 19, "Checking Data in BEACONEER unit against ........." + s.state.data_file_name);
  report_line(
      s, 20,
      "The checksum of the data in the Personal computer is....." + unit::number_text(pc_sum));
  report_line(
      s, 21,
      "The checksum of the data in the BEACONEER unit is........" + unit::number_text(unit_sum));
  report_line(s, 22, "If the checksums agree then TRANSMISSION OR CHECK of data  OK");
  show_register_note(s, kCheckNoteRow, kCheckNoteCol);
  if (printing(s)) s.printer.print_line();
  set_colour(s, kBlackOnWhite);
}

// The end of every check, once its report has gone to the printer.
void after_check(Session& s) {
  unit_state(s).report_print_choice.clear();
  press_any_key(s);
}

// The send; false when the data-present check refused it (the record of a
// refused send is kept before the warning shows).
bool send(Session& s, OperationRecord& rec) {
  if (schedule_sum(s.data) == 0 || changeover_sum(s.data) == 0) {
    rec->outcome = "refused: no data in memory";
    rec.keep();
    show_register_note(s, kRefusedNoteRow, kRefusedNoteCol);
  }
  if (!data_present_check(s)) return false;
  rec->data = data_bytes(s.data.schedule_block, s.data.records);
  UnitLink link = link_of(s);
  open_unit_port(s, link);
  link.send_schedule_block(s.data.schedule_block);
  link.send_records(s.data.records);
  // Every byte is on the wire before "Data sent" can be shown.
  link.settle_pause();
  link.close();
  write_at(s, 18, 40, "Data sent");
  save_tone(s);
  set_colour(s, kBlackOnWhite);
  return true;
}

// Alone (option 2) the record is kept before the message is shown.
void clock_reset(Session& s, OperationRecord& rec, bool alone) {
  UnitLink link = link_of(s);
  open_unit_port(s, link);
  link.set_clock(s.now());
  link.drain();
  if (alone) rec.keep();
  write_at(s, 22, 20, ".....Time and Date Reset");
  if (alone) show_register_note(s, kResetNoteRow, kResetNoteCol);
  s.platform.clock.pause(unit::kResetMessageHold, timing::PauseKind::kHeld);
  link.close();
}

// The unit's number and clock, for the record alone, with the requests the
// clock read makes; nothing on the screen. Where the unit does not answer,
// the operation goes on as before and its record says why.
void read_unit_for_record(Session& s, OperationRecord& rec, bool resets) {
  UnitLink link = link_of(s);
  try {
    link.open();
    link.wake_up_pause();
    record_unit_clock(rec, read_number_and_clock(s, link, rec).second);
    rec->clock_before_reset = resets;
  } catch (const SerialError& e) {
    try {
      link.close();
    } catch (const SerialError&) {
      // Closed again by the operation's own opening.
    }
    rec.add_note(std::string("the unit's number was not read first (") + e.what() + ")");
  }
}

// One operation with its record. Only what the operation itself reads
// names the unit, unless the unit is read first.
template <class Body>
void recorded(Session& s, LinkOperation operation, Body body) {
  OperationRecord rec(s, operation);
  rec.run([&] {
    if (unit_state(s).read_unit_first && operation != LinkOperation::kClockRead) {
      read_unit_for_record(
          s, rec, operation == LinkOperation::kClockReset || operation == LinkOperation::kAllInOne);
      rec.renew_intent_at_next_write();
    }
    body(rec);
  });
}

}  // namespace

void unit_clock_read(Session& s) {
  recorded(s, LinkOperation::kClockRead, [&](OperationRecord& rec) {
    hard_copy_prompt(s);
    if (!with_report(s, [&] { clock_report(s, rec, true); })) {
      rec->outcome = "stopped: the printer failed";
      return;
    }
    unit_state(s).report_print_choice.clear();
    save_tone(s);
    press_any_key(s);
  });
}

void unit_clock_reset(Session& s) {
  recorded(s, LinkOperation::kClockReset, [&](OperationRecord& rec) { clock_reset(s, rec, true); });
}

void unit_check(Session& s) {
  recorded(s, LinkOperation::kCheck, [&](OperationRecord& rec) {
    bool checked = false;
    with_report(s, [&] {
      check(s, rec);
      checked = true;
    });
    if (checked) after_check(s);
  });
}

void unit_send_and_check(Session& s) {
  recorded(s, LinkOperation::kSendAndCheck, [&](OperationRecord& rec) {
    bool checked = false;
    with_report(s, [&] {
      if (!send(s, rec)) return;
      check(s, rec);
      checked = true;
    });
    if (checked) after_check(s);
  });
}

void unit_get(Session& s) {
  recorded(s, LinkOperation::kGet, [&](OperationRecord& rec) {
    // What was got comes from the unit, not from the file on the status line.
    rec->data_file.clear();
    UnitLink link = link_of(s);
    open_unit_port(s, link);
    write_at(s, 23, 1, "Getting data from BEACONEER unit");
    // Everything arrives into storage of its own: a break leaves the data in
    // memory as it was, never the unit's block with the old records.
    ControlData received = s.data;
    received.schedule_block = link.read_schedule_block();
    received.records = link.read_records(/*paced=*/false);
    link.close();
    rec->data = data_bytes(received.schedule_block, received.records);
    rec.keep();
    decode_switch_table_records(received);
    unpack_day_grid(received);
    s.data = std::move(received);
    write_at(s, 18, 10, "RS232 port now closed");
    write_at(s, 23, 45, "Data now in the computer");
    show_register_note(s, kGetNoteRow, kGetNoteCol);
    set_colour(s, kBlackOnWhite);
    press_any_key(s);
  });
}

void unit_send_and_check_everything(Session& s) {
  recorded(s, LinkOperation::kAllInOne, [&](OperationRecord& rec) {
    clock_reset(s, rec, false);
    hard_copy_prompt(s);
    bool checked = false;
    const bool printed = with_report(s, [&] {
      clock_report(s, rec, false);
      save_tone(s);
      if (!send(s, rec)) return;
      check(s, rec);
      checked = true;
    });
    if (!printed) rec->outcome = "stopped: the printer failed";
    if (checked) after_check(s);
  });
}

}  // namespace lampcom
