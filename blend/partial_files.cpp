/*
 * Builds a schedule or a set of switch tables alone and saves it as a partial file. Both options
 * clear the control data in memory, run the editors and end in one shared name dialogue, which a
 * NameDialogue record adapts to the kind of file. The dialogue repeats ask_once until the file is
 * written or the operator gives an empty name. Write failures are treated differently: the
 * schedule relies on the session's current recovery, which must be set before its dialogue starts,
 * while the switch tables deal with a disc error on the spot.
 */
#include "blend/partial_files.h"

#include <array>
#include <span>
#include <string_view>

#include "data/data_files.h"
#include "data/directory_listing.h"
#include "editors/larger_build.h"
#include "editors/switch_table_editor.h"
#include "model/blend_names.h"
#include "platform/errors.h"
#include "shell/recovery.h"
#include "shell/shell.h"

namespace lampcom {
namespace {

// Texts that end in column 80 move the cursor on by themselves.
constexpr std::array<ScreenText, 7> kScheduleIntro = {{
    {10, 5, "The function of this  choice is to allow old schedules to be changed        ",
     kBlackOnWhite, false},
    {12, 5, "from one year to the next without affecting the switch tables.              ",
     kBlackOnWhite, false},
    {14, 5, "The NEW SCHEDULE will only be constructed once but used in as many          ",
     kBlackOnWhite, false},
    {16, 5, "CONTROL DATA FILES as you wish"},
    {18, 5, "This partial program (SCHEDULE only) will be stored with the extension .SCH ",
     kBlackOnWhite, false},
    {20, 5, "This partial program can not be transmitted outside the computer since  it  ",
     kBlackOnWhite, false},
    {22, 5, "is not a complete CONTROL DATA FILE  until SWITCH TABLE DATA has been added ",
     kBlackOnWhite, false},
}};

constexpr std::array<ScreenText, 6> kSwitchTableIntro = {{
    {12, 2, "The function of this  choice is to allow SWITCH TABLES to be built and saved"},
    {14, 2, "The SWITCH TABLES will only be constructed once but can be used in as many  "},
    {16, 2, "CONTROL DATA FILES as you wish"},
    {18, 2, "This partial program (SWITCH TABLES) will be stored with the extension .TBL "},
    {20, 2, "This partial program can not be transmitted outside the computer since  it  "},
    {22, 2, "is not a complete CONTROL DATA FILE  until SCHEDULE DATA has been added     "},
}};

// Both prompts use rows 20 to 23, inside the area that ask_once clears from row 17, so a repeated
// question does not leave remains of the last one.
constexpr std::array<ScreenText, 4> kSchedulePrompt = {{
    {20, 1, "This NEW SCHEDULE file can be named (the extension will be .SCH)"},
    {21, 1, "(     There must be more than 6 characters in the name         )"},
    {22, 1, "Please give the name under which this file is to be saved    ", kBlackOnGreen},
    {23, 1, "Press RETURN only if you wish to abort this option", kBlackOnGreen, false},
}};

constexpr std::array<ScreenText, 4> kSwitchTablePrompt = {{
    {20, 1, "This NEW SWITCH TABLE file can be named (the extension will be .TBL)"},
    {21, 1, "(     There must be more than 6 characters in the name         )    "},
    {22, 1, "Please give the name under which this file is to be saved           ", kBlackOnGreen},
    {23, 1, "Press <RETURN> by itself to avoid saving this file", kBlackOnGreen, false},
}};

constexpr std::string_view kNameTooShort = "the file name is not long enough";

// What differs between the two name dialogues.
struct NameDialogue {
  bool schedule;  // option 1: clears differently and has a recovery of its own
  std::span<const ScreenText> prompt;
  std::string_view not_saved;
  std::string_view extension;
  std::string_view named;
  std::string_view question;
  std::string_view saving;
  // Receives the name with its extension already forced on, after check_name_for_writing has
  // accepted it.
  void (*write)(Session&, const std::string&);
};

const NameDialogue kScheduleDialogue = {
    true,
    kSchedulePrompt,
    "The NEW SCHEDULE file has not been saved",
    kScheduleExtension,
    "The NEW SCHEDULE is named.......",
    "Is this name ok with you  Y/N     ",
    "We are saving,we are saving the SCHEDULE file as...",
    write_partial_schedule_file,
};

const NameDialogue kSwitchTableDialogue = {
    false,
    kSwitchTablePrompt,
    "The NEW SWITCH TABLE file has not been saved",
    kSwitchTableExtension,
    "The NEW SWITCH TABLE file is named.......",
    "Is this name ok with you  Y/N            ",
    "We are saving,we are saving the SWITCH TABLE file as...",
    write_partial_switch_table_file,
};

// kListing reads the directory again and then asks, kAsk asks over the listing already built, and
// kDone ends the dialogue, whether or not a file was saved.
enum class Next { kListing, kAsk, kDone };

// Steps 2 to 8 of the dialogue, once.
Next ask_once(Session& s, const NameDialogue& d) {
  if (d.schedule) clear_rows(s, 17);
  show_first_page(s);
  s.state.directory_page_flag = 0;
  draw_texts(s, d.prompt);
  std::string name = read_file_name(s);
  set_colour(s, kBlackOnWhite);
  // The schedule dialogue wipes the listing along with the prompt; the switch table one clears
  // only from row 17, so the rows above stay in view.
  if (d.schedule)
    clear_screen(s);
  else
    clear_rows(s, 17);

  // RETURN alone abandons the save, not the data: what was built is still in memory afterwards.
  if (name.empty()) {
    write_at(s, 23, 1, d.not_saved);
    press_any_key(s);
    return Next::kDone;
  }
  // Measured before the extension is forced, so an extension the operator typed counts towards the
  // length.
  if (name.size() < kShortestPartialName) {
    write_at(s, 23, 1, kNameTooShort, kBlackOnGreen);
    set_colour(s, kBlackOnWhite);
    press_any_key(s);
    return Next::kAsk;
  }
  name = with_forced_extension(name, d.extension);
  s.state.entered_file_name = name;
  clear_rows(s, 17);
  set_colour(s, kBlackOnGreen);
  // Only the line on the screen is fitted to the row; the name that is checked and written keeps
  // its full length.
  write_at(s, 22, 1, within_row(std::string(d.named) + name, 1));
  write_at(s, 23, 1, d.question);
  key_wait(s);
  // Any key but yes refuses the name, and the operator types a new one from the start.
  if (!is_yes(s.current_key)) return Next::kAsk;

  clear_rows(s, 17);
  write_at(s, 23, 1, within_row(std::string(d.saving) + name, 1), false);
  try {
    check_name_for_writing(name);
    // The saving message is already up at this point, so it shows that a save has begun, not that
    // it has succeeded.
    d.write(s, name);
  } catch (const DiscError& fault) {
    if (d.schedule) throw;  // the schedule file name recovery takes it
    // The switch tables have no recovery of their own: say so, ask again.
    file_name_message(s, fault.what());
    return Next::kAsk;
  }
  press_any_key(s);
  return Next::kDone;
}

// Starts with a listing. A name that is too short or refused gives kAsk and keeps that listing,
// whereas a fault taken here gives kListing, so the directory is read again before the next
// question. A fault while building the listing is caught in the same way.
void name_dialogue(Session& s, const NameDialogue& d) {
  Next next = Next::kListing;
  while (next != Next::kDone) {
    try {
      if (next == Next::kListing) build_directory_listing(s);
      next = ask_once(s, d);
    } catch (const Fault& fault) {
      // Only the schedule dialogue continues after a fault, and only while its own recovery is
      // current; everything else goes to the caller.
      if (!d.schedule || s.recovery != Recovery::kScheduleFileName) throw;
      // The file could not be written: nothing of it is on disc and the data
      // in memory is as it was, so the name is asked for again.
      file_name_message(s, fault.what());
      press_any_key(s);
      next = Next::kListing;
    }
  }
}

}  // namespace

// Expects kScheduleFileName to be the current recovery already. Without it a failed write would
// leave the dialogue instead of asking for another name.
void partial_schedule_name_dialogue(Session& s) {
  name_dialogue(s, kScheduleDialogue);
}

void partial_switch_table_name_dialogue(Session& s) {
  name_dialogue(s, kSwitchTableDialogue);
}

void new_schedule_file_option(Session& s) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  draw_texts(s, kScheduleIntro);
  // The data in memory goes as soon as the option is chosen, before the key is pressed; the switch
  // table option clears only after it.
  clear_control_data(s.data);
  // The day grid is unpacked from the schedule block, so this must follow the clearing or the grid
  // would still show the old days.
  unpack_day_grid(s.data);
  press_any_key(s);

  build_schedule_and_changeover_dates(s);

  clear_screen(s);
  write_at(s, 1, 1, "SCHEDULE & BST/GMT construction now complete", kBlackOnGreen);
  // Made current only once the building is over, so that a fault in the editors is not answered
  // with a question about a file name.
  make_recovery_current(s, Recovery::kScheduleFileName);
  set_colour(s, kBlackOnWhite);
  partial_schedule_name_dialogue(s);
}

void new_switch_table_file_option(Session& s) {
  set_colour(s, kBlackOnWhite);
  clear_screen(s);
  draw_texts(s, kSwitchTableIntro);
  press_any_key(s);
  clear_control_data(s.data);
  unpack_day_grid(s.data);

  // The data has just been cleared, and with the flag at 1 the editor does not stop to check for
  // data in memory.
  s.state.complete_build_flag = 1;
  switch_table_editor(s);
  // Left at 1, later editors would skip their check for data in memory.
  s.state.complete_build_flag = 0;

  partial_switch_table_name_dialogue(s);
}

}  // namespace lampcom
