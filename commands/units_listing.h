#pragma once
// What `lampcom units` prints: the units or the records as a table that
// fits 80 columns (or, wide, every field in full), with a header and a
// summary line; or as CSV for a spreadsheet. Every text from a register is
// shown escaped, and a CSV cell that a spreadsheet would take for a formula
// is neutralised.

#include <ostream>
#include <string>

#include "register/unit_register.h"

namespace lampcom {

struct ListingStyle {
  bool csv = false;
  bool byte_order_mark = true;  // CSV for Excel, which needs it to read UTF-8
  bool wide = false;
};

// Exit status: 1 when a unit is flagged, else 0.
int list_units(reg::UnitRegister& reg, const std::string& today, const std::string& since,
               const ListingStyle& style, std::ostream& out);
// Exit status: 1 when a record is not whole (changed, unreadable, broken
// off), else 0. A record that cannot be read is named on `err` and left out.
int list_records(reg::UnitRegister& reg, const reg::RecordFilter& filter, const ListingStyle& style,
                 std::ostream& out, std::ostream& err);

// A CSV cell: shown_name, a leading = + - @ (or tab, CR) neutralised with
// a ', quoted when it holds a comma, a quote or a line end.
std::string csv_cell(std::string_view text);

}  // namespace lampcom
