/*
 * Draws the numbered sub-menus and carries out what is chosen in them. open_sub_menu looks the
 * number up in a table, run_sub_menu then repeats one pass after another, and a pass draws the
 * menu, waits for a key and lets run_operation turn its value into a call to an editor, view, unit
 * or PSION routine. RETURN ends the loop. The steps share the session: its current key, its flags
 * and its current recovery, which decides whether a fault is reported and the menu drawn again or
 * goes on to the caller.
 */
#include "app/sub_menus.h"

#include <array>
#include <span>

#include "app/help_screens.h"
#include "app/program.h"
#include "app/recoveries.h"
#include "blend/partial_files.h"
#include "blend/update_blend.h"
#include "data/directory_listing.h"
#include "data/load_save_delete.h"
#include "editors/bst_gmt.h"
#include "editors/larger_build.h"
#include "editors/schedule_construction.h"
#include "editors/switch_table_editor.h"
#include "psion/comms_log.h"
#include "psion/psion_link.h"
#include "psion/psion_transfer.h"
#include "shell/shell.h"
#include "unit/unit_operations.h"
#include "views/from_to_extraction.h"
#include "views/schedule_view.h"
#include "views/switch_table_view.h"

namespace lampcom {
namespace {

// Banner and texts are views, not copies: they must refer to storage that outlives the table, as
// the namespace-level arrays below do.
struct SubMenu {
  int number;
  int help_number;
  std::string_view banner;
  std::span<const ScreenText> texts;
};

// The option numbers in these texts and the choices tested in run_operation are tied together only
// by hand, so a change to one needs the same change to the other. The same holds for the other
// menus.
constexpr std::array<ScreenText, 8> kMenu1Texts = {{
    {3, 3, " The CONTROL DATA FILE is made up of three elements"},
    {4, 3, " please choose which of the elements you wish to construct or modify"},
    {6, 3, "Option..1.Construct a COMPLETELY new CONTROL DATA FILE"},
    {8, 3, "Option..2.Modify the SWITCH TABLES"},
    {10, 3, "Option..3.Modify the 12 MONTH SCHEDULE"},
    {12, 3, "Option..4.Modify the BST/GMT changeover dates"},
    {14, 3, " ENTER YOUR CHOICE (1 to 4) HERE:--"},
    {16, 3, "CHOOSE.... 1,2,3,4, H(elp),Q(uit) or return"},
}};

constexpr std::array<ScreenText, 6> kMenu2Texts = {{
    {4, 3, "1. Save/Load current Data to/from disc"},
    {6, 3, "2. View Schedule and BST/GMT dates in memory"},
    {8, 3, "3. View Switch Tables in memory"},
    {10, 3, "4. Extract FROM and TO dates from schedule"},
    {12, 3, "5. Link to BEACONEER unit"},
    {14, 3, "CHOOSE.... 1,2,3,4,5, H(elp),Q(uit) or return"},
}};

constexpr std::array<ScreenText, 7> kMenu3Texts = {{
    {4, 3, " Option..1.READ  the Date & Time in the BEACONEER UNIT"},
    {6, 3, " Option..2.RESET the Date & Time in the BEACONEER UNIT"},
    {8, 3, " Option..3.CHECK the DATA in the BEACONEER UNIT"},
    {10, 3, " Option..4.SEND  the DATA to the BEACONEER UNIT"},
    {12, 3, " Option..5.GET   the DATA file from the BEACONEER UNIT"},
    {14, 3, " Option..6.SEND and CHECK everything,with PRINT option"},
    {16, 3, "CHOOSE.... 1,2,3,4,5,6, H(elp),Q(uit) or return"},
}};

constexpr std::array<ScreenText, 8> kMenu4Texts = {{
    {3, 18, "THIS MENU ALLOWS YOU TO EXCHANGE DATA FILES "},
    {4, 18, " BETWEEN THE PC AND PSION LZ"},
    {6, 3, "OPTION No.1. Send DATA files to PSION LZ   (PC disc to PSION datapak     )"},
    {8, 3, "OPTION No.2. Get DATA files from PSION LZ  (PSION datapak to PC disc     )"},
    {10, 3, "OPTION No.3. List DATA files on PSION LZ   (allows you to see PSION files)"},
    {12, 3, "OPTION No.4. List DATA files on PC DISC    (allows you to see PC files   )"},
    {14, 3, "OPTION No.5. Get the COMMS LOG from PSION  (record of site visits etc    )"},
    {16, 3, "CHOOSE.... 1,2,3,4,5, H(elp),Q(uit) or return"},
}};

// Storage of their own: not shared with any other text.
constexpr std::array<ScreenText, 6> kMenu4Notice = {{
    {18, 9, " YOU SHOULD NOT PRESS ANY OF THESE OPTIONS UNTIL                  ", kBlackOnGreen,
     false},
    {19, 9, " The PSION Comms cable is connected and ORGCOM  running on PSION  ", kBlackOnGreen,
     false},
    {20, 9, " with the L.C.D display showing 'UNDER PC CONTROL'...'Using PAK N:", kBlackOnGreen,
     false},
    {21, 9, "                                                                  ", kBlackOnGreen,
     false},
    {22, 9, " This software will advise on the PSION  configuration and the    ", kBlackOnGreen,
     false},
    {23, 9, " remaining space for DATAFILES when using one of the above options", kBlackOnGreen,
     false},
}};

constexpr std::array<ScreenText, 8> kMenu5Texts = {{
    {3, 22, "THIS MENU MAKES NEW DATA FROM"},
    {4, 18, "SWITCH TABLES AND SCHEDULES OF YOUR CHOICE"},
    {6, 5, "OPTION No.1  Construct NEW SCHEDULES        (saved with extension  .SCH )"},
    {8, 5, "OPTION No.2  Construct NEW SWITCH TABLES    (saved with extension  .TBL )"},
    {10, 5, "OPTION No.3  Update OLD DATA files          (update several at one time )"},
    {12, 5, "OPTION No.4  Make NEW FILES from PART files (made under OPTIONS 1 & 2   )"},
    {14, 5, "OPTION No.5  Reserved for NEW ideas         (suggestions to BEACONEER   )"},
    {16, 3, "CHOOSE.... 1,2,3,4,5, H(elp),Q(uit) or return"},
}};

// The help number is the menu number plus 3, so menu 2 has help screen 5. Each banner is padded to
// 80 characters to fill row 1; a changed wording needs its blanks adjusted.
constexpr SubMenu kMenus[] = {
    {1, 4, "       OPTION No. 1 menu allows you to construct and modify data files          ",
     kMenu1Texts},
    {2, 5, "     OPTION No. 2 menu  is for viewing and sorting CONTROL DATA FILES on disc   ",
     kMenu2Texts},
    {3, 6, "          OPTION No. 3 menu  links you to a BEACONEER unit (via Comm1)          ",
     kMenu3Texts},
    {4, 7, "                OPTION No.4 menu links you to the PSION LZ                      ",
     kMenu4Texts},
    {5, 8, "          OPTION menu no. 5 allows you to 'pick and mix 'data files             ",
     kMenu5Texts},
};

// Takes the value of the key, not the key itself. A value with no line under its menu does
// nothing, and the caller simply draws the menu again.
void run_operation(Session& s, int menu, int choice) {
  switch (menu) {
    case 1:
      if (choice == 1) construct_new_file(s);
      if (choice == 2) switch_table_editor(s);
      if (choice == 3) schedule_construction(s);
      if (choice == 4) bst_gmt_routine(s);
      break;
    case 2:
      if (choice == 1) load_save_delete_menu(s);
      if (choice == 2) schedule_view(s);
      if (choice == 3) switch_table_view(s);
      if (choice == 4) from_to_extraction(s);
      // Sub-menu 3 runs nested inside this pass of sub-menu 2, so RETURN there comes back to
      // sub-menu 2. A fault that sub-menu 3 does not take itself arrives in the loop of sub-menu 2
      // next.
      if (choice == 5) open_sub_menu(s, 3);
      break;
    case 3:
      if (choice == 1) unit_clock_read(s);
      if (choice == 2) unit_clock_reset(s);
      if (choice == 3) unit_check(s);
      if (choice == 4) unit_send_and_check(s);
      if (choice == 5) unit_get(s);
      if (choice == 6) unit_send_and_check_everything(s);
      break;
    case 4:
      if (choice == 1) send_files_to_pak(s);
      if (choice == 2) get_files_from_pak(s);
      if (choice == 3) list_files_on_pak(s);
      if (choice == 4) list_pc_files(s);
      if (choice == 5) fetch_comms_log(s);
      break;
    case 5:
      if (choice == 1) new_schedule_file_option(s);
      if (choice == 2) new_switch_table_file_option(s);
      if (choice == 3) update_old_data_files(s);
      if (choice == 4) make_new_files_from_part_files(s);
      if (choice == 5) suggestions_notice(s);
      break;
  }
}

bool is_return(const SubMenu& m, const std::string& key) {
  // Sub-menu 5 looks only at the first character, so an extended key (a 0
  // byte first) is never RETURN there; elsewhere the key is RETURN itself.
  if (m.number == 5) return !key.empty() && key[0] == '\r';
  // The whole string is compared, so a longer key that merely begins with RETURN does not leave
  // the menu.
  return key == "\r";
}

// One pass of a sub-menu: returns false when the user leaves with RETURN.
bool sub_menu_pass(Session& s, const SubMenu& m) {
  // Reset on each pass, not just on entry, so a flag left by one unit operation is not carried
  // into the next.
  if (m.number == 3) {
    s.state.no_data_flag = 0;
    set_colour(s, kBlackOnWhite);
  }
  if (s.state.help_switch == 1) sub_menu_help(s, m.help_number);
  // Comes after the help screen, so a key pressed there is not still current when the menu is
  // drawn.
  s.current_key.clear();
  clear_screen(s);
  write_at(s, 1, 1, m.banner, kBlackOnGreen, false);
  set_colour(s, kBlackOnWhite);
  s.screen().locate(2, 1);
  sub_menu_frame(s);
  help_indicator(s);
  // Set again on each pass because an operation may have made another recovery current. With a
  // different one in force, run_sub_menu would pass a link fault on to its caller instead of
  // showing the serial link message.
  if (m.number == 3) make_recovery_current(s, Recovery::kSerialLink);
  draw_texts(s, m.texts);
  if (m.number == 4) draw_texts(s, kMenu4Notice);
  key_wait(s);
  if (m.number == 4) set_colour(s, kBlackOnWhite);
  // Tested ahead of the PSION check, so the operator can leave sub-menu 4 with no PSION connected.
  if (is_return(m, s.current_key)) {
    s.current_key.clear();
    return false;
  }
  // When the check fails, the key that dismissed its box is the current key.
  if (m.number == 4 && key_value(s.current_key) != 4) psion_link_check(s);
  // The key is evaluated afresh here, not kept from before the link check, because the check may
  // have replaced it. If option 1 was pressed and the check failed, the key that closed its box is
  // what selects the operation now.
  run_operation(s, m.number, key_value(s.current_key));
  s.current_key.clear();
  return true;
}

// Repeats passes until one returns false. A fault handled here ends only its pass, and the next
// one draws the menu again. A fault thrown while a message is being shown is not caught by this
// loop, since it comes from inside the handler.
void run_sub_menu(Session& s, const SubMenu& m) {
  for (;;) {
    try {
      if (!sub_menu_pass(s, m)) return;
    } catch (const Fault& fault) {
      // With no recovery current the fault is reported in whichever sub-menu it happened. The two
      // tests after it pair a recovery with its own menu: kPsionFile current in sub-menu 3, for
      // example, matches neither and is thrown on.
      if (s.recovery == Recovery::kNone) {
        report_unhandled_fault(s, fault);
      } else if (m.number == 3 && s.recovery == Recovery::kSerialLink) {
        serial_link_recovery_message(s, fault);
      } else if (m.number == 4 && s.recovery == Recovery::kPsionFile) {
        psion_file_recovery_message(s, fault);
      } else {
        throw;
      }
    }
  }
}

}  // namespace

void open_sub_menu(Session& s, int number) {
  // The search is by number, not by position, so the order of the table does not matter. A number
  // that is neither in the table nor 6 returns without showing anything.
  for (const auto& m : kMenus) {
    if (m.number == number) {
      run_sub_menu(s, m);
      return;
    }
  }
  // Sub-menu 6 is the log viewer, with a screen of its own.
  if (number == 6) log_viewer(s);
}

// Asks first, then clears, builds the switch tables, builds the schedule and changeover dates, and
// finally offers to save. The result stays in memory for the save menu to work on.
void construct_new_file(Session& s) {
  clear_screen(s);
  write_at(s, 15, 1, "N.B. ALL THE CURRENT DATA IN MEMORY WILL BE LOST,DO YOU WISH TO PROCEED Y/N",
           kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  key_wait(s);
  // Any answer other than yes returns here, before anything in memory has been touched.
  if (!is_yes(s.current_key)) return;
  s.state.directory_page_flag = 0;
  clear_all_data(s);
  // Tells the editors that this is a complete build, so they skip their check for data in memory:
  // clear_all_data has just emptied it.
  s.state.complete_build_flag = 1;
  switch_table_editor(s);
  build_schedule_and_changeover_dates(s);
  clear_screen(s);
  write_at(s, 20, 10, std::string(10, ' '), false);
  write_at(s, 15, 10, "Do you want to save the file you have just built  Y/N");
  key_wait(s);
  // Saving goes through the ordinary load and save menu, where the operator can still decline. Any
  // other answer returns to the sub-menu without writing a file.
  if (is_yes(s.current_key)) load_save_delete_menu(s);
}

void suggestions_notice(Session& s) {
  clear_screen(s);
  write_at(s, 20, 5, "We are still waiting for your telephone call with that new suggestion",
           kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  press_any_key(s);
}

// The listing has to be built before its first page can be shown. Only the PC disc is read, which
// is why sub_menu_pass makes no PSION link check for this option.
void list_pc_files(Session& s) {
  build_directory_listing(s);
  show_first_page(s);
  // The pattern list belongs to the session and also holds the old file names of an update, so it
  // is emptied once the listing is shown.
  clear_file_pattern_list(s);
  press_any_key(s);
}

}  // namespace lampcom
