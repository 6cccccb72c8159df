#pragma once
#include "app/session.h"

namespace lampcom {

void schedule_view(Session& s);

}  // namespace lampcom
