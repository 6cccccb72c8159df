/*
 * Refuses a PDF by throwing SourceError, whatever bytes it is given.
 */
#include "terms/source_readers.h"

namespace lampcom {

SourceDocument pdf_source(std::string_view) {
  throw SourceError("a PDF: not read yet, paste its text instead");
}

}  // namespace lampcom
