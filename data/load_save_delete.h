#pragma once
// The load, save and delete menu.

#include <string>

#include "app/session.h"

namespace lampcom {

void load_save_delete_menu(Session& s);
// The same menu entered at its name prompt, where the disc fault recovery
// continues.
void load_save_delete_menu_at_name_prompt(Session& s);
// Save tone, then the control data file under the name; throws DiscError.
void save_control_data(Session& s, const std::string& name);

}  // namespace lampcom
