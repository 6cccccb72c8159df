#pragma once
// The form a data file's name needs: the load, save and delete menu and
// `lampcom terms -o` take the same names.

#include <string>

namespace lampcom {

// An extension of "." and three characters from "." to "C" (abcdefgh.MYY),
// or .SCH or .TBL.
bool name_check(const std::string& name);

}  // namespace lampcom
