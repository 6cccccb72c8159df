/*
 * Splits text into records in one pass over its characters. Characters gather in a field, which a
 * separator, a newline or the end of the text closes into the current record; inside quotes,
 * separators and newlines are plain content. Newlines inside quotes still count, so each record's
 * line number stays that of the text.
 */
#include "sources/csv_records.h"

namespace lampcom {
namespace {

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

}  // namespace

std::vector<CsvRecord> csv_records(std::string_view text, char separator) {
  std::vector<CsvRecord> records;
  CsvRecord record;
  std::string field;
  bool in_quotes = false;
  bool was_quoted = false;  // the field began with a quote: keep its blanks
  int line = 1;
  int quote_line = 0;
  record.line = 1;
  auto end_field = [&] {
    record.fields.push_back(was_quoted ? field : trimmed(field));
    field.clear();
    was_quoted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_quotes) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        in_quotes = false;
      } else {
        if (c == '\n') ++line;
        if (c != '\r') field += c;
      }
      continue;
    }
    // Only blanks may stand before an opening quote, and they are dropped; in `a "b"` the quotes
    // are plain characters.
    if (c == '"' && trimmed(field).empty() && !was_quoted) {
      field.clear();
      in_quotes = true;
      was_quoted = true;
      quote_line = line;
    } else if (c == separator) {
      end_field();
    } else if (c == '\n') {
      end_field();
      records.push_back(std::move(record));
      record = CsvRecord{};
      record.line = ++line;
    } else if (c != '\r') {
      // After a closing quote, what follows is kept (a spreadsheet would).
      field += c;
    }
  }
  if (in_quotes)
    throw SourceError("line " + std::to_string(quote_line) +
                      ": a field opened with \" is never closed: end it with \" (write \"\" "
                      "for a quote inside it)");
  // No newline closes the last record, so `a` and a newline give two records, the second with one
  // empty field.
  end_field();
  records.push_back(std::move(record));
  return records;
}

}  // namespace lampcom
