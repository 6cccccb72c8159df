#pragma once
// The automatic rule for the clock-change dates, free of the screen: the
// menus' BST/GMT routine and `lampcom terms` take their dates from it.

#include <string>

namespace lampcom {

enum class Changeover { kBst, kGmt };

// The first changeover date of its kind on or after the start date (a
// dd:mm:yy text): the last Sunday of March for BST; for GMT the last Sunday
// of October, or for 1984-1995 the Sunday after the fourth Saturday of
// October.
std::string automatic_changeover_date(const std::string& start_date_text, Changeover which);

// Whether the GMT date of this year (two digits) is the Sunday after the
// fourth Saturday of October (1984-1995) rather than the last Sunday.
bool gmt_after_fourth_saturday(int two_digit_year);

}  // namespace lampcom
