#pragma once
// Month and weekday names as term-date pages write them: English, short and
// Welsh ("Medi", "dydd Iau"). The words come folded to lower case.

#include <optional>
#include <string_view>

namespace lampcom {

// 1 January .. 12 December.
std::optional<unsigned> month_named(std::string_view word);
// ISO: 1 Monday .. 7 Sunday.
std::optional<unsigned> weekday_named(std::string_view word);

// As above, and also the shorter and misspelt names running text uses
// ("gorffenaf", "chwe", "weds", "gwe", and a long month one slip of typing
// away: "Febuary"), which a date on its own line never
// needs.
std::optional<unsigned> month_named_loosely(std::string_view word);
std::optional<unsigned> weekday_named_loosely(std::string_view word);

}  // namespace lampcom
