#pragma once
// Options 1 and 2 of sub-menu 5: a new schedule or a new set of switch tables
// built on its own and kept in a partial file (.SCH or .TBL).

#include "shell/session.h"

namespace lampcom {

void new_schedule_file_option(Session& s);
void new_switch_table_file_option(Session& s);

// The name dialogues that end the two options, from their directory listing
// on: they save the data in memory as a partial file. The schedule file name
// recovery continues in the first one.
void partial_schedule_name_dialogue(Session& s);
void partial_switch_table_name_dialogue(Session& s);

}  // namespace lampcom
