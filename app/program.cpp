/*
 * Runs the program from the first screen to Q: it empties the data, shows the welcome screen, then
 * repeats passes of the main menu. The loops have no normal exit, so control leaves them by
 * exception. A Fault ends one menu pass and goes to handle_fault, RestartProgram leads back to
 * reinitialise, and QuitProgram ends run_program. The screens share the Session, above all
 * current_key, which holds the last key and is cleared between screens.
 */
#include "app/program.h"

#include <array>

#include "app/help_screens.h"
#include "app/recoveries.h"
#include "app/sub_menus.h"
#include "data/directory_listing.h"
#include "model/calendar.h"
#include "model/text_values.h"
#include "shell/control.h"
#include "shell/shell.h"
#include "views/print_all_data.h"

namespace lampcom {
namespace {

// Each entry gives row, column, text and colour. The spaces inside the quotes pad the coloured
// bars to an even width. The array size must follow the number of entries: too small won't
// compile, too large leaves blank entries at the end.
constexpr std::array<ScreenText, 13> kWelcomeTexts = {{
    {1, 32, "LAMPCOM  v2.0", kBlackOnWhite},
    {3, 6, "             WELCOME TO THE SOFTWARE ASSEMBLER                        ", kBlackOnGreen},
    {5, 6, "        FOR BEACONEER'S AMBER HAZARD WARNING LIGHTS                   ", kBlackOnGreen},
    {7, 6, "  LAMPCOM    and DATA FILES should be located under the same directory", kBlackOnGreen},
    {9, 6, "You may toggle 'H' (help) or  press 'Q' (quit) at any of the MENUS    ", kBlackOnGreen},
    {11, 6, "Pressing 'H' will give  context HELP before entering that SUB-MENU    ",
     kBlackOnGreen},
    {13, 6, "Press any key to continue AFTER you have read this screen             ",
     kBlackOnGreen},
    {18, 6, " Use is made of some DOS commands within LAMPCOM.        ", kBlackOnGreen},
    {19, 6, " Later versions of DOS (MSDOS V5) allow user to set      ", kBlackOnGreen},
    {20, 6, " configurations which may affect LAMPCOM                 ", kBlackOnGreen},
    {21, 6, "    e.g. MSDOS V5 allows DIR setup to DIR /W/P .         ", kBlackOnGreen},
    {22, 6, " This would cause the datafiles to be listed incorrectly ", kBlackOnGreen},
    {23, 6, " within LAMPCOM                                          ", kBlackOnGreen, false},
}};

constexpr std::array<ScreenText, 9> kMainMenuTexts = {{
    {3, 18, "THE MAIN MENU ROUTES YOU TO THE ACTIVITY SUB-MENUS"},
    {4, 26, "(it does not make/send/get any data)"},
    {6, 3, "Menu No..1..Create or Edit data files       (switch tables,schedule,BST/GMT)"},
    {8, 3, "Menu No..2..View, Save or Load data files   (data in ram or on disc        )"},
    {10, 3, "Menu No..3..Link to a  BEACONEER unit       (reset time, send/get data     )"},
    {12, 3, "Menu No..4..Link to a  PSION ORGANISER      (send get data files           )"},
    {14, 3, "Menu No..5..Update or blend data files      (updated data from old data    )"},
    {16, 3, "Menu No..6..View, etc. LOG(s) from PSION    (Psion log(s) sent to PC       )"},
    {18, 3, "CHOOSE.....1,2,3,4,5,6 H(elp),Q(uit) or return"},
}};

// A PC whose clock was never set reports 1980: the program then works as if
// it were 1 January 1991, keeping its own offset. Once moved on, the date goes
// on from there: a later re-initialisation sees 1991 and leaves it alone.
void clock_check(Session& s) {
  const DateTime machine = s.platform.clock.now();
  // Only the last two digits are tested. With any other year the machine's date is trusted again,
  // and an earlier offset is dropped.
  if (machine.year % 100 != 80) {
    s.clock_offset_days = 0;
    return;
  }
  // s.now() already includes the offset, so a date moved on before no longer reads as 80 and the
  // offset stays.
  if (s.now().year % 100 != 80) return;
  using namespace std::chrono;
  const sys_days from =
      year_month_day{year{machine.year}, month{static_cast<unsigned>(machine.month)},
                     day{static_cast<unsigned>(machine.day)}};
  const sys_days to = year_month_day{year{1991}, January, day{1}};
  // A machine date of 4 January 1980 gives 4015 days. Two days later the machine says 6 January
  // 1980 and s.now() says 3 January 1991.
  s.clock_offset_days = static_cast<int>((to - from).count());
}

void main_menu_pass(Session& s) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  if (s.state.help_switch == 1) help_menu(s);
  // The help menu leaves the key it was answered with; it must not count as a choice here.
  s.current_key.clear();
  clear_screen(s);
  write_at(s, 1, 1, std::string(29, ' ') + "THIS IS THE MAIN MENU" + std::string(30, ' '),
           kBlackOnGreen, false);
  set_colour(s, kBlackOnWhite);
  s.screen().locate(2, 1);
  main_menu_frame(s);
  help_indicator(s);
  draw_texts(s, kMainMenuTexts);

