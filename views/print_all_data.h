#pragma once
#include "shell/session.h"

namespace lampcom {

// The schedule view, the FROM/TO extraction and the switch table view, all on
// the printer, without prompts.
void print_all_data(Session& s);

}  // namespace lampcom
