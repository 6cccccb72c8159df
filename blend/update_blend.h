#pragma once
// Options 3 and 4 of sub-menu 5: old control data files given a new schedule
// from a partial schedule file, and new control data files made from a
// partial schedule file and a partial switch table file.

#include "shell/session.h"

namespace lampcom {

void update_old_data_files(Session& s);
void make_new_files_from_part_files(Session& s);
// Runs the current partial-file recovery for a fault that reached the main
// menu: its message, then the prompt where it continues.
void resume_blend_after_fault(Session& s);

// The first half of the update: the partial schedule file chosen and read
// into memory, with its start date extension. False when the operator leaves
// with RETURN alone.
bool choose_and_read_schedule_file(Session& s);

}  // namespace lampcom
