#pragma once
#include "app/session.h"

namespace lampcom {

void switch_table_editor(Session& s);

}  // namespace lampcom
