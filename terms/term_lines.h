#pragma once
// The one reader of term dates over the lines of any source (a pasted page,
// a saved page, a PDF, a spreadsheet, a table): the dates, ranges and lists
// of each line (date_phrases.h), and the words they belong to. Each date's
// own words decide first ("Half term: ..."), then the words that lead its
// line ("Autumn Term 2025: starts ..., ends ..."), then the headings above
// it. In a table the header names each column's role: the label column
// decides a row's class, the start and end columns give its first and last
// days ("Starts", "Closes", "Re-opens", "Half term begins"), and a notes
// column adds closures or notes of its own dates without changing the row.

#include <optional>

#include "sources/source_lines.h"
#include "terms/term_dates.h"

namespace lampcom {

struct LineReadOptions {
  // The year the school year begins in, for dates written without a year.
  std::optional<int> school_year;
};

TermDates read_term_lines(const SourceDocument& doc, const LineReadOptions& options = {});

}  // namespace lampcom
