#pragma once
// The records of a table saved by a spreadsheet (RFC 4180): fields split at
// one separator; a field in double quotes may hold the separator, line
// breaks and "" for a quote. Lenient where spreadsheets are: a quote inside
// an unquoted field is a character, blanks around a field are dropped.

#include <string>
#include <string_view>
#include <vector>

#include "sources/source_lines.h"

namespace lampcom {

struct CsvRecord {
  int line = 0;  // the line the record starts on, from 1
  std::vector<std::string> fields;
};

// Throws SourceError for a quoted field that is never closed.
std::vector<CsvRecord> csv_records(std::string_view text, char separator);

}  // namespace lampcom
