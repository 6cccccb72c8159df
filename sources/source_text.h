#pragma once
// Text as a person pastes it from a term-dates page, and the tables
// spreadsheets save (CSV, `;` and tab separated): lines with their cells.

#include <optional>
#include <string_view>
#include <vector>

#include "sources/source_lines.h"

namespace lampcom {

// The cells of one pasted line: split at each tab and at each `|` set apart
// by blanks (a table copied cell by cell), and inside those at runs of two
// or more blanks (columns laid out with spaces). Between tabs an empty cell
// keeps its place; empty cells at the end are dropped.
std::vector<SourceCell> text_cells(std::string_view line);

// The separator of a table saved by a spreadsheet: `,`, `;` or tab when most
// lines split at it into the same number of fields (a title row or two may
// differ); none for other text.
std::optional<char> table_separator(std::string_view utf8);

// Pasted text, UTF-8: every line that holds a word, numbered as in the file.
SourceDocument text_source(std::string_view utf8);

// A saved table, UTF-8, each record a line of table 1 whose cells are its
// fields. Throws SourceError for a quoted field that is never closed.
SourceDocument table_source(std::string_view utf8, char separator);

}  // namespace lampcom
