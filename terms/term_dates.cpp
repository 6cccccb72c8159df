/*
 * Turns written dates into calendar days and checks the raw text of a dates file before it is
 * read. A date field is tried first as three numbers, then as words, and both paths end in one
 * check of day, year range and weekday. Failure travels as a result that separates "not a date at
 * all" from "a date written wrongly"; only parse_term_date and checked_text throw. The functions
 * keep no state between calls, and the calendar reader uses them for its range check and its
 * messages.
 */
#include "terms/term_dates.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <span>

#include "terms/date_names.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

using namespace std::chrono;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The two-digit years of the program end in 2049, and its weekdays begin in
// 1984: dates outside these years cannot be held.
constexpr int kFirstYear = 1984;
constexpr int kLastYear = 2049;

constexpr std::string_view kDateForms = "dd/mm/yyyy, yyyy-mm-dd or \"Thursday 3 September 2026\"";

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

// Expects digits only. Callers allow at most four of them, so the sum cannot overflow.
int number(std::string_view digits) {
  int n = 0;
  for (char c : digits) n = n * 10 + (c - '0');
  return n;
}

// Empty is not digits, so "3//2026" with its missing month is no numeric date.
bool digits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), is_digit);
}

// The parts of "03/09/2026" split at its one kind of separator, or none.
std::optional<std::array<std::string_view, 3>> numeric_parts(std::string_view text) {
  for (char sep : {'/', '-', '.'}) {
    const std::size_t a = text.find(sep);
    if (a == std::string_view::npos) continue;
    const std::size_t b = text.find(sep, a + 1);
    // Exactly two of the same separator are needed: "3/9-2026" has one of each and gives nothing.
    if (b == std::string_view::npos || text.find(sep, b + 1) != std::string_view::npos) continue;
    std::array<std::string_view, 3> p = {text.substr(0, a), text.substr(a + 1, b - a - 1),
                                         text.substr(b + 1)};
    if (digits(p[0]) && digits(p[1]) && digits(p[2]) && p[0].size() <= 4 && p[1].size() <= 2 &&
        p[2].size() <= 4)
      return p;
  }
  return std::nullopt;
}

// "3", "3rd", "21st": the day of a date in words.
std::optional<unsigned> day_word(std::string_view w) {
  for (std::string_view suffix : {"st", "nd", "rd", "th"})
    if (w.size() > 2 && w.ends_with(suffix)) w.remove_suffix(2);
  if (!digits(w) || w.size() > 2) return std::nullopt;
  return static_cast<unsigned>(number(w));
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> out;
  std::string word;
  for (char c : lower(text)) {
    if (c == ' ' || c == ',' || c == '\t') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  // The last word has no separator after it to push it out.
  if (!word.empty()) out.push_back(word);
  return out;
}

DateRead bad(std::string_view text, const std::string& why) {
  return {DateField::kBad, {}, quoted_text(text) + " " + why};
}

// Both the numeric and the worded path end here. The order matters: a weekday can be worked out
// only for a day that exists.
DateRead checked(std::string_view text, int y, unsigned m, unsigned d,
                 std::optional<unsigned> weekday) {
  const CivilDate date{year{y}, month{m}, day{d}};
  if (!date.ok())
    return bad(text, "is not a date: no such day (write " + std::string(kDateForms) + ")");
  if (y < kFirstYear || y > kLastYear)
    return bad(text, "lies outside the years the program holds (" + std::to_string(kFirstYear) +
                         " to " + std::to_string(kLastYear) + ")");
  if (weekday) {
    // ISO numbering runs from Monday 1 to Sunday 7, so it indexes kNames directly and entry 0
    // stays blank.
    const unsigned iso = year_month_weekday{date}.weekday().iso_encoding();
    if (iso != *weekday) {
      static constexpr std::array<std::string_view, 8> kNames = {
          "", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
      return bad(text, "names the wrong weekday: " + term_date_text(date) + " is a " +
                           std::string(kNames[iso]));
    }
  }
  return {DateField::kDate, date, {}};
}

// "Thursday 3 September 2026", "3rd Sept 2026", "dydd Iau 3 Medi 2026".
DateRead date_in_words(std::string_view text) {
  std::vector<std::string> w = words_of(text);
  if (w.empty()) return {};
  std::size_t i = 0;
  std::optional<unsigned> weekday;
  // Steps over the Welsh "dydd" only when a word follows, which keeps w[i] in range below.
  if (w[i] == "dydd" && w.size() > 1) ++i;
  if (auto wd = weekday_named(w[i]);
      wd && w.size() > i + 1 && !digits(w[i]) && !month_named(w[i]).has_value()) {
    // A word that also names a month is not taken as a weekday here, since it may belong to the
    // date itself.
    weekday = wd;
    ++i;
  } else if (w[0] == "dydd" && w.size() > 1 && w[1] == "mawrth" && w.size() > 2 && day_word(w[2])) {
    // In "dydd Mawrth 3 Medi 2024" the day number after "mawrth" settles that it is the weekday;
    // reading goes on from "3".
    weekday = 2;  // Tuesday, the Welsh "dydd Mawrth"
    i = 2;
  }
  const std::size_t rest = w.size() - i;
  if (rest >= 2 && day_word(w[i]) && month_named(w[i + 1])) {
    if (rest == 2) return bad(text, "has no year: write " + std::string(kDateForms));
    // Further words, or a third that is no number, mean prose that merely begins like a date:
    // kNone, not an error.
    if (rest != 3 || !digits(w[i + 2])) return {};
    if (w[i + 2].size() != 4) return bad(text, "is not a date: write the year with four digits");
    return checked(text, number(w[i + 2]), *month_named(w[i + 1]), *day_word(w[i]), weekday);
  }
  if (rest >= 2 && month_named(w[i]) && day_word(w[i + 1]) && rest <= 3)
    return bad(text, "gives the month first: write the day first, " + std::string(kDateForms));
  return {};
}

}  // namespace

std::string term_date_text(const CivilDate& d) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(d.day()),
                static_cast<unsigned>(d.month()), static_cast<int>(d.year()));
  return buf;
}

