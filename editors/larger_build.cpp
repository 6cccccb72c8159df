/*
 * Runs both schedule steps of a larger build in order, raising the complete build flag before each
 * one.
 */
#include "editors/larger_build.h"

#include "editors/bst_gmt.h"
#include "editors/schedule_construction.h"

namespace lampcom {

void build_schedule_and_changeover_dates(Session& s) {
  s.state.complete_build_flag = 1;
  schedule_construction(s);
  s.state.complete_build_flag = 1;
  bst_gmt_routine(s);
  s.state.complete_build_flag = 0;
}

}  // namespace lampcom
