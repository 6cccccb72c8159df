#pragma once
// Options 1 to 3 of sub-menu 4: control data files from the PC disc to a
// PAK, all files of a PAK to the PC disc, and the list of a PAK's files.
// Each file travels through a transfer buffer of its own; the control data in
// memory is never touched.

#include "shell/session.h"

namespace lampcom {

void send_files_to_pak(Session& s);
void get_files_from_pak(Session& s);
void list_files_on_pak(Session& s);

}  // namespace lampcom
