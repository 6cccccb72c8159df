#pragma once
// The listing of the control data files and partial files in the working
// directory, its two pages, and the file-name line editor.

#include <string>

#include "shell/session.h"

namespace lampcom {

void clear_directory_lines(Session& s);
void build_directory_listing(Session& s);
void show_first_page(Session& s);
void switch_page(Session& s);
void clear_file_pattern_list(Session& s);
// The line editor at row 23, column 60: returns the name (upper-cased) and
// keeps it as the entered file name; empty when RETURN was pressed alone.
std::string read_file_name(Session& s);

}  // namespace lampcom
