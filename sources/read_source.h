#pragma once
// Any source of term dates as its lines and cells. The kind is told from
// the bytes, never from the file's name: a PDF, a workbook (.xlsx, .ods), a
// saved web page, an iCalendar file, a table saved by a spreadsheet, or text
// pasted from a page.

#include <string_view>

#include "sources/source_lines.h"

namespace lampcom {

// What the bytes are. Throws SourceError for bytes of no kind read here (an
// old .xls workbook, a word-processor file, a picture, an empty file).
SourceKind source_kind_of(std::string_view bytes);

// The source's lines in reading order. An iCalendar file comes back as its
// text lines with kind kCalendar: its events are read by
// read_term_calendar. Throws SourceError, one line, for what cannot be read.
SourceDocument read_source(std::string_view bytes);

}  // namespace lampcom
