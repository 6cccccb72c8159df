#include "sources/workbook_parts.h"

#include <libxml/xmlerror.h>

#include <charconv>
#include <cstdint>

#include "sources/source_encoding.h"
#include "sources/source_lines.h"

namespace lampcom {
namespace {

// What a workbook of term dates unpacks to, part by part and in all.
constexpr std::uint64_t kLargestPart = 64ull * 1024 * 1024;
constexpr std::uint64_t kLargestPackage = 256ull * 1024 * 1024;
// The end of a ZIP file's directory and the longest comment after it.
constexpr std::size_t kEndRecord = 22;
constexpr std::size_t kLongestComment = 0xFFFF;
constexpr std::size_t kDirectoryEntry = 46;
constexpr std::size_t kLocalHeader = 30;

std::uint32_t le(std::string_view b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | static_cast<unsigned char>(b[at + k]);
  return v;
}

}  // namespace

void Package::check_sizes(std::string_view b) {
  // The directory's end record, found from the end of the file.
  if (b.size() < kEndRecord) return;  // orcus refuses it
  std::size_t end = std::string_view::npos;
  const std::size_t lowest =
      b.size() > kEndRecord + kLongestComment ? b.size() - kEndRecord - kLongestComment : 0;
  for (std::size_t at = b.size() - kEndRecord + 1; at-- > lowest;)
    if (le(b, at, 4) == 0x06054b50) {
      end = at;
      break;
    }
  if (end == std::string_view::npos) return;
  const std::uint32_t entries = le(b, end + 10, 2);
  std::size_t at = le(b, end + 16, 4);
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < entries; ++i) {
    if (at + kDirectoryEntry > b.size() || le(b, at, 4) != 0x02014b50) return;  // orcus refuses it
    const std::uint64_t packed = le(b, at + 20, 4);
    const std::uint64_t size = le(b, at + 24, 4);
    const std::size_t name_length = le(b, at + 28, 2);
    // A part's own header says the same again, and no part is packed
    // into more bytes than the file has.
    const std::size_t local = le(b, at + 42, 4);
    const bool local_fits = local + kLocalHeader <= b.size();
    const std::uint64_t local_packed = local_fits ? le(b, local + 18, 4) : 0;
    const std::uint64_t local_size = local_fits ? le(b, local + 22, 4) : 0;
    if (packed > b.size() || local_packed > b.size())
      throw SourceError("the workbook is damaged: a part claims more bytes than the file has");
    total += std::max(size, local_size);
    if (std::max(size, local_size) > kLargestPart || total > kLargestPackage) {
      const std::string name(b.substr(std::min(at + kDirectoryEntry, b.size()), name_length));
      throw SourceError("the workbook's part " + cell_text(name) + " unpacks to " +
                        std::to_string(std::max(size, local_size) / (1024 * 1024)) +
                        " MB: not a table of term dates");
    }
    at += kDirectoryEntry + name_length + le(b, at + 30, 2) + le(b, at + 32, 2);
  }
}

void Xml::open(const std::string& text) {
  if (text.size() > static_cast<std::size_t>(INT32_MAX)) throw SourceError("a part is too long");
  // No network, no entities from a DTD: the part's own text alone.
  reader_.reset(xmlReaderForMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                   XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!reader_) throw SourceError("the workbook cannot be read: a part is not XML");
}

void Xml::broken() {
  const xmlError* e = xmlGetLastError();
  const std::string why = e && e->message ? cell_text(e->message) : std::string("broken XML");
  throw SourceError("the workbook cannot be read: a part is not well-formed XML (" + why + ")");
}

std::optional<std::chrono::year_month_day> workbook_iso_date(std::string_view s) {
  using namespace std::chrono;
  int y = 0;
  unsigned m = 0, d = 0;
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  if (std::from_chars(s.data(), s.data() + 4, y).ec != std::errc() ||
      std::from_chars(s.data() + 5, s.data() + 7, m).ec != std::errc() ||
      std::from_chars(s.data() + 8, s.data() + 10, d).ec != std::errc())
    return std::nullopt;
  const year_month_day date{year{y}, month{m}, day{d}};
  return date.ok() ? std::optional(date) : std::nullopt;
}

}  // namespace lampcom
