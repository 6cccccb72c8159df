#pragma once
#include <string_view>

#include "shell/session.h"

namespace lampcom {

// "PRESS 'P' IF YOU WANT HARD COPY..." on rows 20-22; P sets the flag.
void hard_copy_prompt(Session& s);
bool hard_copy(const Session& s);

}  // namespace lampcom
