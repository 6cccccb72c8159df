// An OpenDocument workbook (.ods): its content.xml, read element by
// element. orcus 0.17's own ods import puts the cells after a merged cell's
// covered ones in the wrong columns, so a date would move under another
// heading without a word; the sheet is read here instead.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "sources/source_encoding.h"
#include "sources/workbook_parts.h"
#include "sources/workbook_sheets.h"

namespace lampcom {
namespace {

using namespace std::chrono;

int count_of(const Xml& xml, std::string_view name) {
  const std::optional<std::string> v = xml.attribute(name);
  int n = 0;
  if (!v || std::from_chars(v->data(), v->data() + v->size(), n).ec != std::errc() || n < 1)
    return 1;
  return n;
}

// The words a cell shows: its paragraphs, one blank between them; its
// comments (office:annotation) are no part of it.
std::string shown_text(Xml& xml, std::string_view cell) {
  std::string out;
  int in_note = 0;
  bool paragraph = false;
  while (xml.next()) {
    if (xml.end(cell)) break;
    if (xml.start("annotation") && !xml.empty()) ++in_note;
    if (xml.end("annotation") && in_note > 0) --in_note;
    if (in_note) continue;
    if (xml.start("p") || xml.start("h")) {
      if (paragraph) out += ' ';
      paragraph = true;
    }
    if (xml.start("s") || xml.start("tab") || xml.start("line-break")) out += ' ';
    if (xml.text()) out += xml.value();
  }
  return out;
}

struct Place {
  int row = 0, column = 0;
};

class OdsReader {
 public:
  std::vector<WorkbookSheet> read(const std::string& content) {
    Xml xml(content);
    while (xml.next()) {
      if (xml.start("table") && !xml.empty()) {
        sheets_.push_back({xml.attribute("name").value_or(""), {}, {}});
        at_ = {};
      } else if (sheets_.empty()) {
        continue;
      } else if (xml.start("table-row")) {
        row(xml);
      }
    }
    return std::move(sheets_);
  }

 private:
  void row(Xml& xml) {
    const int repeat = count_of(xml, "number-rows-repeated");
    std::vector<std::pair<int, SourceCell>> cells;  // column, cell
    at_.column = 0;
    if (!xml.empty()) {
      while (xml.next()) {
        if (xml.end("table-row")) break;
        const bool covered = xml.start("covered-table-cell");
        if (!covered && !xml.start("table-cell")) continue;
        const std::string name = covered ? "covered-table-cell" : "table-cell";
        const int across = count_of(xml, "number-columns-repeated");
        const int spanned_columns = count_of(xml, "number-columns-spanned");
        const int spanned_rows = count_of(xml, "number-rows-spanned");
        const std::string type = xml.attribute("value-type").value_or("");
        const std::optional<std::string> date_value = xml.attribute("date-value");
        const std::string text = xml.empty() ? std::string() : shown_text(xml, name);
        SourceCell cell;
        // A date keeps the words the sheet shows it in.
        cell.text = cell_text(text);
        if (type == "date" && date_value && workbook_iso_date(*date_value)) {
          cell.date = workbook_iso_date(*date_value);
          if (cell.text.empty()) cell = date_cell(*cell.date);
        }
        const bool filled = !cell.text.empty() || cell.date;
        if (filled) {
          for (int k = 0; k < across && at_.column + k < kMostSheetColumns; ++k)
            cells.emplace_back(at_.column + k, cell);
          if (!covered && (spanned_columns > 1 || spanned_rows > 1))
            sheets_.back().merged.push_back({at_.row, at_.column, at_.row + spanned_rows - 1,
                                             at_.column + spanned_columns - 1});
        }
        at_.column = std::min(at_.column + across, kMostSheetColumns);
      }
    }
    // A row written once for many alike (the empty rows to the sheet's
    // end, as a rule) is each of them.
    const int rows = cells.empty() ? 0 : std::min(repeat, kMostSheetRows - at_.row);
    for (int r = 0; r < rows; ++r)
      for (const auto& [column, cell] : cells) {
        if (++count_ > kMostWorkbookCells)
          throw SourceError("the workbook has more than " + std::to_string(kMostWorkbookCells) +
                            " cells: not a table of term dates");
        sheets_.back().cells[{at_.row + r, column}] = cell;
      }
    at_.row = std::min(at_.row + repeat, kMostSheetRows);
  }

  std::vector<WorkbookSheet> sheets_;
  Place at_;
  std::size_t count_ = 0;
};

}  // namespace

std::vector<WorkbookSheet> ods_sheets(std::string_view bytes) {
  try {
    const Package package(bytes);
    const std::optional<std::string> content = package.part("content.xml");
    if (!content) throw SourceError("an OpenDocument workbook without its content.xml");
    return OdsReader().read(*content);
  } catch (const SourceError&) {
    throw;
  } catch (const std::exception& e) {
    throw SourceError(std::string("the workbook cannot be read: ") + e.what());
  }
}

}  // namespace lampcom
