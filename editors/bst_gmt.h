#pragma once
#include "app/session.h"

namespace lampcom {

void bst_gmt_routine(Session& s);

}  // namespace lampcom
