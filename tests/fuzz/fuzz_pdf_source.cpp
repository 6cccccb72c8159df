// PDF leaflets from outside: any bytes opened with poppler and their words
// grouped into lines, cells and table columns. A damaged file is refused
// with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sources/source_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lampcom;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const SourceDocument doc = pdf_source(bytes);
    for (const SourceLine& line : doc.lines)
      if (line.cells.empty()) __builtin_trap();  // a line holds words
  } catch (const SourceError&) {
  }
  return 0;
}
