// Operations whose change has not landed yet: each does nothing.
#include "blend/partial_files.h"
#include "blend/update_blend.h"

namespace lampcom {

void new_schedule_file_option(Session&) {}
void new_switch_table_file_option(Session&) {}
void update_old_data_files(Session&) {}
void make_new_files_from_part_files(Session&) {}
void resume_blend_after_fault(Session&) {}

}  // namespace lampcom
