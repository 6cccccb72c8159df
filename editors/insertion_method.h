#pragma once
#include "app/session.h"

namespace lampcom {

void insertion_method_choice(Session& s);

}  // namespace lampcom
