#include "terms/source_readers.h"

namespace lampcom {

SourceDocument html_source(std::string_view) {
  throw SourceError("a saved web page: not read yet, paste its text instead");
}

}  // namespace lampcom
