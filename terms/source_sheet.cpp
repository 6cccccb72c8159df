#include "terms/source_readers.h"

namespace lampcom {

SourceDocument spreadsheet_source(std::string_view) {
  throw SourceError("a workbook: not read yet, save it as CSV instead");
}

}  // namespace lampcom
