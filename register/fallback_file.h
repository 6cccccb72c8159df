#pragma once
// The plain-text file beside the register that holds the records it could
// not take: one JSON object a line, each line appended whole and on the disc
// (fsync) before the operation shows its result.

#include <functional>
#include <string>
#include <vector>

namespace lampcom::reg {

// LAMPCOM.DB gives LAMPCOM.REG.txt; units.db gives units.REG.txt.
std::string fallback_path_for(const std::string& register_path);

// Appends the line and its line end, or leaves the file as it was and throws
// RegisterError with the system's reason. With `make_directory` the file's
// directory is made first when it is missing.
void append_line(const std::string& path, const std::string& line, bool make_directory = false);
// Hands the file's lines to `take` and leaves in the file only the lines it
// gives back, all under the file's lock, so a line appended meanwhile by
// another program waits and is never lost. Nothing happens when there is no
// such file.
void take_lines(
    const std::string& path,
    const std::function<std::vector<std::string>(const std::vector<std::string>&)>& take);

}  // namespace lampcom::reg
