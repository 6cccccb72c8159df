#pragma once
// The readers of the sources that need a library of their own, each from
// the file's bytes. Each throws SourceError for what it cannot read.

#include <string_view>

#include "sources/source_lines.h"

namespace lampcom {

// A saved web page, read with libxml2's HTML parser (the page's own
// encoding: its byte-order mark or <meta charset>, else UTF-8 or
// Windows-1252).
SourceDocument html_source(std::string_view bytes);

// A PDF leaflet, read with poppler: each page's words grouped into lines by
// their positions, cells split at wide gaps.
SourceDocument pdf_source(std::string_view bytes);

// A workbook (.xlsx, .ods), read with liborcus: every sheet, every row.
SourceDocument spreadsheet_source(std::string_view bytes);

}  // namespace lampcom