  // The flag is up only during this wait. The catch lowers it when key_wait throws, since the
  // session outlives this pass and the flag would otherwise stay set on later screens.
  s.state.clock_display_flag = 1;
  try {
    key_wait(s);
  } catch (...) {
    s.state.clock_display_flag = 0;
    throw;
  }
  s.state.clock_display_flag = 0;

  if (s.current_key == "\r") {
    write_at(s, 20, 20, "PRINT ALL DATA? Y/N", false);
    // The answer replaces RETURN in current_key, and the choice below is read from whatever key is
    // there by then.
    key_wait(s);
    if (is_yes(s.current_key)) print_all_data(s);
  }
  const int choice = key_value(s.current_key);
  // Any other key opens nothing, and main_menu_loop draws the menu afresh.
  if (choice >= 1 && choice <= 6) open_sub_menu(s, choice);
  s.current_key.clear();
}

}  // namespace

void reinitialise(Session& s) {
  clear_directory_lines(s);
  // This must come before s.now() is read, or the dates below would miss a new offset.
  clock_check(s);
  const DateTime t = s.now();
  s.state.todays_date_text = date_text(t.day, t.month, t.year % 100);
  s.state.working_date_text = s.state.todays_date_text;
  s.state.working_time_text = two_digits(t.hour) + ":" + two_digits(t.minute);
  s.state.complete_build_flag = 0;
  s.state.date_entry_exit_flag = 0;
  s.state.data_file_name.clear();
  clear_control_data(s.data);
  // The grid is unpacked from the control data, so the data has to be cleared first.
  unpack_day_grid(s.data);
  status_line(s);
  set_colour(s, kBlackOnWhite);
}

void clear_all_data(Session& s) {
  reinitialise(s);
}

void welcome_screen(Session& s) {
  clear_screen(s);
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  s.screen().locate(1, 1);
  sub_menu_frame(s);
  start_up_tone(s);
  draw_texts(s, kWelcomeTexts);
  key_wait(s);
  s.current_key.clear();
}

void main_menu_loop(Session& s) {
  for (;;) {
    try {
      main_menu_pass(s);
    } catch (const Fault& fault) {
      handle_fault(s, fault);
    }
  }
}

void run_program(Session& s) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  // Set once, outside the loop, so a restart doesn't set it again.
  s.state.directory_page_flag = 1;
  try {
    for (;;) {
      try {
        reinitialise(s);
        welcome_screen(s);
        main_menu_loop(s);
      } catch (const RestartProgram&) {
        // Back to the welcome screen with empty data; help keeps its value.
      }
    }
  } catch (const QuitProgram&) {
    // QuitProgram is caught outside the loop, so it ends the program from any screen; exceptions
    // not named here pass to the caller.
    set_colour(s, kWhiteOnBlack);
    clear_screen(s);
  }
}

}  // namespace lampcom