std::string quoted_text(std::string_view text) {
  constexpr std::size_t kLongest = 60;
  std::string out;
  for (char c : text) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  if (out.size() > kLongest) {
    // Cut at a character, never inside one's UTF-8 bytes.
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    // If a three-byte character fills bytes 59 to 61, byte 60 is a continuation byte, so the cut
    // moves back to 59 and the whole character goes.
    out = out.substr(0, cut) + "...";
  }
  return "\"" + out + "\"";
}

DateRead read_date_field(std::string_view raw) {
  std::string_view text = trim(raw);
  if (text.empty()) return {};
  // A spreadsheet's date-time at midnight is the day.
  for (std::string_view midnight : {" 00:00:00", " 00:00", "T00:00:00"})
    if (text.ends_with(midnight)) text.remove_suffix(midnight.size());
  // The width of the first part picks the order: four digits mean the year comes first, one or two
  // mean the day. Errors quote raw, so the reader sees the field as it was written.
  if (auto p = numeric_parts(text)) {
    const auto& [a, b, c] = *p;
    if (a.size() == 4) {  // yyyy-mm-dd
      if (c.size() > 2) return bad(raw, "is not a date (write " + std::string(kDateForms) + ")");
      return checked(raw, number(a), static_cast<unsigned>(number(b)),
                     static_cast<unsigned>(number(c)), std::nullopt);
    }
    if (a.size() > 2) return bad(raw, "is not a date (write " + std::string(kDateForms) + ")");
    if (c.size() != 4) return bad(raw, "is not a date: write the year with four digits");
    // Only a month-first date that cannot be read day first is caught: 09/13/2026 is refused,
    // while 03/04/2026 is 3 April.
    if (number(b) > 12 && number(a) <= 12)
      return bad(raw, "gives the month first (US): write the day first, dd/mm/yyyy");
    return checked(raw, number(c), static_cast<unsigned>(number(b)),
                   static_cast<unsigned>(number(a)), std::nullopt);
  }
  // For "03/09/2026 14:30" the whole text is not numeric, but the part before the first space is.
  if (std::any_of(text.begin(), text.end(), is_digit) && text.find(':') != std::string_view::npos &&
      numeric_parts(text.substr(0, text.find(' '))))
    return bad(raw, "is a date with a time of day: give the day alone, " + std::string(kDateForms));
  return date_in_words(text);
}

// Here a date is required, so text that read_date_field passes over as kNone is an error too.
CivilDate parse_term_date(std::string_view text) {
  const DateRead r = read_date_field(text);
  if (r.field == DateField::kDate) return r.date;
  if (r.field == DateField::kBad) throw TermDatesError(r.error);
  throw TermDatesError(quoted_text(text) + " is not a date (" + std::string(kDateForms) + ")");
}

// The result is a view into the caller's text, which must outlive it.
std::string_view checked_text(std::string_view text) {
  // Comes before the control-byte check, which would otherwise report UTF-16's zero bytes as not
  // being text.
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
  // trim leaves newlines in place, so a file of blank lines is caught by the search.
  if (trim(text).find_first_not_of("\r\n \t") == std::string_view::npos)
    throw TermDatesError("the file is empty");
  int line = 1;
  std::size_t from = 0;
  while (from <= text.size()) {
    // Without a final newline, find gives npos and min ends the last line at the end of the text;
    // from then passes the size and the loop stops.
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (end - from > kLongestDatesLine)
      throw TermDatesError(line_prefix(line) + "longer than " + std::to_string(kLongestDatesLine) +
                           " characters: not term dates");
    from = end + 1;
    ++line;
  }
  return text;
}

}  // namespace lampcom
