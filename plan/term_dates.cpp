#include "plan/term_dates.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "plan/term_calendar_ics.h"
#include "platform/letter_case.h"

namespace lampcom {
namespace {

using namespace std::chrono;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The two-digit years of the program end in 2049, and its weekdays begin in
// 1984: dates outside these years cannot be held.
constexpr int kFirstYear = 1984;
constexpr int kLastYear = 2049;

constexpr std::string_view kTableForm =
    "not a term table (lines FROM,TO with dates as dd/mm/yyyy or yyyy-mm-dd) nor an iCalendar "
    "file";

std::string line_prefix(int line) {
  return "line " + std::to_string(line) + ": ";
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// A field as a spreadsheet saves it: quotes around it removed ("" inside a
// quoted field is one quote).
std::string unquote(std::string_view field) {
  field = trim(field);
  if (field.size() < 2 || field.front() != '"' || field.back() != '"') return std::string(field);
  std::string out;
  for (std::size_t i = 1; i + 1 < field.size(); ++i) {
    out += field[i];
    if (field[i] == '"' && field[i + 1] == '"') ++i;
  }
  return std::string(trim(out));
}

// Commas or tabs, whichever the line has; commas inside quotes do not count.
std::vector<std::string> split_fields(std::string_view line) {
  const char separator = line.find('\t') != std::string_view::npos ? '\t' : ',';
  std::vector<std::string> fields;
  bool quoted = false;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '"') quoted = !quoted;
    if (i == line.size() || (line[i] == separator && !quoted)) {
      fields.push_back(unquote(line.substr(from, i - from)));
      from = i + 1;
    }
  }
  while (!fields.empty() && fields.back().empty()) fields.pop_back();
  return fields;
}

// The digits of the parts split at one separator: {"03", "09", "2026"}.
std::optional<std::vector<std::string_view>> number_parts(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t from = 0;
  for (;;) {
    const std::size_t at = text.find(sep, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
    if (at == std::string_view::npos) break;
    from = at + 1;
  }
  if (parts.size() != 3) return std::nullopt;
  for (auto p : parts)
    if (p.empty() || !std::all_of(p.begin(), p.end(), is_digit)) return std::nullopt;
  return parts;
}

// Does no checks of its own: callers test with digits first and pass at most four characters, so
// the largest value is 9999.
int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

bool looks_like_date(std::string_view text) {
  return number_parts(text, '/') || number_parts(text, '-');
}

// A line that is nothing but separators, as a spreadsheet saves an empty row.
bool blank_row(std::string_view line) {
  return std::all_of(line.begin(), line.end(),
                     [](char c) { return c == ',' || c == '\t' || c == ' ' || c == '\r'; });
}

}  // namespace

std::string term_date_text(const CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d.day()),
                static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
  return buf;
}

CivilDate parse_term_date(std::string_view text) {
  int y = 0, m = 0, d = 0;
  if (auto p = number_parts(text, '/'); p && (*p)[0].size() <= 2 && (*p)[1].size() <= 2) {
    if ((*p)[2].size() != 4)
      throw TermDatesError(std::string(text) + " is not a date: write the year with four digits");
    d = number((*p)[0]);
    m = number((*p)[1]);
    y = number((*p)[2]);
  } else if (auto q = number_parts(text, '-');
             q && (*q)[0].size() == 4 && (*q)[1].size() <= 2 && (*q)[2].size() <= 2) {
    y = number((*q)[0]);
    m = number((*q)[1]);
    d = number((*q)[2]);
  } else {
    throw TermDatesError("\"" + std::string(text) + "\" is not a date (dd/mm/yyyy or yyyy-mm-dd)");
  }
  const CivilDate date{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
  if (!date.ok()) throw TermDatesError(std::string(text) + " is not a date: no such day");
  if (y < kFirstYear || y > kLastYear)
    throw TermDatesError(std::string(text) + " lies outside the years the program holds (" +
                         std::to_string(kFirstYear) + " to " + std::to_string(kLastYear) + ")");
  return date;
}

std::string_view checked_text(std::string_view text) {
  // Has to come before the control-byte test: UTF-16 holds a NUL in each ASCII character, so the
  // file would be refused without the advice on how to save it.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
    throw TermDatesError("the file is UTF-16 text: save it as CSV (UTF-8) or plain text");
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      char buf[64];
      std::snprintf(buf, sizeof buf, "not a text file (byte 0x%02X at offset %zu)", c, i);
      throw TermDatesError(buf);
    }
  }
  if (trim(text).find_first_not_of("\r\n \t") == std::string_view::npos)
    throw TermDatesError("the file is empty");
  int line = 1;
  std::size_t from = 0;
  // The limit counts bytes, a carriage return included. When no newline is left, end is the text's
  // size, so from moves past it and the loop stops.
  while (from <= text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (end - from > kLongestDatesLine)
      throw TermDatesError(line_prefix(line) + "longer than " + std::to_string(kLongestDatesLine) +
                           " characters: not term dates");
    from = end + 1;
    ++line;
  }
  return text;
}

TermDates read_term_dates(std::string_view raw) {
  const std::string_view text = checked_text(raw);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (lower(text.substr(first, 15)) == "begin:vcalendar") return read_term_calendar(text);
  return read_term_table(text);
}

TermDates read_term_table(std::string_view raw) {
  const std::string_view text = checked_text(raw);
  TermDates dates;
  bool header_allowed = true;
  int line = 0;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t end = std::min(text.find('\n', from), text.size());
    const std::string_view row = trim(text.substr(from, end - from));
    from = end + 1;
    ++line;
    if (row.empty() || row.front() == '#' || blank_row(row)) continue;
    const std::vector<std::string> fields = split_fields(row);
    const bool dated = !fields.empty() && looks_like_date(fields[0]);
    if (!dated && header_allowed) {
      header_allowed = false;  // the column names, once, before the dates
      continue;
    }
    header_allowed = false;
    const std::string at = line_prefix(line);
    if (!dated) {
      if (dates.spans.empty()) throw TermDatesError(at + std::string(kTableForm));
      throw TermDatesError(at + "\"" + (fields.empty() ? std::string(row) : fields[0]) +
                           "\" is not a date (dd/mm/yyyy or yyyy-mm-dd)");
    }
    if (fields.size() > 3)
      throw TermDatesError(at + "more than three columns: FROM,TO and closed or nothing");
    TermSpan span;
    span.line = line;
    try {
      span.from = parse_term_date(fields[0]);
      span.to = fields.size() > 1 && !fields[1].empty() ? parse_term_date(fields[1]) : span.from;
    } catch (const TermDatesError& e) {
      throw TermDatesError(at + e.what());
    }
    if (fields.size() > 2) {
      const std::string kind = lower(fields[2]);
      if (kind == "closed") {
        span.closed = true;
      } else if (kind != "open") {
        throw TermDatesError(at + "the third column says \"" + fields[2] +
                             "\": write closed, or leave it empty for an open period");
      }
    }
    if (sys_days{span.from} > sys_days{span.to})
      throw TermDatesError(at + term_date_text(span.from) + " is after " + term_date_text(span.to));
    dates.spans.push_back(span);
  }
  if (dates.spans.empty()) throw TermDatesError(std::string(kTableForm) + ": no dates in it");
  return dates;
}

}  // namespace lampcom
