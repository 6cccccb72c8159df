#include "data/load_save_delete.h"

#include <array>

#include "data/data_files.h"
#include "data/directory_listing.h"
#include "model/text_values.h"
#include "platform/errors.h"
#include "shell/recovery.h"
#include "shell/shell.h"

namespace lampcom {
namespace {

constexpr std::array<ScreenText, 3> kNamePrompt = {{
    {22, 12, "GIVE THE NAME OF THE DATA FILE (WITH extension) ", kBlackOnGreen},
    {23, 12, " that you are going to Load,Save or Delete :--->", kBlackOnGreen, false},
    {24, 12, "           or PRESS  <RETURN>  TO EXIT THIS MENU          ", kBlackOnGreen, false},
}};

constexpr std::string_view kOperationPrompt = "   Press L or S or D to LOAD/SAVE/DELETE  ";
constexpr std::array<ScreenText, 2> kOperationPromptRest = {{
    {23, 12, "        press the space bar to stay in this menu       ", kBlackOnGreen, false},
    {24, 12, "         PRESS  ANY OTHER KEY TO EXIT THIS MENU        ", kBlackOnGreen, false},
}};

enum class Next { kNamePrompt, kLeave };

// `earlier` is the name the data in memory had before this one was typed.
Next run_operation(Session& s, const std::string& name, const std::string& earlier) {
  const std::string& key = s.current_key;
  if (key == "S" || key == "s") {
    save_control_data(s, name);
    return Next::kLeave;
  }
  if (key == "L" || key == "l") {
    if (load_control_data(s, name)) return Next::kLeave;
    // Memory still holds the earlier data: the status line must not name
    // the file that failed to load as if it had.
    s.state.data_file_name = earlier;
    return Next::kNamePrompt;
  }
  if (key == "D" || key == "d") {
    delete_control_data_file(s, name);
    return Next::kNamePrompt;
  }
  if (key == " ") {
    clear_rows(s, 19);
    return Next::kNamePrompt;
  }
  return Next::kLeave;
}

// One pass from the name prompt; kLeave when the menu is left.
Next name_prompt_pass(Session& s) {
  clear_rows(s, 17);
  set_colour(s, kBlackOnWhite);
  show_first_page(s);
  s.state.directory_page_flag = 0;
  draw_texts(s, kNamePrompt);
  const std::string name = read_file_name(s);
  set_colour(s, kBlackOnWhite);
  clear_rows(s, 17);
  if (name.empty()) return Next::kLeave;
  if (!name_check(name)) {
    file_name_message(s);
    return Next::kNamePrompt;
  }
  const std::string earlier = s.state.data_file_name;
  s.state.data_file_name = name;
  write_at(s, 22, 12, std::string(kOperationPrompt) + name, kBlackOnGreen, false);
  draw_texts(s, kOperationPromptRest);
  set_colour(s, kBlackOnWhite);
  key_wait(s);
  make_recovery_current(s, Recovery::kDiscFault);
  try {
    return run_operation(s, name, earlier);
  } catch (const Fault& fault) {
    // A disc fault of a save or a delete comes back to the name prompt here;
    // any other recovery is not this menu's to run.
    if (s.recovery != Recovery::kDiscFault) throw;
    // Nothing of the data in memory went to that file.
    s.state.data_file_name = earlier;
    disc_fault_message(s, fault.what());
    return Next::kNamePrompt;
  }
}

}  // namespace

void load_save_delete_menu(Session& s) {
  build_directory_listing(s);
  write_at(s, 5, 10, std::string(65, ' '), false);
  load_save_delete_menu_at_name_prompt(s);
}

void load_save_delete_menu_at_name_prompt(Session& s) {
  while (name_prompt_pass(s) == Next::kNamePrompt) {
  }
}

void save_control_data(Session& s, const std::string& name,
                       const std::function<void()>& say_saved) {
  write_control_data_file(s, name);
  if (say_saved) say_saved();
  save_tone(s);
}

bool load_control_data(Session& s, const std::string& name) {
  switch_recovery_off(s);
  const std::string kind = right(name, 3);
  if (kind == "SCH" || kind == "TBL") {
    // The operation prompt is answered; its row 24 would run into the key
    // prompt ("...EXIT THISPRESS ANY KEY TO CONTINUE").
    clear_rows(s, 17);
    write_at(s, 20, 12, "You can't load a partial file under this menu option", kBlackOnWhite);
    press_any_key(s);
    return false;
  }
  const auto image = read_control_data_file(s, name);
  if (!image) {
    disc_fault_message(s);
    return false;
  }
  s.data.schedule_block = image->schedule_block;
  s.data.records = image->records;
  decode_switch_table_records(s.data);
  unpack_day_grid(s.data);
  return true;
}

void delete_control_data_file(Session& s, const std::string& name) {
  clear_rows(s, 17);
  write_at(s, 23, 12, "ARE YOU SURE THAT YOU WISH TO DELETE " + name + "  Y /N ");
  key_wait(s);
  clear_rows(s, 17);
  if (!is_yes(s.current_key)) return;
  const auto on_disc = name_on_disc(name);
  if (!on_disc) throw DiscError("the name " + name + " has nothing before its dot");
  s.platform.disc.remove_file(*on_disc);
  write_at(s, 24, 12, name + "has been erased" + std::string(40, ' '), false);
  pause(s);
}

}  // namespace lampcom
