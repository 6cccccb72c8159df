#include "sources/source_text.h"

#include <algorithm>
#include <map>
#include <string>

#include "sources/csv_records.h"
#include "sources/source_encoding.h"

namespace lampcom {
namespace {

// The lines of a text: ends at LF, CR LF, a lone CR (old Macintosh files) or
// a form feed (a page break in text a PDF gave).
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\n' && text[i] != '\r' && text[i] != '\f') continue;
    lines.push_back(text.substr(from, i - from));
    if (i + 1 < text.size() && text[i] == '\r' && text[i + 1] == '\n') ++i;
    from = i + 1;
  }
  return lines;
}

bool pipe_boundary(std::string_view s, std::size_t i) {
  const bool before = i == 0 || s[i - 1] == ' ';
  const bool after = i + 1 == s.size() || s[i + 1] == ' ';
  return s[i] == '|' && before && after;
}

void split_at_blank_runs(std::string_view piece, std::vector<SourceCell>& cells) {
  std::size_t from = 0;
  while (from < piece.size()) {
    std::size_t gap = piece.find("  ", from);
    if (gap == std::string_view::npos) gap = piece.size();
    std::string text = cell_text(piece.substr(from, gap - from));
    if (!text.empty()) cells.push_back({std::move(text), std::nullopt});
    from = piece.find_first_not_of(' ', gap);
    if (from == std::string_view::npos) break;
  }
}

std::string where_line(int n) {
  return "line " + std::to_string(n);
}

bool holds_words(const std::vector<SourceCell>& cells) {
  return std::any_of(cells.begin(), cells.end(),
                     [](const SourceCell& c) { return !c.text.empty(); });
}

}  // namespace

std::vector<SourceCell> text_cells(std::string_view raw) {
  const std::string line = blanks_as_spaces(raw);
  std::vector<SourceCell> cells;
  const std::string_view s(line);
  std::size_t from = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    const bool end = i == s.size();
    const bool tab = !end && s[i] == '\t';
    const bool pipe = !end && pipe_boundary(s, i);
    if (!end && !tab && !pipe) continue;
    const std::string_view piece = s.substr(from, i - from);
    const std::size_t before = cells.size();
    split_at_blank_runs(piece, cells);
    const bool leading_pipe = pipe && cell_text(s.substr(0, i)).empty();
    // An empty piece between tabs is an empty column; before a table's
    // first `|` it is only the edge.
    if (cells.size() == before && !end && tab) cells.push_back({});
    if (cells.size() == before && !end && pipe && !leading_pipe) cells.push_back({});
    from = i + 1;
  }
  while (!cells.empty() && cells.back().text.empty()) cells.pop_back();
  return cells;
}

std::optional<char> table_separator(std::string_view text) {
  std::optional<char> best;
  std::size_t best_rows = 0;
  for (char sep : {'\t', ';', ','}) {
    std::vector<CsvRecord> records;
    try {
      records = csv_records(text, sep);
    } catch (const SourceError&) {
      continue;
    }
    std::map<std::size_t, std::size_t> counts;  // fields -> records
    std::size_t rows = 0;
    for (const CsvRecord& r : records) {
      if (std::all_of(r.fields.begin(), r.fields.end(),
                      [](const std::string& f) { return cell_text(f).empty(); }))
        continue;
      ++rows;
      ++counts[r.fields.size()];
    }
    // The commonest count of fields, and the rows that have at least two.
    std::size_t common = 0, most = 0, split = 0;
    for (auto [fields, n] : counts) {
      if (fields >= 2) split += n;
      if (n > most) {
        most = n;
        common = fields;
      }
    }
    // A table: two or more rows of the commonest width, at least two
    // fields; and most rows that width (a spreadsheet writes every row as
    // wide as the widest) or nearly all split (a title or a note left).
    const bool table = common >= 2 && most >= 2 && (most * 5 >= rows * 3 || split * 4 >= rows * 3);
    if (table && most > best_rows) {
      best_rows = most;
      best = sep;
    }
  }
  return best;
}

SourceDocument text_source(std::string_view text) {
  SourceDocument doc;
  doc.kind = SourceKind::kText;
  int number = 0;
  for (std::string_view line : lines_of(text)) {
    ++number;
    std::vector<SourceCell> cells = text_cells(line);
    if (!holds_words(cells)) continue;
    doc.lines.push_back({where_line(number), number, std::move(cells), 0, false, 0});
  }
  return doc;
}

SourceDocument table_source(std::string_view text, char separator) {
  const std::vector<CsvRecord> records = csv_records(text, separator);
  SourceDocument doc;
  doc.kind = SourceKind::kTable;
  for (const CsvRecord& r : records) {
    std::vector<SourceCell> cells;
    for (const std::string& f : r.fields) cells.push_back({cell_text(f), std::nullopt});
    while (!cells.empty() && cells.back().text.empty()) cells.pop_back();
    if (!holds_words(cells)) continue;
    doc.lines.push_back({where_line(r.line), r.line, std::move(cells), 0, true, 1});
  }
  return doc;
}

}  // namespace lampcom
