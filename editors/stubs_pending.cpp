// Operations whose change has not landed yet: each does nothing.
#include "editors/bst_gmt.h"
#include "editors/calendar.h"
#include "editors/date_entry.h"
#include "editors/insertion_method.h"
#include "editors/schedule_construction.h"
#include "editors/switch_table_editor.h"

namespace lampcom {

// Gives every month 31 days, February included, whatever the arguments.
int month_length(int, int) { return 31; }
int weekday(int, int, int) { return 1; }
std::string date_key(const std::string&) { return {}; }
void parse_working_date(Session&) {}
void format_working_date(Session&) {}
int month_length_lookup(Session&) { return 31; }
int weekday_computation(Session&) { return 1; }
// Accepts at once without parsing or rewriting the working date text, so a caller reads back the
// text it set.
DateOutcome date_entry(Session&, bool) { return DateOutcome::kAccepted; }
std::string time_entry(Session&) { return "\r"; }
void switch_table_editor(Session&) {}
void schedule_construction(Session&) {}
// False tells the caller that F was not given, though no date has been asked for.
bool start_date_entry(Session&, bool) { return false; }
void insertion_method_choice(Session&) {}
void bst_gmt_routine(Session&) {}

}  // namespace lampcom
