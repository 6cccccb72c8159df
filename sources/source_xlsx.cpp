// An Excel workbook (.xlsx): a ZIP package (opened with liborcus's archive
// reader) of XML parts (read with libxml2's reader). orcus 0.17's own xlsx
// import loses cells without a word: the inline strings that generators
// such as openpyxl write, and every sheet of a package whose parts name
// each other from its root ("/xl/worksheets/sheet1.xml"). A term that
// vanished so would leave a crossing dark, so the parts are read here.
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <string>
#include <vector>

#include "sources/source_encoding.h"
#include "sources/workbook_parts.h"
#include "sources/workbook_sheets.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// A part's name from a relationship's target: from the root where it
// begins with "/", else from the folder of the part that names it.
std::string resolved(std::string_view folder, std::string_view target) {
  // The result has no leading slash, the form in which this file asks the package for its parts.
  // With the folder "xl/worksheets/", the target "../sharedStrings.xml" becomes
  // "xl/sharedStrings.xml", and "/xl/styles.xml" becomes "xl/styles.xml" whatever the folder.
  std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                             : std::string(folder) + std::string(target);
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (from <= path.size()) {
    const std::size_t end = std::min(path.find('/', from), path.size());
    const std::string part = path.substr(from, end - from);
    if (part == "..") {
      // A ".." above the package's root is dropped, so the path stays inside the package.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    from = end + 1;
  }
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : "/") + p;
  return out;
}

