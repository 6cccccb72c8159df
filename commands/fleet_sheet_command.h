#pragma once
// `lampcom units --sheet -o FLEET.pdf`: the fleet on A4 landscape pages for
// the depot wall. Run by lampcom-calendar, the one program that links cairo.

#include <ostream>
#include <span>
#include <string_view>

#include "commands/subcommands.h"

namespace lampcom {

// What lampcom-calendar takes first for `lampcom units --sheet ...`.
inline constexpr std::string_view kUnitsSheet = kUnitsSheetFirst;

// The arguments of `lampcom units`. Exit status 0 written (and printed with
// --print), 2 the register could not be read or the sheet not written.
int fleet_sheet_command(std::span<const std::string_view> args, std::ostream& out,
                        std::ostream& err);

}  // namespace lampcom
