#include "terms/term_reading.h"

#include <algorithm>
#include <set>

#include "sources/read_source.h"
#include "terms/date_phrases.h"
#include "terms/nation_words.h"
#include "terms/term_calendar_ics.h"
#include "terms/term_lines.h"

namespace lampcom {
namespace {

// FROM, TO and a name or "closed": the form the table reader has always read.
constexpr std::size_t kSimpleTableColumns = 3;

// Whether the bytes would be read as text (not a PDF or a workbook).
bool source_kind_of_text(std::string_view raw) {
  try {
    const SourceKind kind = source_kind_of(raw);
    return kind == SourceKind::kText || kind == SourceKind::kTable || kind == SourceKind::kCalendar;
  } catch (const SourceError&) {
    return true;
  }
}

TermDates read_document(const SourceDocument& doc, std::string_view raw,
                        const TermReadOptions& options) {
  if (doc.kind == SourceKind::kCalendar) return read_term_calendar(checked_text(raw), options);
  if (doc.kind == SourceKind::kTable || doc.kind == SourceKind::kText) {
    // A table of the simple form (a row for each period, FROM,TO and its
    // name) reads as it always has, so long as it takes every line that
    // holds a date; any other is read line by line.
    std::string why;
    try {
      TermDates table = read_term_table(checked_text(raw));
      std::set<int> taken;
      for (const TermEntry& e : table.entries) taken.insert(e.line);
      const bool every_line = std::all_of(doc.lines.begin(), doc.lines.end(), [&](auto& line) {
        std::string text;
        for (const SourceCell& c : line.cells) text += c.text + " | ";
        return taken.contains(line.number) || find_date_phrases(text).empty();
      });
      // Wider tables have columns of notes, flags and half terms: their
      // roles are the line reader's.
      const bool simple = std::all_of(doc.lines.begin(), doc.lines.end(), [](auto& line) {
        std::size_t filled = 0;
        for (const SourceCell& c : line.cells) filled += !c.text.empty();
        return filled <= kSimpleTableColumns;
      });
      if (every_line && simple) return table;
    } catch (const TermDatesError& e) {
      why = e.what();
    }
    TermDates dates = read_term_lines(doc, LineReadOptions{options.school_year});
    // Where the page holds no date either, the table's reason says why.
    if (dates.entries.empty() && dates.findings.empty() && !why.empty()) throw TermDatesError(why);
    return dates;
  }
  return read_term_lines(doc, LineReadOptions{options.school_year});
}

}  // namespace

TermDates read_term_dates(std::string_view raw, const TermReadOptions& options) {
  // Text other than UTF-16 passes the tables' own checks first (no control
  // bytes, no line too long to be term dates).
  const bool utf16 = raw.starts_with("\xFF\xFE") || raw.starts_with("\xFE\xFF");
  if (!utf16 && source_kind_of_text(raw)) checked_text(raw);
  SourceDocument doc;
  try {
    doc = read_source(raw);
  } catch (const SourceError& e) {
    // Text the tables' own checks refuse says so as it always has.
    if (source_kind_of_text(raw)) checked_text(raw);
    throw TermDatesError(e.what());
  }
  TermDates dates = read_document(doc, raw, options);
  std::vector<std::string> lines;
  for (const SourceLine& line : doc.lines)
    for (const SourceCell& cell : line.cells) lines.push_back(cell.text);
  const NationTold told = nation_told(lines);
  dates.nation = told.nation;
  dates.nation_by = told.by;
  return dates;
}

}  // namespace lampcom
