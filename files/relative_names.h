#pragma once
// Typed names may lead into a folder below the working directory, as a DOS
// path could, but never out of it.

#include <string_view>

namespace lampcom {

// False for an absolute name and for a name with a ".." step.
bool stays_below_working_directory(std::string_view name);

}  // namespace lampcom
