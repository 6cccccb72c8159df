#pragma once
// The bank holidays of the four nations of the United Kingdom, computed for
// any year from their rules: the fixed days with their substitute Mondays
// and Tuesdays, Easter, and the Mondays of May and August. England and
// Wales share one list; Scotland has 2 January, the first Monday of August
// (not the last) and St Andrew's Day, and no Easter Monday; Northern Ireland
// has England's with St Patrick's Day and 12 July. One-off days (jubilees, a
// moved May holiday) are not rules; the operator adds them with a holiday
// list.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lampcom {

enum class Nation { kEngland, kWales, kScotland, kNorthernIreland };

// "england", "wales", "scotland", "northern-ireland".
std::string_view nation_name(Nation nation);
// "England", "Wales", "Scotland", "Northern Ireland".
std::string_view nation_title(Nation nation);
// From its name as the command line writes it; nullopt for any other.
std::optional<Nation> nation_named(std::string_view name);

struct Holiday {
  std::chrono::year_month_day date;
  std::string name;  // "Christmas Day (substitute day)"
};

// In date order; England's (and Wales's) when no nation is named.
std::vector<Holiday> bank_holidays(int year, Nation nation = Nation::kEngland);
// Easter Sunday of the Gregorian calendar.
std::chrono::year_month_day easter_sunday(int year);

}  // namespace lampcom
