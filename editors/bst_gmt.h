#pragma once
// The clock-change dates: computed by rule from the start date, or set by
// hand, and packed into the schedule block.

#include <string>

#include "model/changeover_rule.h"
#include "shell/session.h"

namespace lampcom {

void bst_gmt_routine(Session& s);
// The first changeover date of its kind on or after the start date: the
// last Sunday of March for BST; for GMT the last Sunday of October, or for
// 1984-1995 the Sunday after the fourth Saturday of October. Sets that
// date's changeover weekday number to 7 (Sunday).
std::string automatic_changeover_search(Session& s, Changeover which);
// Both dates typed with the date entry, or none ("00:00:00").
void manual_changeover_entry(Session& s);

}  // namespace lampcom
