// Saved web pages from outside: any bytes read as a page with libxml2's
// HTML parser and walked into lines and cells. What is no page is refused
// with a message, never a crash or a walk without end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "sources/source_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lampcom;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  try {
    const SourceDocument doc = html_source(bytes);
    for (const SourceLine& line : doc.lines)
      if (line.where.empty()) __builtin_trap();  // every line says where it is
  } catch (const SourceError&) {
  }
  return 0;
}
