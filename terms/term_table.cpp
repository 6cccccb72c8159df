// Term dates as a table: what councils and schools save from a spreadsheet.
#include <algorithm>
#include <array>
#include <optional>
#include <set>

#include "sources/csv_records.h"
#include "terms/term_dates.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

using namespace std::chrono;

constexpr std::string_view kTableForm =
    "a term table has a row for each period, FROM,TO (and its name or \"closed\" in a column "
    "of its own), dates as dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 September 2026\"";

std::string at(int line) {
  return "line " + std::to_string(line) + ": ";
}

struct Row {
  int line = 0;
  std::vector<std::string> fields;
  std::vector<DateRead> reads;
  bool dated = false;
};

bool blank(const CsvRecord& r) {
  return std::all_of(r.fields.begin(), r.fields.end(), [](const std::string& f) {
    return f.find_first_not_of(" \t") == std::string::npos;
  });
}

// The rows of the file read with one separator; throws for a field that is
// meant as a date and is none.
std::vector<CsvRecord> records_of(std::string_view text, char separator) {
  try {
    return csv_records(text, separator);
  } catch (const SourceError& e) {
    throw TermDatesError(e.what());
  }
}

std::vector<Row> rows_of(std::string_view text, char separator, bool strict) {
  std::vector<Row> rows;
  for (CsvRecord& r : records_of(text, separator)) {
    if (blank(r)) continue;
    if (r.fields.front().starts_with('#')) continue;  // a comment
    Row row{r.line, std::move(r.fields), {}, false};
    for (const std::string& f : row.fields) {
      row.reads.push_back(read_date_field(f));
      if (row.reads.back().field == DateField::kDate) row.dated = true;
      if (strict && row.reads.back().field == DateField::kBad)
        throw TermDatesError(at(row.line) + row.reads.back().error);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::size_t dates_in(const std::vector<Row>& rows) {
  std::size_t n = 0;
  for (const Row& r : rows)
    for (const DateRead& d : r.reads) n += d.field == DateField::kDate;
  return n;
}

// Tab, then `;` (spreadsheets of countries that write a decimal comma), then
// `,`: the one with which most fields are dates.
char separator_of(std::string_view text) {
  char best = ',';
  std::size_t most = 0;
  for (char sep : {'\t', ';', ','}) {
    std::size_t n = 0;
    try {
      n = dates_in(rows_of(text, sep, false));
    } catch (const TermDatesError&) {
      continue;
    }
    if (n > most) {
      most = n;
      best = sep;
    }
  }
  return best;
}

// A text field that holds a date among other words ("Half term 26/10/2026
// to 30/10/2026"): its date would be lost, so it is refused.
bool date_inside(std::string_view field) {
  std::vector<std::string_view> words;
  std::size_t from = 0;
  while (from < field.size()) {
    const std::size_t end = std::min(field.find(' ', from), field.size());
    if (end > from) words.push_back(field.substr(from, end - from));
    from = end + 1;
  }
  for (std::size_t n = 1; n <= 4; ++n)
    for (std::size_t i = 0; i + n <= words.size(); ++i) {
      const std::string_view span(
          words[i].data(), static_cast<std::size_t>(words[i + n - 1].data() +
                                                    words[i + n - 1].size() - words[i].data()));
      if (read_date_field(span).field != DateField::kDate) continue;
      return true;
    }
  return false;
}

// A column whose values only say open or closed (the third column of the
// simplest table): its header names the column, not the rows.
bool flag_value(std::string_view v) {
  const std::string l = lower(v);
  for (std::string_view f :
       {"", "closed", "open", "closure", "y", "yes", "x", "true", "n", "no", "false"})
    if (l == f) return true;
  return false;
}

// What a flag says in words: "Y" under "Closed" is closed.
std::string flag_words(std::string_view v) {
  const std::string l = lower(v);
  if (l == "y" || l == "yes" || l == "x" || l == "true") return "closed";
  if (l == "n" || l == "no" || l == "false") return "";
  return std::string(v);
}

enum class Says { kNothing, kOpen, kClosed, kBoth };

Says says(const TermWords& w) {
  if (w.kind == TermClass::kClosed ||
      ((w.kind == TermClass::kStart || w.kind == TermClass::kEnd) && w.closure))
    return Says::kClosed;
  if (w.kind == TermClass::kOpen || w.kind == TermClass::kStart || w.kind == TermClass::kEnd)
    return Says::kOpen;
  return Says::kNothing;
}

// What a header says of the rows under it, and the words that say it.
struct Context {
  Says says = Says::kNothing;
  std::string by;
};

Context context_of(const std::vector<std::string>& cells) {
  Context c;
  for (const std::string& cell : cells) {
    if (cell.empty()) continue;
    const Says s = says(classify_term_words(cell));
    if (s == Says::kNothing) continue;
    if (c.says == Says::kNothing) {
      c = {s, "header " + quoted_text(cell)};
    } else if (c.says != s) {
      c.says = Says::kBoth;
      c.by += " and " + quoted_text(cell);
    }
  }
  return c;
}

std::string joined(const std::vector<std::string>& fields) {
  std::string out;
  for (const std::string& f : fields) {
    if (f.empty()) continue;
    if (!out.empty()) out += ' ';
    out += f;
  }
  return out;
}

// A cell that holds a spreadsheet's day number, as a sheet saved to CSV
// writes a date cell formatted as a number: 36526 is 01/01/2000, 73050
// 31/12/2099.
bool day_number(const std::string& f) {
  constexpr long kFirst = 36526, kLast = 73050;
  if (f.size() != 5 ||
      !std::all_of(f.begin(), f.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
    return false;
  const long n = std::stol(f);
  return n >= kFirst && n <= kLast;
}

// Where rows hold day numbers and no date, what to do about them.
std::string day_numbers_hint(const std::vector<Row>& rows) {
  for (const Row& r : rows)
    for (const std::string& f : r.fields)
      if (day_number(f))
        return at(r.line) + quoted_text(f) +
               " looks like a spreadsheet's day number: format those cells as dates before "
               "saving, or give the workbook itself; ";
  return "";
}

}  // namespace

TermDates read_term_table(std::string_view raw) {
  const std::string_view text = checked_text(raw);
  const std::vector<Row> rows = rows_of(text, separator_of(text), true);
  const auto first = std::find_if(rows.begin(), rows.end(), [](const Row& r) { return r.dated; });
  if (first == rows.end()) {
    if (rows.empty()) throw TermDatesError(std::string(kTableForm) + "; this has no rows");
    const Row& r = rows.front();
    throw TermDatesError(at(r.line) + quoted_text(joined(r.fields)) +
                         " and the rows after it hold no date: " + day_numbers_hint(rows) +
                         std::string(kTableForm) + ", or an iCalendar file");
  }

  std::set<std::size_t> date_columns;
  for (auto r = first; r != rows.end(); ++r)
    for (std::size_t i = 0; i < r->reads.size(); ++i)
      if (r->reads[i].field == DateField::kDate) date_columns.insert(i);
  std::set<std::size_t> name_columns;
  for (auto r = first; r != rows.end(); ++r) {
    if (!r->dated) continue;
    for (std::size_t i = 0; i < r->fields.size(); ++i)
      if (!date_columns.contains(i) && !flag_value(r->fields[i])) name_columns.insert(i);
  }

  // The header is the row just before the dates; the rows before it are
  // titles. The headers of the date columns tell first, then those of the
  // names, then the titles.
  Context context;
  if (first != rows.begin()) {
    const Row& header = *(first - 1);
    std::vector<std::string> date_cells, name_cells;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
      if (date_columns.contains(i)) date_cells.push_back(header.fields[i]);
      if (name_columns.contains(i)) name_cells.push_back(header.fields[i]);
    }
    std::vector<std::string> titles;
    for (auto r = rows.begin(); r != first - 1; ++r) titles.push_back(joined(r->fields));
    for (const auto& cells : {date_cells, name_cells, titles}) {
      context = context_of(cells);
      if (context.says != Says::kNothing) break;
    }
  }

  TermDates dates;
  for (auto r = first; r != rows.end(); ++r) {
    const std::string where = at(r->line);
    if (!r->dated) {
      // A heading between the rows ("Bank holidays") speaks for those after it.
      for (const std::string& f : r->fields)
        if (date_inside(f))
          throw TermDatesError(where + quoted_text(f) +
                               " holds a date among other words: give each date a column of its "
                               "own (" +
                               std::string(kTableForm) + ")");
      const Context section = context_of({joined(r->fields)});
      if (section.says != Says::kNothing) context = section;
      continue;
    }
    std::vector<CivilDate> found;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < r->fields.size(); ++i) {
      const std::string& f = r->fields[i];
      if (r->reads[i].field == DateField::kDate) {
        found.push_back(r->reads[i].date);
      } else if (date_columns.contains(i) && !f.empty()) {
        throw TermDatesError(where + quoted_text(f) +
                             " stands where the other rows have a date: give a date (dd/mm/yyyy, "
                             "yyyy-mm-dd or \"Thursday 3 September 2026\") or leave it empty");
      } else if (!name_columns.contains(i)) {
        if (const std::string flag = flag_words(f); !flag.empty()) words.push_back(flag);
      } else if (!f.empty()) {
        words.push_back(f);
      }
    }
    if (found.size() > 2)
      throw TermDatesError(where + std::to_string(found.size()) + " dates in one row (" +
                           quoted_text(joined(r->fields)) +
                           "): give each period a row of its own, FROM,TO");
    TermEntry e;
    e.line = r->line;
    e.from = found.front();
    e.to = found.back();
    if (sys_days{e.from} > sys_days{e.to})
      throw TermDatesError(where + term_date_text(e.from) + " is after " + term_date_text(e.to) +
                           ": FROM comes before TO");
    e.text = joined(words);
    const TermWords w = e.text.empty() ? TermWords{TermClass::kNote, false, false, {}}
                                       : classify_term_words(e.text);
    const bool told = !e.text.empty() && !w.season && w.by != "no term or closure named";
    if (told) {
      e.kind = w.kind;
      e.closure = w.closure;
      e.by = w.by;
    } else if (w.season && context.says == Says::kOpen && w.by != "autumn" && w.by != "spring" &&
               w.by != "summer") {
      // "Easter" under a header of terms: a holiday the header does not name
      // ("Autumn" is a term's name).
      e.kind = TermClass::kUnknown;
      e.by = "only \"" + w.by + "\" under " + context.by + ": a term or a holiday?";
    } else if (context.says == Says::kOpen || context.says == Says::kClosed) {
      e.kind = context.says == Says::kOpen ? TermClass::kOpen : TermClass::kClosed;
      e.by = context.by;
    } else if (context.says == Says::kBoth) {
      e.kind = TermClass::kUnknown;
      e.by = context.by + ": the header says both";
    } else if (e.text.empty()) {
      e.kind = TermClass::kOpen;
      e.by = "a row of dates alone: a period the school is open";
    } else {
      e.kind = w.kind;
      e.season = w.season;
      e.by = w.by;
    }
    dates.entries.push_back(std::move(e));
  }
  return dates;
}

}  // namespace lampcom
