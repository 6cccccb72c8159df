#pragma once
// `lampcom terms DATES -o NEW.MYY (--from FILE | --tables FILE.TBL) ...`: a
// school year's control data file from published term dates.

#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace lampcom {

// The command working in `directory` (where relative names are found and
// the new file is written). Exit status: 0 made (or shown, with --dry-run)
// and the checks found nothing; 1 made, but the checks found something; 2
// nothing made, with one line on `err` saying why.
int terms_command(std::span<const std::string_view> args, const std::string& directory,
                  std::ostream& out, std::ostream& err);

// The entry of the command table: the current directory, stdout and stderr.
int run_terms_command(std::span<const std::string_view> args);

}  // namespace lampcom
