// Pasted text and saved tables from outside: any bytes told apart by their
// content and read as lines and cells (UTF-8, Windows-1252, UTF-16 with
// its mark; tabs, pipes, wide gaps; CSV quotes). Every kind but pasted text
// and tables is left to its own target. Refusals are messages, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sources/read_source.h"
#include "sources/source_encoding.h"
#include "sources/source_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lampcom;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const SourceKind kind = source_kind_of(bytes);
    if (kind != SourceKind::kText && kind != SourceKind::kTable && kind != SourceKind::kCalendar)
      return 0;
    const SourceDocument doc = read_source(bytes);
    for (const SourceLine& line : doc.lines)
      for (const SourceCell& cell : line.cells)
        if (cell.text != cell_text(cell.text)) __builtin_trap();  // cells are clean text
    const std::string text = source_utf8(bytes);
    (void)text_source(text);
  } catch (const SourceError&) {
  }
  return 0;
}
