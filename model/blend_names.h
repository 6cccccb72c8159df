#pragma once
// The names the partial-file options make: the forced extension of a partial
// file, the ".MYY" of a start date, the names of updated and new control data
// files, and the check that keeps written files below the working directory.

#include <optional>
#include <string>
#include <string_view>

namespace lampcom {

inline constexpr std::string_view kScheduleExtension = ".SCH";
inline constexpr std::string_view kSwitchTableExtension = ".TBL";

// A partial file name needs more than 6 characters.
inline constexpr std::size_t kShortestPartialName = 7;

// The last four characters replaced by the extension, whatever they are:
// AUTUMN92 gives AUTU.SCH, AUTUMN.TBL gives AUTUMN.SCH.
std::string with_forced_extension(const std::string& name, std::string_view extension);

// "." + month character + the last two characters of the start date text
// dd:mm:yy: 01:09:91 gives .991, 15:11:92 gives .B92.
std::string start_date_extension(const std::string& start_date_text);

// An updated old file: the name as offered (blanks before the extension up to
// 12 characters) and the name it is saved under. Nothing for a name of fewer
// than four characters.
struct UpdatedName {
  std::string shown;
  std::string file;
};
std::optional<UpdatedName> updated_file_name(const std::string& old_name,
                                             const std::string& extension);

// A new control data file: the typed name up to its first full stop, then the
// extension. NEW, NEW.TBL and NEW.X.Y all give NEW.991.
std::string new_control_file_name(const std::string& typed, const std::string& extension);

// Files these options write stay in or below the working directory: no
// absolute names, no ".." and no hidden names such as ".991". Throws
// DiscError otherwise, so the caller's write failure handling takes over.
void check_name_for_writing(const std::string& name);

}  // namespace lampcom
