#pragma once
#include "shell/session.h"

namespace lampcom {

// Sets the ON and OFF times of the four switch tables and rebuilds their
// records.
void switch_table_editor(Session& s);
// The editor's instruction lines (rows 18-20, 23 and 24), which the time
// entry draws each time it starts.
void switch_table_instruction_lines(Session& s);

}  // namespace lampcom
