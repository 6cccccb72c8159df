#pragma once
// DOS file names as DIR saw them: 8.3 names, matched against patterns with
// DOS wildcards, letters compared without regard to case.

#include <optional>
#include <string>
#include <string_view>

namespace lampcom {

// A name DOS could hold: 1 to 8 characters, optionally "." and 1 to 3 more,
// of letters, digits and the punctuation DOS allows in names.
bool is_dos_name(std::string_view name);
// DOS wildcard matching on the blank-padded 8 + 3 form of the name: "?"
// matches any one character, or none at the end of a part, and "*" the rest
// of a part. So "AB.C8" matches "*.?8?".
bool dos_matches(std::string_view pattern, std::string_view name);
// The name a typed name reaches the disc under, as DOS took it: any folders
// as typed, the file's own name cut to 8 characters and its extension to 3
// (LONGERNAME.926 is written, read and erased as LONGERNA.926). Nothing when
// there is no name before the dot (".926") or a second dot ("A.TBL.SCH"),
// which DOS refused.
std::optional<std::string> dos_file_name(std::string_view typed);
// The name as the listing shows it: "NAME    .EXT", upper case, 12 characters.
std::string directory_entry(std::string_view name);

}  // namespace lampcom
