/*
 * Opens a workbook part held in memory as an XML reader, and turns parser failures into
 * SourceError.
 */
#include "terms/workbook_parts.h"

#include <libxml/xmlerror.h>

#include <cstdint>

#include "terms/source_encoding.h"
#include "terms/source_lines.h"

namespace lampcom {

void Xml::open(const std::string& text) {
  // libxml2 takes the length as an int, so a longer text is refused before the cast.
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw SourceError("a part is too long");
  // No network, no entities from a DTD: the part's own text alone.
  reader_.reset(xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!reader_) throw SourceError("the workbook cannot be read: a part is not XML");
}

// Never returns; where libxml2 recorded no message, "broken XML" stands in.
void Xml::broken() {
  const xmlError* e = xmlGetLastError();
  const std::string why = e && e->message ? cell_text(e->message) : std::string("broken XML");
  throw SourceError("the workbook cannot be read: a part is not well-formed XML (" + why + ")");
}

}  // namespace lampcom
