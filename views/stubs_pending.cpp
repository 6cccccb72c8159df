// Operations whose change has not landed yet: each does nothing.
#include "views/from_to_extraction.h"
#include "views/hard_copy.h"
#include "views/print_all_data.h"
#include "views/schedule_view.h"
#include "views/switch_table_view.h"

namespace lampcom {

void hard_copy_prompt(Session&) {}
void schedule_view(Session&) {}
void switch_table_view(Session&) {}
void from_to_extraction(Session&) {}
void start_date_recovery(Session&) {}
void print_all_data(Session&) {}

}  // namespace lampcom
