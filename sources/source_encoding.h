#pragma once
// The bytes of a source as UTF-8 text: what Notepad, Excel and a browser's
// copy and paste write. A UTF-8 byte-order mark is dropped, UTF-16 with its
// mark (little or big end first) is decoded, and bytes that are not UTF-8
// are read as Windows-1252, the code page of an English Windows (each
// well-formed UTF-8 character among them staying itself).

#include <string>
#include <string_view>

namespace lampcom {

// Throws SourceError for bytes that are no text (a NUL, a byte no code page
// maps, UTF-16 cut in half).
std::string source_utf8(std::string_view bytes);

// The text of one cell: non-breaking and other wide blanks, tabs and line
// breaks made one blank each, runs of blanks made one, the ends trimmed;
// soft hyphens and zero-width characters dropped, other control characters
// made blanks.
std::string cell_text(std::string_view utf8);

// Each non-breaking or other wide blank as one space, nothing else changed.
std::string blanks_as_spaces(std::string_view utf8);

// Whether the bytes are well-formed UTF-8.
bool valid_utf8(std::string_view bytes);

}  // namespace lampcom
