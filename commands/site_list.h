#pragma once
// A council's list of its crossing sites, as a spreadsheet saves it (RFC
// 4180, UTF-8 with or without a byte-order mark, separated by commas,
// semicolons or tabs): a header row naming the columns in any order, then a
// site a row. Every line that cannot be a site is refused with its number
// and the reason; nothing is guessed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plan/bank_holidays.h"
#include "register/site_table.h"

namespace lampcom {

// The columns every list has; `area` may be left out, and any other column
// is kept with the site as a note.
inline constexpr std::string_view kSiteColumns[] = {"site",   "name",  "unit",  "school",
                                                    "nation", "terms", "tables"};
inline constexpr std::string_view kOptionalSiteColumn = "area";
// The unit numbers the unit can answer: two bytes, 100 times the first plus
// the second.
inline constexpr int kLargestUnitNumber = 25755;
inline constexpr std::size_t kLongestSiteCode = 8;

struct RefusedLine {
  int line = 0;  // of the file, from 1
  std::string reason;
};

struct SiteList {
  std::vector<reg::Site> sites;  // in the list's order
  std::vector<RefusedLine> refused;
};

// The list's text as read from the file in `folder` (which each site keeps,
// so that its files are found from there).
SiteList read_site_list(std::string_view text, const std::string& folder);

// A unit number as written on a command line or in a list: up to five
// digits, 0 to kLargestUnitNumber; nothing for anything else.
std::optional<int> unit_number_of(std::string_view text);

// The nation, from the ways lists write it ("england", "Cymru", "NI",
// "Northern Ireland"); nothing when it is none of the four. The register
// keeps its title ("Northern Ireland").
std::optional<Nation> site_nation(std::string_view text);

}  // namespace lampcom
