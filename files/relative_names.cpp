/*
 * Judges a name by its text alone, one step between slashes at a time.
 */
#include "files/relative_names.h"

#include <algorithm>

namespace lampcom {

bool stays_below_working_directory(std::string_view name) {
  if (name.starts_with('/')) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    // The last step ends at the name's length; start then passes it and ends the loop.
    const std::size_t slash = std::min(name.find('/', start), name.size());
    if (name.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace lampcom
