// Workbooks from outside: any bytes opened as a ZIP package and read as an
// .xlsx or .ods (their XML parts, shared strings, styles, merged cells).
// What is no workbook is refused with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sources/source_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lampcom;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const SourceDocument doc = spreadsheet_source(bytes);
    for (const SourceLine& line : doc.lines)
      for (const SourceCell& cell : line.cells)
        if (cell.date && !cell.date->ok()) __builtin_trap();  // a date cell holds a real day
  } catch (const SourceError&) {
  }
  return 0;
}
