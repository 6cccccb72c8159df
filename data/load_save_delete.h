#pragma once
// The load, save and delete menu.

#include <functional>
#include <string>

#include "model/name_check.h"
#include "shell/session.h"

namespace lampcom {

void load_save_delete_menu(Session& s);
// The same menu entered at its name prompt, where the disc fault recovery
// continues.
void load_save_delete_menu_at_name_prompt(Session& s);
// The control data file under the name, then the save tone, which only ever
// sounds for a file that is on the disc; `say_saved`, when given, draws the
// message that goes with the tone. Throws DiscError, without a tone.
void save_control_data(Session& s, const std::string& name,
                       const std::function<void()>& say_saved = {});
// Replaces the data in memory with the file's. Refuses partial files and
// reports a missing or short file itself; returns whether it loaded.
bool load_control_data(Session& s, const std::string& name);
// Asks first; removes exactly the file of that name. Throws DiscError.
void delete_control_data_file(Session& s, const std::string& name);

}  // namespace lampcom
