#pragma once
#include "app/session.h"

namespace lampcom {

void new_schedule_file_option(Session& s);
void new_switch_table_file_option(Session& s);

}  // namespace lampcom
