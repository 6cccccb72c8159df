#pragma once
#include "app/session.h"

namespace lampcom {

void switch_table_view(Session& s);

}  // namespace lampcom
