#pragma once
// The options that say how a term-dates file is read and which school year
// it gives, the same for `lampcom terms` and `lampcom check --terms`.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "options/command_args.h"
#include "terms/term_dates.h"
#include "terms/term_year.h"

namespace lampcom {

struct TermFileOptions {
  TermReadOptions read;
  TermYearOptions year;
  std::optional<Nation> nation;  // as given; else told from the file
};

// The term-date options as they were given.
struct TermOptionArgs {
  std::optional<std::string> start;      // --start DATE
  std::optional<std::string> year;       // --year YYYY
  std::optional<std::string> nation;     // --nation NATION
  std::optional<std::string> from_date;  // --from-date DATE
  std::optional<std::string> to_date;    // --to-date DATE
  std::vector<std::string> open;         // --open DATE[..DATE], each one given
  std::vector<std::string> close;        // --close DATE[..DATE], each one given
  bool dtend_inclusive = false;
  bool close_bank_holidays = false;
};

// The command's own options with those of the term dates, before its --help.
std::vector<BoundOption> with_term_options(std::span<const BoundOption> own, TermOptionArgs& given);

// The options given, or the one-line reason they cannot be used.
std::optional<std::string> term_file_options(const TermOptionArgs& given, TermFileOptions& out);

// dd:mm:yy as the program writes dates (the year's century as the program
// reads a plan's start date back), or the forms of the tables.
std::optional<CivilDate> start_date_option(const std::string& text, std::string& error);

// What the classification table and the doubts say, as the commands print
// them: "NAME: ..." lines.
std::string term_year_report(const std::string& name, const TermYear& year);

// What the reader made of each line, where no year could be made of them:
// the operator sees why.
std::string term_dates_report(const std::string& name, const TermDates& dates);

}  // namespace lampcom
