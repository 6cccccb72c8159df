#include "terms/term_reading.h"

#include "terms/nation_words.h"
#include "terms/read_source.h"
#include "terms/term_calendar_ics.h"
#include "terms/term_lines.h"

namespace lampcom {
namespace {

// Whether the bytes would be read as text (not a PDF or a workbook).
bool source_kind_of_text(std::string_view raw) {
  try {
    const SourceKind kind = source_kind_of(raw);
    return kind == SourceKind::kText || kind == SourceKind::kTable ||
           kind == SourceKind::kCalendar;
  } catch (const SourceError&) {
    return true;
  }
}

TermDates read_document(const SourceDocument& doc, std::string_view raw,
                        const TermReadOptions& options) {
  if (doc.kind == SourceKind::kCalendar) return read_term_calendar(checked_text(raw), options);
  if (doc.kind == SourceKind::kTable || doc.kind == SourceKind::kText) {
    // A table of the simple form (a row for each period, FROM,TO and its
    // name) reads as it always has; any other is read line by line.
    std::string why;
    try {
      return read_term_table(checked_text(raw));
    } catch (const TermDatesError& e) {
      why = e.what();
    }
    TermDates dates = read_term_lines(doc, LineReadOptions{options.school_year});
    // Where the page holds no date either, the table's reason says why.
    if (dates.entries.empty() && dates.findings.empty()) throw TermDatesError(why);
    return dates;
  }
  return read_term_lines(doc, LineReadOptions{options.school_year});
}

}  // namespace

TermDates read_term_dates(std::string_view raw, const TermReadOptions& options) {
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
