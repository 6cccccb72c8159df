#include "blend/update_blend.h"

#include <array>
#include <string_view>

#include "blend/blend_state.h"
#include "blend/partial_files.h"
#include "data/data_files.h"
#include "data/directory_listing.h"
#include "data/directory_state.h"
#include "data/load_save_delete.h"
#include "data/numbered_backup.h"
#include "model/blend_names.h"
#include "model/text_values.h"
#include "platform/errors.h"
#include "shell/recovery.h"
#include "shell/shell.h"

namespace lampcom {
namespace {

// How long the outcome of each old file stays on the screen. " SAVED TO
// DISC" stands through the save tone, the tone's own pause and this one;
// "NOT SAVED TO DISC", which has no tone, three times as long in all, so a
// skipped file is not missed.
constexpr int kSavedPause = 100;
constexpr auto kSavedShown = timing::length(timing::kSaveNotes) + timing::idle(timing::kSavePause) +
                             timing::idle(kSavedPause);
constexpr auto kNotSavedShown = 3 * kSavedShown;

// The file pattern list has room for this many old names.
constexpr int kMostOldFiles = 30;
constexpr std::string_view kListFull =
    "The list is full: 30 OLD CONTROL DATAFILES is the most for one update";

constexpr std::array<ScreenText, 3> kSchedulePrompt = {{
    {20, 1, "Please give the name of the SCHEDULE data file to be used "},
    {21, 27, "(including extension  '.SCH'  )", kBlackOnGreen},
    {23, 1, "Press RETURN only to abort this routine", kBlackOnGreen, false},
}};

constexpr std::string_view kScheduleNameMessage =
    "You have tried to load a SCHEDULE file without the extension  '.SCH'";
constexpr std::string_view kSwitchTableFileMessage =
    "You have tried to load a SWITCH TABLE file without the extension '.TBL'";
constexpr std::string_view kNoTableExtension =
    "The filename you have given does not have the required .TBL extension ";

constexpr std::array<ScreenText, 3> kNewNamePrompt = {{
    {20, 4, " Please give the name under which this new CONTROL DATA FILE is to be saved"},
    {21, 4, " Filename ( >6 characters) the last 4 must be  .MYY of the STARTDATE       "},
    {22, 4, " ( If the last 4 characters are wrong then the software will correct them )"},
}};

bool is_return(const std::string& key) {
  return key == "\r";
}

// Keys typed before a question is on the screen (the rest of a name typed
// ahead into a full list) must not answer it: they are let go unseen.
void discard_typed_ahead(Session& s) {
  while (!poll_key(s, std::chrono::milliseconds(0)).empty()) {
  }
}

// Scoped schedule-only mode: on only while option 4 chooses its schedule.
struct ScheduleOnlyMode {
  Session& s;
  explicit ScheduleOnlyMode(Session& session) : s(session) {
    blend_state(s).schedule_only_mode = true;
  }
  ~ScheduleOnlyMode() { blend_state(s).schedule_only_mode = false; }
};

void schedule_name_message(Session& s) {
  write_at(s, 20, 1, kScheduleNameMessage, kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  press_any_key(s);
  clear_rows(s, 17);
}

void switch_table_file_message(Session& s) {
  write_at(s, 20, 4, kSwitchTableFileMessage, kBlackOnGreen);
  set_colour(s, kBlackOnWhite);
  press_any_key(s);
  clear_rows(s, 17);
}

void start_schedule_choice(Session& s) {
  clear_screen(s);
  build_directory_listing(s);
}

enum class Asked { kAgain, kAbandoned, kRead };

Asked ask_schedule_file_once(Session& s) {
  show_first_page(s);
  s.state.directory_page_flag = 0;
  draw_texts(s, kSchedulePrompt);
  const std::string name = read_file_name(s);
  blend_state(s).schedule_file_name = name;
  s.state.entered_file_name.clear();
  set_colour(s, kBlackOnWhite);
  make_recovery_current(s, Recovery::kScheduleName);
  if (name.empty()) return Asked::kAbandoned;
  if (!name.ends_with(kScheduleExtension)) {
    schedule_name_message(s);
    return Asked::kAgain;
  }
  clear_rows(s, 19);
  make_recovery_current(s, Recovery::kScheduleRead);
  const auto block = read_partial_schedule_file(s, name);
  if (!block) {
    disc_fault_message(s);
    return Asked::kAgain;
  }
  s.data.schedule_block = *block;
  unpack_day_grid(s.data);
  decode_start_date_and_changeover_dates(s.data);
  blend_state(s).start_date_extension = start_date_extension(s.data.start_date_text);
  return Asked::kRead;
}

// From the schedule file name prompt until a file is read or the operator
// leaves. The two schedule recoveries continue at the prompt.
bool ask_schedule_file(Session& s) {
  for (;;) {
    try {
      switch (ask_schedule_file_once(s)) {
        case Asked::kAgain:
          continue;
        case Asked::kAbandoned:
          return false;
        case Asked::kRead:
          return true;
      }
    } catch (const Fault&) {
      if (s.recovery == Recovery::kScheduleName) {
        schedule_name_message(s);
      } else if (s.recovery == Recovery::kScheduleRead) {
        disc_fault_message(s);
      } else {
        throw;
      }
    }
  }
}

// Steps 8 to 10 of the update: the old names, up to the list's room.
void ask_old_file_names(Session& s) {
  clear_rows(s, 19);
  clear_file_pattern_list(s);
  blend_state(s).typed_names_line.clear();
  blend_state(s).old_file_count = 0;
  blend_state(s).old_file_index = 0;
  write_at(s, 21, 1, "Please give the name(s) of the OLD CONTROL DATAFILES(with extension)");
  write_at(
      s, 22, 1,
      within_row("you wish to update using the new SCHEDULE " + blend_state(s).schedule_file_name,
                 1));
  write_at(s, 23, 1, "Press <RETURN> alone to indicate end of file list", kBlackOnGreen, false);
  while (blend_state(s).old_file_count < kMostOldFiles) {
    const std::string name = read_file_name(s);
    if (name.empty()) break;
    ++blend_state(s).old_file_count;
    directory_state(s).patterns[static_cast<std::size_t>(blend_state(s).old_file_count)] = name;
    blend_state(s).typed_names_line += name + "  ";
    // Row 24 must not scroll: the line shows its latest names.
    set_colour(s, kBlackOnWhite);
    write_at(s, 24, 1, right(blend_state(s).typed_names_line, ScreenModel::kCols - 1), false);
  }
  if (blend_state(s).old_file_count == kMostOldFiles) {
    // The list ends here, not with RETURN: the operator is told why.
    write_at(s, 20, 1, kListFull, kBlackOnGreen);
    set_colour(s, kBlackOnWhite);
    // The names give way to the key prompt of row 24 rather than run into
    // it: the latest of them stay, up to a blank before the prompt.
    constexpr std::size_t kBeforePrompt = 52;
    write_at(s, 24, 1, std::string(ScreenModel::kCols - 1, ' '), false);
    write_at(s, 24, 1, right(blend_state(s).typed_names_line, kBeforePrompt), false);
    discard_typed_ahead(s);
    press_any_key(s);
  }
}

// One old file: read, renamed, offered, saved or skipped.
void update_one_old_file(Session& s, const std::string& old_name) {
  make_recovery_current(s, Recovery::kOldFile);
  const auto image = read_control_data_file(s, old_name);
  if (!image) return;
  s.data.records = image->records;
  decode_switch_table_records(s.data);
  make_recovery_current(s, Recovery::kNextFile);

  const auto name = updated_file_name(old_name, blend_state(s).start_date_extension);
  if (!name) return;
  clear_rows(s, 17);
  set_colour(s, kBlackOnGreen);
  write_at(s, 22, 5, within_row("The new file is called ................." + name->shown, 5));
  write_at(s, 23, 5, "Press <return> to save or any other key to skip over");
  discard_typed_ahead(s);
  key_wait(s);

  // The file is written first: only a file on the disc is said to be saved,
  // and the message is up while its tone sounds.
  bool saved = false;
  if (is_return(s.current_key)) {
    try {
      check_name_for_writing(name->file);
      // An earlier file of the new name is kept, not lost, before it is
      // replaced; the note stands on the free row above the prompt.
      const std::string on_disc = name_for_writing(name->file);
      if (const auto backup =
              keep_numbered_backup(s.platform.disc, on_disc, control_data_file_bytes(s.data)))
        write_at(s, 21, 5, within_row(backup_note(on_disc, *backup), 5), kBlackOnGreen, false);
      save_control_data(s, name->file, [&] {
        write_at(s, 23, 31, within_row(name->shown + " SAVED TO DISC", 31), kBlackOnGreen, false);
      });
      saved = true;
    } catch (const Fault&) {
      // The write left any earlier file of that name as it was; the
      // operator is told it was not saved and the next name follows.
    }
  }
  if (saved) {
    pause(s, kSavedPause);
  } else {
    write_at(s, 23, 31, within_row(name->shown + "NOT SAVED TO DISC", 31), kBlackOnGreen, false);
    s.platform.clock.pause(kNotSavedShown, timing::PauseKind::kHeld);
  }
  s.state.entered_file_name.clear();
  set_colour(s, kBlackOnWhite);
  clear_rows(s, 17);
}

// Step 11 from the old file after `blend_state(s).old_file_index` on.
void update_remaining_old_files(Session& s) {
  while (blend_state(s).old_file_index < blend_state(s).old_file_count) {
    ++blend_state(s).old_file_index;
    const std::string old_name =
        directory_state(s).patterns[static_cast<std::size_t>(blend_state(s).old_file_index)];
    try {
      update_one_old_file(s, old_name);
    } catch (const Fault&) {
      if (s.recovery != Recovery::kOldFile && s.recovery != Recovery::kNextFile) throw;
      // Nothing is shown: the update goes on with the next old file.
      s.state.entered_file_name.clear();
      set_colour(s, kBlackOnWhite);
    }
  }
}

void finish_update(Session& s) {
  ask_old_file_names(s);
  update_remaining_old_files(s);
}

// Option 4, steps 2 to 5: true once a partial switch table file is in memory.
bool ask_switch_table_file(Session& s) {
  for (;;) {
    try {
      set_colour(s, kBlackOnWhite);
      clear_rows(s, 19);
      make_recovery_current(s, Recovery::kSwitchTableFile);
      write_at(s, 21, 4,
               "Please give the name of the NEW SWITCH TABLE file ( WITH extension  .TBL)");
      write_at(s, 22, 4,
               within_row("you wish to add to " + blend_state(s).schedule_file_name +
                              " to make a new  CONTROL DATA FILE",
                          4));
      const std::string name = read_file_name(s);
      blend_state(s).switch_table_file_name = name;
      s.state.entered_file_name.clear();
      if (name.empty()) return false;
      if (!name.ends_with(kSwitchTableExtension)) {
        write_at(s, 20, 4, kNoTableExtension, kBlackOnGreen);
        set_colour(s, kBlackOnWhite);
        press_any_key(s);
        continue;
      }
      const auto records = read_partial_switch_table_file(s, name);
      if (!records) {
        switch_table_file_message(s);
        continue;
      }
      s.data.records = *records;
      decode_switch_table_records(s.data);
      make_recovery_current(s, Recovery::kNewFileName);
      return true;
    } catch (const Fault&) {
      if (s.recovery != Recovery::kSwitchTableFile) throw;
      switch_table_file_message(s);
    }
  }
}

// Option 4, steps 6 to 11: the new file's name, offered and saved.
void ask_new_file_name(Session& s) {
  for (;;) {
    try {
      write_at(s, 1, 10, within_row(s.state.entered_file_name, 10), false);
      clear_rows(s, 17);
      draw_texts(s, kNewNamePrompt);
      const std::string typed = read_file_name(s);
      const std::string name = new_control_file_name(typed, blend_state(s).start_date_extension);
      s.state.entered_file_name = name;
      write_at(s, 23, 4, std::string(70, ' '), kBlackOnGreen, false);
      write_at(s, 23, 4,
               within_row(" New control data file name ...." + name + "  OK   Y/ N / Any key", 4),
               false);
      set_colour(s, kBlackOnWhite);
      key_wait(s);
      if (is_yes(s.current_key)) {
        check_name_for_writing(name);
        save_control_data(s, name);
      } else if (s.current_key == "n" || s.current_key == "N") {
        continue;
      }
      break;
    } catch (const Fault&) {
      if (s.recovery != Recovery::kNewFileName) throw;
      // Nothing was written; the name is asked for again.
      file_name_message(s);
    }
  }
  make_recovery_current(s, Recovery::kUnexpectedError);
}

void finish_new_file(Session& s) {
  if (!ask_switch_table_file(s)) return;
  ask_new_file_name(s);
}

}  // namespace

bool choose_and_read_schedule_file(Session& s) {
  start_schedule_choice(s);
  return ask_schedule_file(s);
}

void update_old_data_files(Session& s) {
  if (!choose_and_read_schedule_file(s)) return;
  finish_update(s);
}

void make_new_files_from_part_files(Session& s) {
  {
    ScheduleOnlyMode mode(s);
    if (!choose_and_read_schedule_file(s)) return;
  }
  finish_new_file(s);
}

void resume_blend_after_fault(Session& s) {
  switch (s.recovery) {
    case Recovery::kScheduleFileName:
      set_colour(s, kBlackOnGreen);
      file_name_message(s);
      set_colour(s, kBlackOnWhite);
      press_any_key(s);
      partial_schedule_name_dialogue(s);
      return;
    case Recovery::kScheduleName:
      clear_rows(s, 17);
      schedule_name_message(s);
      // The prompt comes back on a fresh listing, not over the screen the
      // fault interrupted.
      start_schedule_choice(s);
      if (ask_schedule_file(s)) finish_update(s);
      return;
    case Recovery::kScheduleRead:
      disc_fault_message(s);
      start_schedule_choice(s);
      if (ask_schedule_file(s)) finish_update(s);
      return;
    case Recovery::kOldFile:
    case Recovery::kNextFile:
      update_remaining_old_files(s);
      return;
    case Recovery::kSwitchTableFile:
      clear_rows(s, 17);
      switch_table_file_message(s);
      clear_screen(s);
      finish_new_file(s);
      return;
    case Recovery::kNewFileName:
      file_name_message(s);
      clear_screen(s);
      ask_new_file_name(s);
      return;
    default:
      return;
  }
}

}  // namespace lampcom
