#pragma once
// The differences of two plans as the operator thinks of them: days whose
// switch table differs (runs of days on one line), switch table cycles, the
// start date and the changeover dates.

#include <string>
#include <vector>

#include "plan/plan_file.h"

namespace lampcom {

// One line per difference, in the words "in A" and "in B" with the names
// given; empty when the plans hold the same. Only what both kinds of file
// hold is compared.
std::vector<std::string> diff_plans(const Plan& a, const std::string& name_a, const Plan& b,
                                    const std::string& name_b);

}  // namespace lampcom