// The slash at the end is kept, so a name can be appended directly; a part at the root gives an
// empty string.
std::string folder_of(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty name gives "_rels/.rels", the
// relationships of the package itself.
std::string rels_of(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  const std::string name = slash == std::string::npos ? part : part.substr(slash + 1);
  return folder_of(part) + "_rels/" + name + ".rels";
}

struct Relationship {
  std::string type;  // the last word of its type: "worksheet", "styles"
  std::string part;
};

// The relationships a part declares, by their Id. A part without a .rels part has none, which is
// no error here; callers decide whether what they look for may be absent.
std::map<std::string, Relationship> relationships(const Package& package, const std::string& part) {
  std::map<std::string, Relationship> out;
  const std::optional<std::string> text = package.part(rels_of(part));
  if (!text) return out;
  Xml xml(*text);
  while (xml.next())
    if (xml.start("Relationship")) {
      const std::string type = xml.attribute("Type").value_or("");
      const std::string target = xml.attribute("Target").value_or("");
      // An external target is a link out of the package, so there is no part to resolve it to.
      if (lower(xml.attribute("TargetMode").value_or("")) == "external") continue;
      // Only the word after the last slash of the type is kept, so types that differ in their
      // namespace address compare equal. A type without a slash is kept whole, because npos + 1 is
      // 0.
      out[xml.attribute("Id").value_or("")] = {type.substr(type.rfind('/') + 1),
                                               resolved(folder_of(part), target)};
    }
  return out;
}

// OOXML writes a character it cannot hold in XML as _xHHHH_.
std::string unescaped(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_') {
      unsigned code = 0;
      const auto [p, ec] = std::from_chars(s.data() + i + 2, s.data() + i + 6, code, 16);
      // All four digits must be hexadecimal, else the underscore is copied as it stands and the
      // scan goes on from the next character.
      if (ec == std::errc() && p == s.data() + i + 6) {
        // A control character becomes a blank and one beyond ASCII a "?": "_x000D_" gives a blank,
        // "_x0041_" gives "A". An escaped underscore is not read twice: "_x005F_x0041_" gives the
        // words "_x0041_", since the scan goes on after the first escape.
        out += code < 0x20 ? ' ' : '?';
        if (code >= 0x20 && code < 0x80) out.back() = static_cast<char>(code);
        i += 6;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// The words of an <si> or <is>: its runs' <t> together, its phonetic
// guides (<rPh>) left out.
std::string string_item(Xml& xml, std::string_view closing) {
  std::string out;
  // An empty element has no end tag, so the loop below would read on into the items after it. The
  // same holds for the empty() tests on <rPh> and <t>.
  if (xml.empty()) return out;
  bool in_t = false, in_phonetic = false;
  while (xml.next()) {
    if (xml.end(closing)) break;
    if (xml.start("rPh") && !xml.empty()) in_phonetic = true;
    if (xml.end("rPh")) in_phonetic = false;
    if (xml.start("t") && !xml.empty()) in_t = true;
    if (xml.end("t")) in_t = false;
    if (in_t && !in_phonetic && xml.text()) out += xml.value();
  }
  // Unescaped only once the runs are joined, and just once: cell_value must not do it again for
  // these strings.
  return unescaped(out);
}

std::vector<std::string> shared_strings(const Package& package, const std::string& part) {
  std::vector<std::string> out;
  const std::optional<std::string> text = package.part(part);
  if (!text) return out;
  Xml xml(*text);
  while (xml.next())
    if (xml.start("si")) out.push_back(string_item(xml, "si"));
  return out;
}

// For each cell format (<cellXfs><xf>), whether it shows dates.
std::vector<bool> date_formats(const Package& package, const std::string& part) {
  std::vector<bool> out;
  const std::optional<std::string> text = package.part(part);
  if (!text) return out;
  Xml xml(*text);
  std::map<std::size_t, std::string> codes;
  bool in_cell_xfs = false;
  // A missing or unreadable number counts as 0, the general format, which is no date.
  auto number = [](const std::optional<std::string>& s) {
    std::size_t n = 0;
    if (s) std::from_chars(s->data(), s->data() + s->size(), n);
    return n;
  };
  while (xml.next()) {
    if (xml.start("numFmt"))
      codes[number(xml.attribute("numFmtId"))] = xml.attribute("formatCode").value_or("");
    // Other lists in the styles hold <xf> elements too, but a cell's "s" counts only those in
    // <cellXfs>.
    if (xml.start("cellXfs") && !xml.empty()) in_cell_xfs = true;
    if (xml.end("cellXfs")) in_cell_xfs = false;
    if (in_cell_xfs && xml.start("xf")) {
      const std::size_t id = number(xml.attribute("numFmtId"));
      const auto code = codes.find(id);
      // A code the workbook gives for an id goes before the built-in meaning of that id. The
      // number formats stand before <cellXfs> in the styles part, so the codes are known by now.
      out.push_back(code != codes.end() ? date_format_code(code->second) : builtin_date_format(id));
    }
  }
  return out;
}

// "B5" as (row 4, column 1); nothing for what is no cell's address.
std::optional<std::pair<int, int>> address(std::string_view a) {
  long column = 0, row = 0;
  std::size_t i = 0;
  for (; i < a.size() && upper(a[i]) >= 'A' && upper(a[i]) <= 'Z'; ++i) {
    // Letters are digits of base 26 with A as 1: "AA10" gives 1 * 26 + 1 = 27, so column 26 and
    // row 9 counted from 0. Testing the limit at each step keeps a long run of letters or digits
    // from overflowing.
    column = column * 26 + (upper(a[i]) - 'A' + 1);
    if (column > kMostSheetColumns) return std::nullopt;
  }
  const std::size_t digits = i;
  for (; i < a.size() && a[i] >= '0' && a[i] <= '9'; ++i) {
    row = row * 10 + (a[i] - '0');
    if (row > kMostSheetRows) return std::nullopt;
  }
  if (digits == 0 || i == digits || i != a.size() || row == 0) return std::nullopt;
  return std::pair{static_cast<int>(row - 1), static_cast<int>(column - 1)};
}

// What the cells of all the sheets share. The strings, date formats and origin must be set before
// read_sheet runs, as it turns each cell into its final value at once.
struct Book {
  std::vector<std::string> strings;
  std::vector<bool> dates;  // by cell format
  sys_days origin;
  // Counted over the whole workbook, so the limit holds for its sheets together.
  std::size_t cells = 0;
};

SourceCell cell_value(const std::string& type, const std::string& v, const std::string& inline_text,
                      std::size_t format, const Book& book) {
  if (type == "inlineStr") return {cell_text(inline_text), std::nullopt};
  if (type == "s") {
    std::size_t i = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), i);
    // An index that cannot be read or is out of range stops the import; skipping the cell could
    // lose a term without a word.
    if (ec != std::errc() || i >= book.strings.size())
      throw SourceError("the workbook cannot be read: a cell names a string it does not have");
    return {cell_text(book.strings[i]), std::nullopt};
  }
  if (type == "str" || type == "e") return {cell_text(unescaped(v)), std::nullopt};
  if (type == "b") return {v == "1" ? "TRUE" : "FALSE", std::nullopt};
  if (type == "d") {
    if (const auto d = workbook_iso_date(v)) return date_cell(*d);
    return {cell_text(v), std::nullopt};
  }
  // A cell that has only a style; read_sheet leaves it out.
  if (v.empty()) return {};
  double n = 0;
  const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc()) return {cell_text(v), std::nullopt};
  // A format the styles do not list, or a workbook without styles, leaves the value a plain
  // number.
  const bool date = format < book.dates.size() && book.dates[format];
  // With the usual origin, 45292 in a date format becomes 01/01/2024; without one it stays
  // "45292".
  return number_cell(n, date, book.origin);
}

