#include "app/recoveries.h"

#include <array>
#include <exception>

#include "app/program.h"
#include "app/sub_menus.h"
#include "blend/update_blend.h"
#include "data/data_files.h"
#include "data/load_save_delete.h"
#include "psion/psion_link.h"
#include "shell/link_records.h"
#include "shell/no_reply_advice.h"
#include "shell/shell.h"
#include "views/from_to_extraction.h"

namespace lampcom {
namespace {

constexpr std::array<ScreenText, 2> kSerialLinkMessage = {{
    {18, 4, "There has been a break in the RS232C SERIAL LINK", kBlackOnGreen},
    {19, 4, "We are returning to the BEACONEER link menu     ", kBlackOnGreen},
}};

constexpr std::array<ScreenText, 2> kUnexpectedErrorMessage = {{
    {20, 12, "There has been an unexpected error                 ", kBlackOnWhite},
    {21, 12, "We are restarting the program all data will be lost", kBlackOnWhite},
}};

// Not a word came back: the next step, in the operator's words, on the
// rows the register's note leaves free.
void no_reply_next_step(Session& s, const NoReplyError& silent) {
  const NoReplyAdvice advice = no_reply_advice(s, silent);
  write_at(s, 20, 4, within_row(advice.waited, 4), kBlackOnGreen);
  write_at(s, 22, 4, within_row(advice.other_port, 4), kBlackOnGreen);
  write_at(s, 23, 4, within_row(advice.ports, 4), kBlackOnGreen);
}

void run_recovery(Session& s, const Fault& fault) {
  switch (s.recovery) {
    case Recovery::kNone:
      report_unhandled_fault(s, fault);
      return;
    case Recovery::kSerialLink:
      serial_link_recovery_message(s, fault);
      open_sub_menu(s, 3);
      return;
    case Recovery::kDiscFault:
      disc_fault_message(s, fault.what());
      load_save_delete_menu_at_name_prompt(s);
      return;
    case Recovery::kStartDate:
      start_date_recovery(s);
      return;
    case Recovery::kUnexpectedError:
      unexpected_error_recovery(s);
      return;
    case Recovery::kPsionFile:
      psion_file_recovery_message(s, fault);
      open_sub_menu(s, 4);
      return;
    case Recovery::kScheduleFileName:
    case Recovery::kScheduleName:
    case Recovery::kScheduleRead:
    case Recovery::kOldFile:
    case Recovery::kNextFile:
    case Recovery::kSwitchTableFile:
    case Recovery::kNewFileName:
      resume_blend_after_fault(s);
      open_sub_menu(s, 5);
      return;
  }
}

}  // namespace

void report_unhandled_fault(Session& s, const Fault& fault) {
  clear_rows(s, 17);
  write_at(s, 20, 1, within_row(std::string(" The operation was stopped: ") + fault.what(), 1),
           kBlackOnGreen);
  write_at(s, 21, 1, " The data in memory has not been changed", kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  press_any_key(s);
  clear_rows(s, 17);
}

void serial_link_recovery_message(Session& s, const Fault& fault) {
  clear_rows(s, 17);
  draw_texts(s, kSerialLinkMessage);
  // What broke, so the operator knows what to fix: the device and the
  // system's reason.
  if (const auto* silent = dynamic_cast<const NoReplyError*>(&fault))
    no_reply_next_step(s, *silent);
  else
    write_at(s, 20, 4, within_row(fault.what(), 4), kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  show_register_note(s, 21, 4);
  press_any_key(s);
  clear_rows(s, 17);
}

void unexpected_error_recovery(Session& s) {
  clear_rows(s, 17);
  draw_texts(s, kUnexpectedErrorMessage);
  press_any_key(s);
  restart(s);
}

void psion_file_recovery_message(Session& s, const Fault& fault) {
  write_at(s, 20, 10, "There has been a file creation/load error          ", kBlackOnGreen);
  write_at(s, s.screen().row(), 1, "Aborting COMMS activity and returning to PSION menu");
  // What failed (the file, the disc's or the link's reason), so the
  // operator knows what to fix, as the serial link recovery shows it.
  show_psion_fault_reason(s, fault, s.screen().row());
  set_colour(s, kBlackOnWhite);
  show_register_note(s, 23, 1);
  press_any_key(s);
  s.current_key.clear();
}

void handle_fault(Session& s, const Fault& fault) {
  // The place a recovery continues at can fault in its turn; that fault goes
  // to whatever recovery is current by then, never out of the program.
  // Held whole, not copied as a Fault: a recovery reads its kind.
  const Fault* pending = &fault;
  std::exception_ptr held;
  for (;;) {
    try {
      run_recovery(s, *pending);
      return;
    } catch (const Fault& next) {
      held = std::current_exception();
      pending = &next;
    }
  }
}

}  // namespace lampcom
