#pragma once
// The parts of a workbook: a ZIP package (opened with liborcus's archive
// reader) of XML documents (read with libxml2's reader, element by element).

#include <libxml/xmlreader.h>

#include <chrono>
#include <memory>
#include <optional>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <string>
#include <string_view>

namespace lampcom {

struct ReaderFree {
  void operator()(xmlTextReader* r) const { xmlFreeTextReader(r); }
};

class Package {
 public:
  // Throws SourceError for a package whose parts claim more than a
  // workbook of term dates unpacks to (orcus would make room for what
  // they claim), orcus::zip_error for one it cannot open.
  explicit Package(std::string_view bytes)
      : stream_(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), zip_(&stream_) {
    check_sizes(bytes);
    zip_.load();
  }

  std::optional<std::string> part(const std::string& name) const {
    std::vector<unsigned char> buf;
    if (!zip_.read_file_entry(name, buf)) return std::nullopt;
    // orcus ends what it unpacks with a NUL of its own.
    if (!buf.empty() && buf.back() == 0) buf.pop_back();
    return std::string(buf.begin(), buf.end());
  }

 private:
  static void check_sizes(std::string_view bytes);
  orcus::zip_archive_stream_blob stream_;
  orcus::zip_archive zip_;
};

// One XML part, element by element; names without their prefixes.
class Xml {
 public:
  explicit Xml(const std::string& text) { open(text); }

  // The next node; false at the end.
  bool next() {
    const int r = xmlTextReaderRead(reader_.get());
    if (r < 0) broken();
    return r == 1;
  }
  bool start(std::string_view name) const {
    return xmlTextReaderNodeType(reader_.get()) == XML_READER_TYPE_ELEMENT && local() == name;
  }
  bool end(std::string_view name) const {
    const int t = xmlTextReaderNodeType(reader_.get());
    return (t == XML_READER_TYPE_END_ELEMENT ||
            (t == XML_READER_TYPE_ELEMENT && xmlTextReaderIsEmptyElement(reader_.get()))) &&
           local() == name;
  }
  bool empty() const { return xmlTextReaderIsEmptyElement(reader_.get()) == 1; }
  bool text() const {
    const int t = xmlTextReaderNodeType(reader_.get());
    return t == XML_READER_TYPE_TEXT || t == XML_READER_TYPE_SIGNIFICANT_WHITESPACE ||
           t == XML_READER_TYPE_WHITESPACE || t == XML_READER_TYPE_CDATA;
  }
  std::string value() const {
    const xmlChar* v = xmlTextReaderConstValue(reader_.get());
    return v ? reinterpret_cast<const char*>(v) : "";
  }
  // An attribute by its name without prefix ("id" of r:id).
  std::optional<std::string> attribute(std::string_view name) const {
    std::optional<std::string> out;
    if (xmlTextReaderMoveToFirstAttribute(reader_.get()) != 1) return out;
    do {
      if (local() == name) {
        out = value();
        break;
      }
    } while (xmlTextReaderMoveToNextAttribute(reader_.get()) == 1);
    xmlTextReaderMoveToElement(reader_.get());
    return out;
  }

 private:
  [[noreturn]] static void broken();
  void open(const std::string& text);
  std::string_view local() const {
    const xmlChar* n = xmlTextReaderConstLocalName(reader_.get());
    return n ? reinterpret_cast<const char*>(n) : "";
  }
  std::unique_ptr<xmlTextReader, ReaderFree> reader_;
};

// A date as both workbook formats write one in their XML: ISO 8601 text
// ("2026-09-03", a time after it ignored); none for anything else or a day
// the calendar has not.
std::optional<std::chrono::year_month_day> workbook_iso_date(std::string_view s);

}  // namespace lampcom