// Reads one sheet's part in a single pass, adding its cells to the count in book. Rows and cells
// may leave out their "r" attribute, so the current position is carried along: a row without one
// follows the last row, a cell without one the last column.
WorkbookSheet read_sheet(const std::string& name, const std::string& text, Book& book) {
  WorkbookSheet sheet;
  sheet.name = name;
  Xml xml(text);
  int row = -1, column = -1;
  while (xml.next()) {
    if (xml.start("row")) {
      const std::optional<std::string> r = xml.attribute("r");
      int n = 0;
      if (r && std::from_chars(r->data(), r->data() + r->size(), n).ec == std::errc() && n > 0)
        row = n - 1;
      else
        ++row;
      column = -1;
    } else if (xml.start("c")) {
      if (const auto r = xml.attribute("r"); r && address(*r)) {
        std::tie(row, column) = *address(*r);
      } else {
        ++column;
        row = std::max(row, 0);
      }
      const std::string type = xml.attribute("t").value_or("n");
      std::size_t format = 0;
      if (const auto s = xml.attribute("s"))
        std::from_chars(s->data(), s->data() + s->size(), format);
      std::string v, inline_text;
      // An empty <c/> has no end tag, and the loop below would swallow the cells after it. Only
      // the text inside <v> is gathered, so a formula's own text is left out and its stored result
      // is read.
      if (!xml.empty()) {
        bool in_v = false;
        while (xml.next()) {
          if (xml.end("c")) break;
          if (xml.start("v") && !xml.empty()) in_v = true;
          if (xml.end("v")) in_v = false;
          if (xml.start("is")) inline_text = string_item(xml, "is");
          if (in_v && xml.text()) v += xml.value();
        }
      }
      if (row >= kMostSheetRows || column >= kMostSheetColumns || row < 0 || column < 0) continue;
      SourceCell cell = cell_value(type, v, inline_text, format, book);
      // Blank cells are not stored and do not count towards the limit; workbook_document restores
      // the gaps from the column numbers.
      if (cell.text.empty() && !cell.date) continue;
      if (++book.cells > kMostWorkbookCells)
        throw SourceError("the workbook has more than " + std::to_string(kMostWorkbookCells) +
                          " cells: not a table of term dates");
      sheet.cells[{row, column}] = std::move(cell);
    } else if (xml.start("mergeCell")) {
      // "A2:A5" gives rows 1 to 4 of column 0, and workbook_document then repeats the words of A2
      // in the three rows below it.
      const std::string ref = xml.attribute("ref").value_or("");
      const std::size_t colon = ref.find(':');
      if (colon == std::string::npos) continue;
      const auto a = address(ref.substr(0, colon));
      const auto b = address(ref.substr(colon + 1));
      if (a && b) sheet.merged.push_back({a->first, a->second, b->first, b->second});
    }
  }
  return sheet;
}

}  // namespace

// Follows the package's own links: its root relationships lead to the workbook, the workbook's to
// the strings, styles and sheets. The sheets come back in the order the workbook lists them.
std::vector<WorkbookSheet> xlsx_sheets(std::string_view bytes) {
  try {
    const Package package(bytes);
    // The workbook is the package's office document, in xl/ as a rule.
    std::string workbook = "xl/workbook.xml";
    for (const auto& [id, r] : relationships(package, ""))
      if (r.type == "officeDocument") workbook = r.part;
    const std::optional<std::string> text = package.part(workbook);
    if (!text) throw SourceError("an Excel workbook without its workbook part (" + workbook + ")");
    const std::map<std::string, Relationship> parts = relationships(package, workbook);
    Book book;
    // Excel counts a 29 February 1900 that never was; starting from 30 December 1899 makes its day
    // numbers right from 61, which is 1 March 1900.
    book.origin = sys_days{year{1899} / December / 30};  // Excel's day 0
    // A map of relationships is ordered by Id, not by use, so strings and styles are gathered in a
    // pass of their own before any sheet is read.
    for (const auto& [id, r] : parts) {
      if (r.type == "sharedStrings") book.strings = shared_strings(package, r.part);
      if (r.type == "styles") book.dates = date_formats(package, r.part);
    }
    std::vector<WorkbookSheet> sheets;
    Xml xml(*text);
    while (xml.next()) {
      // This element stands before the list of sheets, so the origin is settled before the first
      // date is made.
      if (xml.start("workbookPr")) {
        const std::string v = lower(xml.attribute("date1904").value_or(""));
        if (v == "1" || v == "true") book.origin = sys_days{year{1904} / January / 1};
      }
      if (!xml.start("sheet")) continue;
      const std::string name = xml.attribute("name").value_or("");
      const auto r = parts.find(xml.attribute("id").value_or(""));
      // A listed sheet that cannot be found fails the whole workbook, so that its terms are not
      // silently lost.
      if (r == parts.end()) throw SourceError("the workbook's sheet " + name + " has no part");
      const std::optional<std::string> sheet = package.part(r->second.part);
      if (!sheet)
        throw SourceError("the workbook's sheet " + name + " is missing (" + r->second.part + ")");
      sheets.push_back(read_sheet(name, *sheet, book));
    }
    return sheets;
  } catch (const SourceError&) {
    // Passed on unchanged, so that its message does not get the general prefix added below.
    throw;
  } catch (const std::exception& e) {
    throw SourceError(std::string("the workbook cannot be read: ") + e.what());
  }
}

}  // namespace lampcom
