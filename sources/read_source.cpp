/*
 * Tells what kind of source the bytes hold and hands them to the reader for it. Signatures are
 * looked for in the raw bytes first; what matches none is decoded to UTF-8 and judged by how its
 * text begins, then by whether a separator is found. The PDF, workbook and web page readers get
 * the raw bytes, the table and text readers the decoded text.
 */
#include "sources/read_source.h"

#include <algorithm>
#include <string>

#include "sources/source_encoding.h"
#include "sources/source_readers.h"
#include "sources/source_text.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

// How far into a file its kind shows: a PDF's header may follow some
// bytes of junk, a page's first tag a long comment.
constexpr std::size_t kPdfHeaderWithin = 1024;
constexpr std::size_t kPageTagWithin = 8192;

bool zip(std::string_view b) {
  return b.starts_with(std::string_view("PK\x03\x04", 4));
}

bool workbook(std::string_view b) {
  const std::string_view head = b.substr(0, std::min<std::size_t>(b.size(), 64 * 1024));
  // ZIP entry names stand uncompressed in the archive, so a plain search finds them. The
  // workbook's name may lie anywhere, hence the last search over all the bytes.
  return head.find("application/vnd.oasis.opendocument.spreadsheet") != std::string_view::npos ||
         head.find("xl/workbook.xml") != std::string_view::npos ||
         b.find("xl/workbook.xml") != std::string_view::npos;
}

std::string_view after_blanks(std::string_view s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  return a == std::string_view::npos ? std::string_view() : s.substr(a);
}

bool web_page(std::string_view text) {
  const std::string_view start = after_blanks(text);
  if (!start.starts_with('<')) return false;
  const std::string head = lower(start.substr(0, std::min(start.size(), kPageTagWithin)));
  // `<p>` and `<p ` are spelled out so that `<path` or `<pre` does not count as a paragraph.
  for (std::string_view tag : {"<!doctype html", "<html", "<head", "<body", "<table", "<div", "<p>",
                               "<p ", "<ul", "<h1", "<h2", "<h3", "<meta", "<title"})
    if (head.find(tag) != std::string::npos) return true;
  return false;
}

bool calendar(std::string_view text) {
  return lower(after_blanks(text).substr(0, 15)) == "begin:vcalendar";
}

// Text without its byte-order mark and in UTF-8 (web pages and workbooks
// carry their own encodings).
SourceKind kind_of_text(std::string_view text) {
  // The order decides: calendars and web pages may hold separators too, so they are settled before
  // table_separator is asked.
  if (after_blanks(text).empty()) throw SourceError("the file is empty");
  if (calendar(text)) return SourceKind::kCalendar;
  if (web_page(text)) return SourceKind::kHtml;
  if (table_separator(text)) return SourceKind::kTable;
  return SourceKind::kText;
}

}  // namespace

std::string_view source_kind_name(SourceKind kind) {
  switch (kind) {
    case SourceKind::kText:
      return "text";
    case SourceKind::kTable:
      return "table";
    case SourceKind::kHtml:
      return "html";
    case SourceKind::kPdf:
      return "pdf";
    case SourceKind::kSpreadsheet:
      return "spreadsheet";
    case SourceKind::kCalendar:
      return "calendar";
  }
  return "text";
}

SourceKind source_kind_of(std::string_view bytes) {
  if (bytes.substr(0, kPdfHeaderWithin).find("%PDF-") != std::string_view::npos)
    return SourceKind::kPdf;
  if (zip(bytes)) {
    if (workbook(bytes)) return SourceKind::kSpreadsheet;
    throw SourceError(
        "a ZIP archive that is no workbook (.xlsx, .ods): a word-processor file? Save the "
        "dates as text, CSV or a workbook");
  }
  if (bytes.starts_with("\xD0\xCF\x11\xE0"))
    throw SourceError(
        "an Excel 97-2003 workbook (.xls) or other old Office file: save it as .xlsx or CSV");
  // The decoded string lives until the call returns, long enough for the view kind_of_text takes.
  return kind_of_text(source_utf8(bytes));
}

SourceDocument read_source(std::string_view bytes) {
  const SourceKind kind = source_kind_of(bytes);
  switch (kind) {
    case SourceKind::kPdf:
      return pdf_source(bytes);
    case SourceKind::kSpreadsheet:
      return spreadsheet_source(bytes);
    case SourceKind::kHtml:
      return html_source(bytes);
    default:
      break;
  }
  const std::string text = source_utf8(bytes);
  // source_kind_of answers kTable only when table_separator found one in this same decoded text,
  // so there is a value to dereference.
  if (kind == SourceKind::kTable) return table_source(text, *table_separator(text));
  SourceDocument doc = text_source(text);
  doc.kind = kind;
  return doc;
}

}  // namespace lampcom
