#include "views/print_all_data.h"

#include "views/from_to_extraction.h"
#include "views/report.h"
#include "views/schedule_view.h"
#include "views/switch_table_view.h"
#include "views/view_state.h"

namespace lampcom {

// One printout, one job: the three parts print into a single report.
void print_all_data(Session& s) {
  printed_report(s, [&s] {
    view_state(s).hard_copy_flag = "P";
    schedule_view(s);
    view_state(s).hard_copy_flag = "P";
    from_to_extraction(s);
    view_state(s).hard_copy_flag = "P";
    switch_table_view(s);
    view_state(s).hard_copy_flag.clear();
  });
}

}  // namespace lampcom
