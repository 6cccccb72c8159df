#pragma once
#include "app/session.h"

namespace lampcom {

void update_old_data_files(Session& s);
void make_new_files_from_part_files(Session& s);
// Runs the current partial-file recovery for a fault that reached the main
// menu: its message, then the prompt where it continues.
void resume_blend_after_fault(Session& s);

}  // namespace lampcom
