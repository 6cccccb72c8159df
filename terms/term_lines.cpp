#include "terms/term_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>

#include "terms/date_names.h"
#include "terms/date_phrases.h"
#include "terms/month_grid.h"
#include "terms/term_words.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// A line of a pasted page that holds no date is a heading below every
// heading the page marks as one.
constexpr int kTextHeading = 7;
// A line of more words than this with no date is prose, not a heading.
constexpr std::size_t kProseWords = 14;
// A line with dates and more words than this beside them is a sentence.
constexpr std::size_t kProseWordsBesideDates = 8;
// A table set a cell to a line has at most this many columns.
constexpr std::size_t kStackedColumns = 6;

std::string trimmed(std::string_view s) {
  constexpr std::string_view kEdge = " \t|:;,.-*()[]";
  constexpr std::string_view kBullet = "\xE2\x80\xA2";
  std::size_t a = 0, b = s.size();
  // Strip ASCII edge characters and the bullet (three bytes) at either end.
  for (bool again = true; again;) {
    again = false;
    while (a < b && kEdge.find(s[a]) != std::string_view::npos) {
      ++a;
      again = true;
    }
    if (b - a >= 3 && (s.substr(a, 3) == kBullet || s.substr(a, 3) == "\xE2\x80\x93")) {
      a += 3;
      again = true;
    }
    // A closing bracket stays: "(school closed to pupils)".
    while (b > a && kEdge.find(s[b - 1]) != std::string_view::npos && s[b - 1] != ')' &&
           s[b - 1] != ']') {
      --b;
      again = true;
    }
  }
  return std::string(s.substr(a, b - a));
}

std::size_t word_count(std::string_view text) {
  const std::string n = normalised_words(text);
  return static_cast<std::size_t>(std::count(n.begin(), n.end(), ' ')) - (n.size() > 1 ? 1 : 0);
}

// A line without dates that reads as sentences ("Schools are closed on bank
// holidays. Each school sets its own training days.", or one long sentence
// with its full stop) tells the reader something; it heads no dates below it.
bool reads_as_sentences(std::string_view text) {
  std::size_t end = text.find_last_not_of(" \t\r");
  if (end == std::string_view::npos) return false;
  const bool stops = text[end] == '.' && (end == 0 || text[end - 1] != '.');
  if (stops && word_count(text) > kProseWordsBesideDates) return true;
  // A stop after a word of two letters or more, then a capital: a second
  // sentence ("St. Mary's" and "No. 2" are none).
  for (std::size_t i = 2; i + 2 < text.size(); ++i) {
    const bool stop = text[i] == '.' || text[i] == '!' || text[i] == '?';
    if (stop && text[i + 1] == ' ' && text[i + 2] >= 'A' && text[i + 2] <= 'Z' &&
        std::isalpha(static_cast<unsigned char>(text[i - 1])) &&
        std::isalpha(static_cast<unsigned char>(text[i - 2])) &&
        word_count(text.substr(0, i)) >= 4 && word_count(text) > kProseWordsBesideDates)
      return true;
  }
  return false;
}

// The words in brackets that open at `at` (past blanks and dashes), and
// where the brackets end.
std::optional<std::pair<std::string, std::size_t>> bracket_at(std::string_view text,
                                                              std::size_t at) {
  while (at < text.size() && (text[at] == ' ' || text[at] == '-' || text[at] == '\t')) ++at;
  if (at >= text.size() || text[at] != '(') return std::nullopt;
  const std::size_t close = text.find(')', at);
  if (close == std::string_view::npos) return std::nullopt;
  return std::make_pair(std::string(text.substr(at + 1, close - at - 1)), close + 1);
}

bool has_words(std::string_view text) {
  // Most texts have a plain letter or digit; only the others need folding.
  for (char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return normalised_words(text).size() > 1;
}

// Whether the normalised text holds the phrase as whole words.
bool contains(const std::string& normal, std::string_view phrase) {
  for (std::size_t at = normal.find(phrase); at != std::string::npos;
       at = normal.find(phrase, at + 1))
    if (at > 0 && normal[at - 1] == ' ' && at + phrase.size() < normal.size() &&
        normal[at + phrase.size()] == ' ')
      return true;
  return false;
}

// "starts", "ends" and their kin alone, with no term or holiday named: the
// start or end of whatever the line or heading names. +1 a start, -1 an end.
int generic_marker(std::string_view text, std::string& word) {
  const std::string n = normalised_words(text);
  static constexpr std::array<std::string_view, 16> kStarts = {
      "cychwyn", "dechrau", "starts",   "start",  "begins",  "begin",    "commences", "first day",
      "opens",   "reopens", "re opens", "return", "returns", "starting", "from",      "back"};
  static constexpr std::array<std::string_view, 13> kEnds = {
      "gorffen", "diwedd", "ends",   "end",   "finishes", "finish",   "last day",
      "closes",  "close",  "ending", "until", "go home",  "breaks up"};
  for (auto w : kStarts)
    if (contains(n, w)) {
      word = w;
      return 1;
    }
  for (auto w : kEnds)
    if (contains(n, w)) {
      word = w;
      return -1;
    }
  return 0;
}

// Words naming a part of the school: a closure for them alone leaves the
// day a pupil day, as staggered starts and ends are.
bool some_pupils(std::string_view text) {
  const std::string n = normalised_words(text);
  for (auto w : {"secondary", "primary", "nursery", "sixth form", "reception", "infants", "juniors",
                 "year 7",    "year 11", "year 12", "year 13",    "y7",        "y11",     "y12",
                 "y13",       "ks1",     "ks2",     "ks3",        "ks4",       "ks5"})
    if (contains(n, w)) return true;
  return false;
}

bool decisive(const TermWords& w) {
  return w.kind == TermClass::kOpen || w.kind == TermClass::kClosed ||
         w.kind == TermClass::kStart || w.kind == TermClass::kEnd;
}

bool says_nothing(const TermWords& w) {
  return w.kind == TermClass::kNote && (w.season || w.by == "no term or closure named");
}

TermWords words_of(std::string_view text) {
  if (!has_words(text)) return {TermClass::kNote, false, false, "no term or closure named"};
  return classify_term_words(text);
}

// The text with its dates left out: the words around them.
std::string without_dates(std::string_view text, const std::vector<DatePhrase>& phrases) {
  std::string out;
  std::size_t from = 0;
  for (const DatePhrase& p : phrases) {
    out += std::string(text.substr(from, p.begin - from)) + " ";
    from = p.end;
  }
  return out + std::string(text.substr(std::min(from, text.size())));
}

// What a date's words say: its own first, then what leads its line, then
// the headings above.
TermWords decide(std::string_view own, const std::vector<std::pair<TermWords, std::string>>& bases,
                 bool range = false) {
  TermWords w = words_of(own);
  std::string marker_word;
  // A range is its days ("Half term from ... to ..."), never a first or last day.
  const int generic = range ? 0 : generic_marker(own, marker_word);
  if (w.kind == TermClass::kStart || w.kind == TermClass::kEnd || w.kind == TermClass::kUnknown)
    return w;
  if (w.kind == TermClass::kClosed && w.day && some_pupils(own))
    // "Secondary School closed for ...", "Y7 INSET": the other pupils come in.
    return {TermClass::kNote, false, false, w.by + " for some pupils only"};
  // A closed day the school closes for ("close for an INSET day on ...") is
  // that day, not the end of a closure.
  const bool closes_for_day =
      w.kind == TermClass::kClosed && w.day && (marker_word == "close" || marker_word == "closes");
  if (w.kind == TermClass::kOpen || w.kind == TermClass::kClosed) {
    if (generic != 0 && !closes_for_day) {
      const bool closure = w.kind == TermClass::kClosed;
      return {generic > 0 ? TermClass::kStart : TermClass::kEnd, closure, false,
              w.by + ", " + marker_word};
    }
    return w;
  }
  // Pupils come back or go home on a school day (at a time of day, perhaps):
  // a term's first or last day, whatever holiday the heading names.
  for (std::string_view pupils :
       {"return", "returns", "back", "reopens", "re opens", "resume", "resumes"})
    if (marker_word == pupils) return {TermClass::kStart, false, false, marker_word};
  for (std::string_view pupils : {"go home", "breaks up", "finish"})
    if (marker_word == pupils) return {TermClass::kEnd, false, false, marker_word};
  // "School Open" alone against a date, in a list of events: the day it
  // opens again after a break (beside other words it keeps the day open).
  if (const std::string n = normalised_words(own); n == " school open " || n == " open ")
    return {TermClass::kStart, false, false, "school open, alone"};
  if (!says_nothing(w)) return w;  // a note of its own: an early finish, open as normal
  for (const auto& [b, where] : bases) {
    // "School Close" over a lone date: what it means the year decides.
    if (says_closes(b)) return b;
    if (!decisive(b)) continue;
    // "Parents' evening" under "Term and holiday dates": the event its label
    // names, neither a term nor a holiday; a range alone under it may be
    // either.
    if (b.both_named && (has_words(own) || range)) continue;
    // A holiday's season ("Christmas") under a heading of terms is no term;
    // a term's ("Autumn") is.
    const std::string n = normalised_words(own);
    const bool term_season =
        contains(n, "autumn") || contains(n, "spring") || contains(n, "summer");
    if (w.season && b.kind != TermClass::kClosed && !(term_season && b.kind == TermClass::kOpen))
      break;
    TermWords out = b;
    out.by = where;
    if (generic != 0 && (b.kind == TermClass::kOpen || b.kind == TermClass::kClosed)) {
      out.closure = b.kind == TermClass::kClosed;
      out.kind = generic > 0 ? TermClass::kStart : TermClass::kEnd;
      out.by = marker_word + ", " + where;
    }
    return out;
  }
  return w;
}

struct Heading {
  int level = 0;
  std::string text;
  TermWords words;
  std::optional<int> calendar_year;
  std::optional<int> school_year;
};

// The role of a table's column, from its header's words.
enum class Role {
  kLabel,
  kStart,         // the first day of the row's term or holiday
  kEnd,           // its last day
  kReopens,       // the first day back: a term's start whatever the row names
  kCloses,        // the last day in school: a term's end
  kHoliday,       // a holiday's days (a range)
  kHolidayStart,  // a holiday's first day
  kHolidayEnd,
  kDate,   // the row's days
  kNotes,  // notes and closures of their own
  kFlag,   // Y/N and the like
};

// "StartDate" as "Start Date": headers of exports run words together.
std::string spaced(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i > 0 && s[i] >= 'A' && s[i] <= 'Z' && s[i - 1] >= 'a' && s[i - 1] <= 'z') out += ' ';
    out += s[i];
  }
  return out;
}

std::optional<Role> role_of(std::string_view header) {
  const std::string n = normalised_words(spaced(header));
  if (n.size() <= 1) return std::nullopt;
  // "2026 to 2027": a column of that school year's days, the rows saying
  // what each is (a page that sets two years side by side).
  if (school_year_named(header)) return Role::kDate;
  for (auto w :
       {"notes", "note", "comments", "comment", "details", "other", "inset", "pd", "training",
        "bank holiday", "bank holidays", "closures", "events", "information", "development"})
    if (contains(n, w)) return Role::kNotes;
  // A column of closed days of their own ("In-service days", "School
  // Development Days"): its dates close, the row's term stays a term.
  if (const TermWords w = classify_term_words(header); w.kind == TermClass::kClosed && w.day)
    return Role::kNotes;
  for (auto w : {"all day", "attend", "pupils attend", "academic year", "school", "year"})
    if (n == " " + std::string(w) + " ") return Role::kFlag;
  const bool holiday = contains(n, "half term") || contains(n, "holiday") ||
                       contains(n, "holidays") || contains(n, "break") || contains(n, "mid term") ||
                       contains(n, "hanner tymor");
  std::string word;
  const int marker = generic_marker(spaced(header), word);
  if (word == "closes" || word == "close" || contains(n, "closing"))
    return holiday ? Role::kHolidayStart : Role::kCloses;
  if (word == "return" || word == "returns" || contains(n, "re open") || contains(n, "reopen") ||
      contains(n, "re opens") || contains(n, "reopens"))
    return holiday ? Role::kHolidayEnd : Role::kReopens;
  if (holiday)
    return marker > 0 ? Role::kHolidayStart : marker < 0 ? Role::kHolidayEnd : Role::kHoliday;
  if (marker > 0) return Role::kStart;
  if (marker < 0 || contains(n, "to")) return Role::kEnd;
  if (contains(n, "date") || contains(n, "dates") || contains(n, "day") || contains(n, "days"))
    return Role::kDate;
  return Role::kLabel;
}

bool date_role(Role r) {
  return r != Role::kLabel && r != Role::kNotes && r != Role::kFlag;
}

bool flag_text(std::string_view v) {
  const std::string n = normalised_words(v);
  for (auto f : {" y ", " n ", " yes ", " no ", " x ", " true ", " false "})
    if (n == f) return true;
  return false;
}

// The last or first word of a text, folded to lower case.
std::string edge_word(std::string_view text, bool last) {
  const std::string t = trimmed(text);
  std::size_t a = 0, b = t.size();
  if (last) {
    a = b;
    while (a > 0 && std::isalpha(static_cast<unsigned char>(t[a - 1]))) --a;
  } else {
    b = 0;
    while (b < t.size() && std::isalpha(static_cast<unsigned char>(t[b]))) ++b;
  }
  std::string w;
  for (std::size_t i = a; i < b; ++i) w += static_cast<char>(std::tolower(t[i]));
  return w;
}

// A line broken inside a range or a date, as text copied out of a PDF
// viewer or a word processor is ("Half term Monday 15 February –" above
// "Friday 19 February 2027"): a line that holds a day and ends with a
// range's dash, "to", "until" or a weekday, above a line that begins with a
// day of the month or a weekday; or a line that ends with a month above its
// year alone. Neither is a heading or a table's row.
bool broken_between(const SourceLine& line, const SourceLine& next) {
  if (line.cells.empty() || next.cells.empty() || line.table_row || next.table_row ||
      line.heading_level != 0 || next.heading_level != 0)
    return false;
  const std::string end = trimmed(line.cells.back().text);
  const std::string begin = trimmed(next.cells.front().text);
  if (end.empty() || begin.empty() ||
      std::none_of(end.begin(), end.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  const std::string last = edge_word(end, true);
  const auto ends_with = [&](std::string_view tail) {
    return end.size() >= tail.size() &&
           end.compare(end.size() - tail.size(), tail.size(), tail) == 0;
  };
  const bool open_end = ends_with(" -") || ends_with("\xE2\x80\x93") || ends_with("\xE2\x80\x94") ||
                        ((last == "to" || last == "until") && last.size() < end.size() &&
                         end[end.size() - last.size() - 1] == ' ') ||
                        (last.size() >= 6 && weekday_named(last) && last.size() < end.size() &&
                         end[end.size() - last.size() - 1] == ' ');
  // "Wednesday 1 September" above "2027": a date whose year went to the next line.
  const bool year_alone =
      next.cells.size() == 1 && begin.size() == 4 &&
      std::all_of(begin.begin(), begin.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      (begin.starts_with("19") || begin.starts_with("20"));
  if (year_alone && month_named(last) && last.size() < end.size()) return true;
  if (!open_end) return false;
  const bool day_first = begin[0] >= '0' && begin[0] <= '9' &&
                         (begin.size() < 3 || !(begin[2] >= '0' && begin[2] <= '9'));
  const std::string first = edge_word(begin, false);
  return day_first || (first.size() >= 6 && weekday_named(first));
}

// The two lines of a broken range as one, where the first stood.
SourceLine joined(const SourceLine& line, const SourceLine& next) {
  SourceLine one = line;
  one.cells.back().text = trimmed(one.cells.back().text) + " " + trimmed(next.cells.front().text);
  one.cells.insert(one.cells.end(), next.cells.begin() + 1, next.cells.end());
  return one;
}

// A page's running header or footer, as text copied out of a PDF viewer
// repeats it on every page: its words without the page number at its end
// ("Holidays 2027-28 \xC2\xB7 1"), lower case. "Page 2 of 3" is one whatever
// its numbers.
std::string running_key(const SourceLine& line, bool* numbered = nullptr) {
  std::string text;
  for (const SourceCell& c : line.cells) text += (text.empty() ? "" : " ") + c.text;
  std::string t = trimmed(text);
  std::string lower;
  for (char c : t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  {
    std::size_t i = 0;
    const auto number = [&] {
      const std::size_t from = i;
      while (i < lower.size() && lower[i] >= '0' && lower[i] <= '9') ++i;
      return i > from;
    };
    if (lower.starts_with("page ")) {
      i = 5;
      if (number() && (i == lower.size() || (lower.compare(i, 4, " of ") == 0 &&
                                             (i += 4, number()) && i == lower.size())))
        return "page # of #";
    }
  }
  std::size_t end = lower.size();
  std::size_t digits = 0;
  while (end > 0 && lower[end - 1] >= '0' && lower[end - 1] <= '9') --end, ++digits;
  if (digits > 0 && digits <= 3 && end > 0 && lower[end - 1] == ' ') {
    while (end > 0 && (lower[end - 1] == ' ' || lower[end - 1] == '|' || lower[end - 1] == '-' ||
                       static_cast<unsigned char>(lower[end - 1]) >= 0x80))
      --end;
    lower.resize(end);
    if (numbered) *numbered = true;
  }
  return word_count(lower) >= 4 || lower == "page # of #" ? lower : std::string();
}

struct Table {
  int table = 0;  // the source's table, 0 for columns of a pasted page
  std::vector<std::optional<Role>> roles;
  std::vector<std::string> names;
  std::vector<std::optional<int>> school_years;  // a column's "2026 to 2027"
  bool active = false;
  std::string last_label;  // the label of the row above
  // "| Autumn 1 | Autumn 2 | ...": a column for each term, the rows below
  // saying which of its days each cell is ("Start", "End", "Half term").
  bool terms_across = false;
};

std::string cell_where(const SourceLine& line, std::size_t cell) {
  return line.where + ", cell " + std::to_string(cell + 1);
}

std::string day_name(unsigned iso) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  return std::string(kNames[iso % 8]);
}

class Reader {
 public:
  Reader(const LineReadOptions& options) : options_(options) {}

  TermDates read(const SourceDocument& doc) {
    // Running headers and footers: lines of no date that recur on pasted
    // text or a leaflet (a saved page has none). Read once, as a title, before the first date;
    // after it they are neither headings nor the end of a table.
    // Only where the pages show: a page number on the line, or "Page 2 of 3"
    // lines on the page; a heading a page repeats is no footer.
    std::map<std::string, int> recurs, numbered;
    const bool paged = doc.kind == SourceKind::kText || doc.kind == SourceKind::kPdf;
    for (const SourceLine& line : paged ? doc.lines : std::vector<SourceLine>{})
      if (!line.table_row && line.heading_level == 0) {
        bool number = false;
        if (const std::string k = running_key(line, &number); !k.empty()) {
          ++recurs[k];
          numbered[k] += number;
        }
      }
    const bool page_marks = recurs["page # of #"] > 0;
    for (std::size_t i = 0; i < doc.lines.size();) {
      if (const SourceLine& line = doc.lines[i];
          paged && !line.table_row && line.heading_level == 0) {
        const std::string k = running_key(line);
        const bool running =
            k == "page # of #" || (recurs[k] >= 2 && (numbered[k] >= 2 || page_marks));
        if (!k.empty() && running && (k == "page # of #" || !dates_.entries.empty()) &&
            !holds_date(line)) {
          ++i;
          continue;
        }
      }
      const YearHints h = hints("");
      if (auto grid = month_grid_at(doc.lines, i, {last_grid_, h.calendar_year, h.school_year})) {
        take_grid(*grid);
        i = grid->end;
        continue;
      }
      read_grid_days();
      if (const std::size_t n = stacked_table(doc.lines, i)) {
        i += n;
        continue;
      }
      if (i + 1 < doc.lines.size() && broken_between(doc.lines[i], doc.lines[i + 1])) {
        read_line(joined(doc.lines[i], doc.lines[i + 1]));
        i += 2;
        continue;
      }
      read_line(doc.lines[i++]);
    }
    read_grid_days();
    stray_year();
    return std::move(dates_);
  }

 private:
  const LineReadOptions& options_;
  TermDates dates_;
  std::vector<Heading> headings_;
  Table table_;

  YearHints hints(std::string_view own_text) const {
    YearHints h;
    h.school_year = options_.school_year;
    // The line's own words first ("Summer Term 2026 ..."), then the headings.
    const YearsWritten own = years_written(own_text);
    const auto& own_school_year = own.school_year;
    if (own_school_year) {
      h.school_year = *own_school_year;
    } else if (own.years.size() == 1) {
      h.calendar_year = own.years.front();
    }
    for (auto it = headings_.rbegin(); it != headings_.rend(); ++it) {
      if (!h.calendar_year && it->calendar_year && !own_school_year)
        h.calendar_year = it->calendar_year;
      if (it->school_year && h.school_year == options_.school_year && !own_school_year) {
        h.school_year = it->school_year;
        break;
      }
      if (h.calendar_year) break;
    }
    return h;
  }

  std::vector<std::pair<TermWords, std::string>> heading_bases() const {
    std::vector<std::pair<TermWords, std::string>> out;
    for (auto it = headings_.rbegin(); it != headings_.rend(); ++it)
      out.emplace_back(it->words, "heading " + quoted_text(it->text));
    return out;
  }

  void push_heading(const SourceLine& line, const std::string& text) {
    const int level = line.heading_level > 0 ? line.heading_level : kTextHeading;
    // A heading that names no year keeps the school year of those it
    // follows ("Holiday List 2026/27", then "Term 1" in pasted text, where
    // every heading is of one level).
    std::optional<int> school_year;
    while (!headings_.empty() && headings_.back().level >= level) {
      if (!school_year) school_year = headings_.back().school_year;
      headings_.pop_back();
    }
    Heading h;
    h.level = level;
    h.text = text;
    h.words = words_of(text);
    if (const auto sy = school_year_named(text)) {
      h.school_year = *sy;
      if (std::find(dates_.named_years.begin(), dates_.named_years.end(), *sy) ==
          dates_.named_years.end())
        dates_.named_years.push_back(*sy);
    } else if (const auto ys = years_named(text); ys.size() == 1) {
      h.calendar_year = ys.front();
    } else if (ys.empty()) {
      h.school_year = school_year;
    }
    headings_.push_back(std::move(h));
  }

  // One term alone dated outside the school year ("Summer Term: 13th April -
  // 30th June 2025" on a 2025-26 page), that falls in it a year on or back
  // where no other line is: a slip of the year, read so, a finding.
  void stray_year() {
    if (!options_.school_year) return;
    const sys_days first{year{*options_.school_year} / August / 1};
    const sys_days end{year{*options_.school_year + 1} / August / 1};
    auto inside = [&](const TermEntry& e) {
      return sys_days{e.from} >= first && sys_days{e.to} < end;
    };
    std::vector<TermEntry*> strays;
    for (TermEntry& e : dates_.entries)
      if (e.kind == TermClass::kOpen && !inside(e)) strays.push_back(&e);
    // Among terms of the school year: a page of another year is no slip.
    const bool this_year = std::any_of(dates_.entries.begin(), dates_.entries.end(), [&](auto& o) {
      return (o.kind == TermClass::kOpen || o.kind == TermClass::kStart) && inside(o);
    });
    if (strays.size() != 1 || !this_year) return;
    TermEntry& e = *strays.front();
    for (int shift : {1, -1}) {
      TermEntry moved = e;
      moved.from = CivilDate{e.from.year() + years{shift}, e.from.month(), e.from.day()};
      moved.to = CivilDate{e.to.year() + years{shift}, e.to.month(), e.to.day()};
      if (!moved.from.ok() || !moved.to.ok() || !inside(moved)) continue;
      const bool crowded = std::any_of(dates_.entries.begin(), dates_.entries.end(), [&](auto& o) {
        return &o != &e && (o.kind == TermClass::kOpen || o.kind == TermClass::kClosed) &&
               o.to.year() == moved.to.year() && sys_days{o.from} <= sys_days{moved.to} &&
               sys_days{moved.from} <= sys_days{o.to} &&
               (sys_days{o.to} - sys_days{o.from}).count() > 7;
      });
      if (crowded) return;
      finding(e.where.empty() ? "line " + std::to_string(e.line) : e.where,
              quoted_text(e.text) +
                  " lies outside the school year, the only term that does: read "
                  "as " +
                  term_date_text(moved.from) + " to " + term_date_text(moved.to));
      e.from = moved.from;
      e.to = moved.to;
      return;
    }
  }

  // The events of month grids in a row, read together: a holiday runs on
  // from one month's grid into the next.
  std::vector<GridDay> grid_days_;
  std::optional<year_month> last_grid_;  // the month of the page's last grid

  void take_grid(const MonthGrid& grid) {
    table_.active = false;
    last_grid_ = grid.month;
    if (grid.columns_wrong) {
      finding(grid.columns_wrong->where, grid.columns_wrong->text, true);
      return;
    }
    grid_days_.insert(grid_days_.end(), grid.days.begin(), grid.days.end());
  }

  // Each run of one event as a line of a list gives it: its words decide,
  // the calendar's title speaks for none of its days.
  void read_grid_days() {
    for (const GridRun& run : grid_runs(grid_days_)) {
      const bool range = run.from != run.to;
      DatePhrase p;
      p.range = range;
      FoundDay first;
      first.date = run.from;
      first.resolved = true;
      p.days = {first};
      if (range) {
        FoundDay last = first;
        last.date = run.to;
        p.days.push_back(last);
      }
      for (const FoundDay& d : p.days) dates_.found.push_back(d.date);
      add_phrase(p, run.where, run.line, decide(run.text, {}, range), run.text);
    }
    grid_days_.clear();
  }

  void finding(const std::string& where, const std::string& text, bool refuse = false) {
    dates_.findings.push_back({where, text, refuse, {}, {}});
  }

  // The days of one phrase, checked; false when a day is not a date at all.
  bool checked_days(const DatePhrase& p, std::string_view text, const std::string& where) {
    for (const FoundDay& d : p.days) {
      const std::string written = quoted_text(text.substr(d.begin, d.end - d.begin));
      if (d.month_first) {
        finding(where, written + " gives the month first (US): write the day first, dd/mm/yyyy",
                true);
        return false;
      }
      if (d.impossible) {
        finding(where,
                written +
                    " is not a date: no such day (write dd/mm/yyyy, yyyy-mm-dd or "
                    "\"Thursday 3 September 2026\")",
                true);
        return false;
      }
      if (!d.resolved) {
        finding(where, written + " has no month or year that can be told: not read");
        return false;
      }
      dates_.found.push_back(d.date);
      if (d.year_written != 0)
        finding(where, written + " has the year " + std::to_string(d.year_written) +
                           ", which neither its weekday nor the school year fits: read as " +
                           term_date_text(d.date));
      if (d.weekday_wrong) {
        const unsigned real = weekday{sys_days{d.date}}.iso_encoding();
        finding(where, written + " names a " + day_name(*d.weekday) + ", but " +
                           term_date_text(d.date) + " is a " + day_name(real) +
                           ": read as the date, " + day_name(real) + " " + term_date_text(d.date));
        // The other reading: the named weekday nearest the date.
        const int ahead = (static_cast<int>(*d.weekday) - static_cast<int>(real) + 7) % 7;
        const int shift = ahead <= 3 ? ahead : ahead - 7;
        dates_.findings.back().taken = d.date;
        dates_.findings.back().other = CivilDate{sys_days{d.date} + days{shift}};
      }
    }
    if (p.range && sys_days{p.days[0].date} > sys_days{p.days[1].date}) {
      finding(where,
              quoted_text(text.substr(p.begin, p.end - p.begin)) + " runs backwards: not read");
      return false;
    }
    return true;
  }

  void add(const std::string& where, int line, CivilDate from, CivilDate to, const TermWords& w,
           const std::string& text) {
    TermEntry e;
    e.line = line;
    e.where = where;
    e.from = from;
    e.to = to;
    e.text = text;
    e.kind = w.kind;
    e.closure = w.closure;
    e.season = w.season;
    e.by = w.by;
    dates_.entries.push_back(std::move(e));
  }

  // Each day of a phrase as the words decided: a range is one entry, a list
  // one entry for each day.
  void add_phrase(const DatePhrase& p, const std::string& where, int line, const TermWords& w,
                  const std::string& text) {
    if (p.range) {
      add(where, line, p.days[0].date, p.days[1].date, w, text);
      return;
    }
    // A term given one day is its first day or its last: that cannot be told.
    TermWords one = w;
    if (w.kind == TermClass::kOpen) {
      one.kind = TermClass::kUnknown;
      one.by = w.by + " with one day: its first day or its last?";
    }
    for (const FoundDay& d : p.days) add(where, line, d.date, d.date, one, text);
  }

  // A line read as text: its phrases and the words around them.
  void read_text(std::string_view text, const std::string& where, int line,
                 std::vector<std::pair<TermWords, std::string>> bases) {
    const std::vector<DatePhrase> phrases = find_date_phrases(text, hints(text));
    if (phrases.empty()) return;
    const std::string lead = trimmed(text.substr(0, phrases.front().begin));
    std::string trail = trimmed(text.substr(phrases.back().end));
    // "Summer term: Monday 12 April - Friday 23 July (INSET)": the bracket
    // closes the day beside it, not the term the line names.
    std::string last_day_note;
    if (phrases.size() == 1 && phrases.back().range &&
        bracket_at(text, phrases.back().end).has_value() &&
        words_of(lead).kind == TermClass::kOpen && words_of(trail).kind == TermClass::kClosed) {
      last_day_note = trail;
      trail.clear();
    }
    // What leads the line speaks for every date on it that says nothing.
    if (phrases.size() > 1 && has_words(lead)) {
      const TermWords subject = words_of(lead);
      bases.insert(bases.begin(), {subject, quoted_text(lead)});
    }
    const std::string whole = trimmed(text);
    // The words of each date: those before it, back to the date before; a
    // sentence's end between two dates gives what comes before it to the
    // first ("Monday 16 to Friday 20 February, mid term break. Term ends
    // Thursday 2 April").
    std::vector<std::string> owns(phrases.size());
    owns[0] = lead;
    for (std::size_t i = 1; i < phrases.size(); ++i) {
      const std::string_view between =
          text.substr(phrases[i - 1].end, phrases[i].begin - phrases[i - 1].end);
      // So does "and" between two clauses ("close at 12 noon on Friday 23
      // October for the Halloween break and re-open on Monday 2 November").
      std::size_t stop = between.find_first_of(".;");
      std::size_t after = stop + 1;
      if (stop == std::string_view::npos) {
        stop = between.rfind(" and ");
        after = stop + 5;
      }
      if (stop != std::string_view::npos && has_words(between.substr(0, stop)) &&
          has_words(between.substr(after))) {
        const std::string tail = trimmed(between.substr(0, stop));
        owns[i - 1] += (owns[i - 1].empty() ? "" : " ") + tail;
        owns[i] = trimmed(between.substr(after));
      } else if (!has_words(lead) && has_words(between)) {
        // A line that begins with a date names each date after it ("Wednesday
        // 21 July - last day of term (INSET Thursday 22nd and Friday 23rd)"):
        // the words go to the date before, but an open bracket or a new
        // sentence to the next.
        std::size_t open = between.rfind('(');
        if (open != std::string_view::npos && between.find(')', open) != std::string_view::npos)
          open = std::string_view::npos;
        if (stop != std::string_view::npos) open = after;
        const bool opens = open != std::string_view::npos;
        const std::string_view back = opens ? between.substr(0, open) : between;
        owns[i - 1] += (owns[i - 1].empty() ? "" : " ") + trimmed(back);
        owns[i] = opens ? trimmed(between.substr(open)) : "";
      } else {
        owns[i] = trimmed(between);
      }
    }
    if (has_words(trail)) owns.back() += (owns.back().empty() ? "" : " ") + trail;
    // Two days side by side after a term's or a holiday's name, nothing
    // between them ("Autumn Term 2025 | Wednesday 3rd September | Thursday
    // 18th December", cells pasted together): its first and last days.
    if (phrases.size() == 2 && !phrases[0].range && !phrases[1].range &&
        phrases[0].days.size() == 1 && phrases[1].days.size() == 1 && !has_words(owns[1]) &&
        has_words(lead)) {
      const TermWords subject = decide(lead, bases, true);
      const FoundDay& a = phrases[0].days[0];
      const FoundDay& b = phrases[1].days[0];
      if ((subject.kind == TermClass::kOpen || subject.kind == TermClass::kClosed) && a.resolved &&
          b.resolved && sys_days{a.date} < sys_days{b.date}) {
        DatePhrase span;
        span.range = true;
        span.days = {a, b};
        span.begin = phrases[0].begin;
        span.end = phrases[1].end;
        if (checked_days(span, text, where)) add_phrase(span, where, line, subject, whole);
        return;
      }
    }
    // The class the part before took from its own words: a later part with
    // no words of its own is the same ("Y7 finish on 26 June; Y1-Y6 on 30
    // June" is two ends, whatever the heading above says; "closes at 12 noon
    // on Friday 18th December and on Wednesday 30th June" two early finishes).
    std::optional<TermWords> before;
    for (std::size_t i = 0; i < phrases.size(); ++i) {
      const DatePhrase& p = phrases[i];
      std::string own = owns[i];
      if (phrases.size() > 1 && i == 0 && own == lead) {
        // The lead speaks for the line; the first date takes only its marker.
        std::string word;
        if (generic_marker(own, word) == 0 && decisive(words_of(own))) own.clear();
      }
      const TermWords by_own = decide(own, {}, p.range);
      std::string word;
      const bool wordless = says_nothing(words_of(own)) && generic_marker(own, word) == 0;
      const bool marker =
          before && (before->kind == TermClass::kStart || before->kind == TermClass::kEnd);
      TermWords w = decide(own, bases, p.range);
      if (wordless && before && !(marker && p.range)) {
        w = *before;
        w.by = "as the part before it on the line (" + before->by + ")";
      } else {
        const bool note = by_own.kind == TermClass::kNote && !says_nothing(by_own);
        before = decisive(by_own) || note ? std::optional<TermWords>(by_own) : std::nullopt;
      }
      if (!checked_days(p, text, where)) continue;
      add_phrase(p, where, line, w, whole);
      if (!p.range || w.kind != TermClass::kOpen) continue;
      // A closure in brackets beside a day of a term's range is that day's.
      const auto first_note = bracket_at(text, p.days[0].end);
      if (first_note && first_note->second <= p.days[1].begin) {
        const TermWords bw = words_of(first_note->first);
        if (bw.kind == TermClass::kClosed)
          add(where, line, p.days[0].date, p.days[0].date, bw, whole);
      }
      if (i + 1 == phrases.size() && !last_day_note.empty())
        add(where, line, p.days[1].date, p.days[1].date, words_of(last_day_note), whole);
    }
  }

  // Whether a line holds a date (so is no running header or footer).
  bool holds_date(const SourceLine& line) const {
    for (const SourceCell& c : line.cells)
      if (c.date || !find_date_phrases(c.text, hints(c.text)).empty()) return true;
    return false;
  }

  // A table copied out of a word processor a cell to a line: a header of
  // two to six lines of one cell each that name columns ("Term", "Starts",
  // "Ends"), then rows of as many lines, each a label with no date above a
  // date for each other column. Read as the table it was, from the
  // header; the lines it took, or 0 where `at` begins no such table.
  std::size_t stacked_table(const std::vector<SourceLine>& lines, std::size_t at) {
    const auto single = [&](std::size_t i) {
      return i < lines.size() && lines[i].cells.size() == 1 && !lines[i].table_row &&
             has_words(lines[i].cells[0].text);
    };
    std::map<std::size_t, bool> dated_at;  // each line's dates read once, whatever k
    const auto dated = [&](std::size_t i) {
      if (const auto it = dated_at.find(i); it != dated_at.end()) return it->second;
      const std::string& t = lines[i].cells[0].text;
      return dated_at[i] = !find_date_phrases(t, hints(t)).empty();
    };
    // The header's first line names the rows: one cell, no date.
    if (!single(at) || dated(at) || role_of(lines[at].cells[0].text) != Role::kLabel) return 0;
    for (std::size_t k = 2; k <= kStackedColumns; ++k) {
      SourceLine header = lines[at];
      bool named = true;
      for (std::size_t c = 1; named && c < k; ++c) {
        named = single(at + c) && !dated(at + c);
        if (!named) break;
        const auto r = role_of(lines[at + c].cells[0].text);
        named = r && date_role(*r);
        header.cells.push_back(lines[at + c].cells[0]);
      }
      if (!named) continue;
      std::vector<SourceLine> rows;
      for (std::size_t r = at + k; r + k <= lines.size(); r += k) {
        bool row = single(r) && !dated(r) && lines[r].heading_level == 0;
        SourceLine line = lines[r];
        for (std::size_t c = 1; row && c < k; ++c) {
          row = single(r + c) && dated(r + c);
          if (row) line.cells.push_back(lines[r + c].cells[0]);
        }
        if (!row) break;
        rows.push_back(std::move(line));
      }
      if (rows.size() < 2) continue;
      header.heading_level = 0;
      read_line(header);
      for (const SourceLine& row : rows) read_line(row);
      table_.active = false;
      return k * (rows.size() + 1);
    }
    return 0;
  }

  bool header_line(const SourceLine& line) {
    std::size_t words = 0, roles = 0;
    for (const SourceCell& c : line.cells) {
      if (!has_words(c.text)) continue;
      ++words;
      if (const auto r = role_of(c.text); r && date_role(*r)) ++roles;
    }
    return words >= 2 && roles >= 1;
  }

  // A header of terms side by side, each named by its own words ("Autumn 1",
  // "Spring Term"); the first cell may name the rows instead.
  static bool terms_header(const SourceLine& line) {
    std::size_t terms = 0;
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
      const std::string& t = line.cells[i].text;
      if (!has_words(t)) continue;
      if (words_of(t).kind != TermClass::kOpen) {
        if (i == 0) continue;
        return false;
      }
      ++terms;
    }
    return terms >= 2;
  }

  // A row under terms across: each cell read as a line of its column's term
  // with the row's label ("Autumn 1 Start: Thu 03/09/2026"); a label of its
  // own class ("Half term") keeps it, the term only placing it.
  void read_across(const SourceLine& line) {
    const std::string label = line.cells.empty() ? "" : trimmed(line.cells[0].text);
    std::string word;
    const bool marker = generic_marker(label, word) != 0 && !decisive(words_of(label));
    for (std::size_t i = 1; i < line.cells.size(); ++i) {
      const SourceCell& c = line.cells[i];
      const std::string cell = c.date ? term_date_text(*c.date) : trimmed(c.text);
      if (cell.empty()) continue;
      const std::string term = i < table_.names.size() ? trimmed(table_.names[i]) : "";
      const std::string text =
          marker ? term + " " + label + ": " + cell : label + " (" + term + "): " + cell;
      read_text(text, cell_where(line, i), line.number, heading_bases());
    }
  }

  // `row_hints`: the years the row's own words and headings give (the
  // separators between its cells name none).
  void read_row(const SourceLine& line, std::vector<std::pair<TermWords, std::string>> bases,
                const YearHints& row_hints) {
    // The cells that hold dates, and the role of each.
    std::vector<std::size_t> dated;
    std::vector<std::vector<DatePhrase>> phrases(line.cells.size());
    const std::string row_text = [&] {
      std::string s;
      for (const SourceCell& c : line.cells)
        if (!c.text.empty()) s += (s.empty() ? "" : " | ") + c.text;
      return s;
    }();
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
      const SourceCell& c = line.cells[i];
      if (c.date) {
        DatePhrase p;
        FoundDay d;
        d.date = *c.date;
        d.resolved = true;
        d.year_given = true;
        d.end = c.text.size();
        p.days = {d};
        p.end = c.text.size();
        phrases[i] = {p};
      } else {
        YearHints h = row_hints;
        if (i < table_.school_years.size() && table_.school_years[i]) {
          h.school_year = *table_.school_years[i];  // a date with no year, under "2026 to 2027"
          h.calendar_year.reset();
        }
        phrases[i] = find_date_phrases(c.text, h);
      }
      if (!phrases[i].empty()) dated.push_back(i);
    }
    std::vector<std::optional<Role>> roles(line.cells.size());
    const bool aligned = line.cells.size() == table_.roles.size();
    std::size_t filled = 0;
    for (const SourceCell& c : line.cells) filled += !c.text.empty() || c.date.has_value();
    // A row shorter than a header that names its first column lines up from
    // the left (a last column of totals left empty); under a header whose
    // first columns are blank the cells have moved, and take the date
    // columns in order.
    const bool from_left = line.cells.size() < table_.roles.size() && table_.roles.front() &&
                           std::all_of(dated.begin(), dated.end(), [&](std::size_t i) {
                             return !table_.roles[i] || date_role(*table_.roles[i]);
                           });
    // A sentence alone on its row below a file's table ("Pupils return on
    // Wednesday 1 September 2027."): its own words, not the first column's.
    const bool sentence = line.cells.size() == 1 && !phrases[0].empty() &&
                          has_words(without_dates(line.cells[0].text, phrases[0]));
    if (sentence) {
      read_text(line.cells[0].text, cell_where(line, 0), line.number, bases);
      return;
    }
    if (aligned || from_left) {
      for (std::size_t i = 0; i < roles.size(); ++i) roles[i] = table_.roles[i];
    } else if (filled < 2) {
      // One cell that does not line up: its columns cannot be told.
      for (auto& r : roles) r = Role::kLabel;
    } else {
      // Cells that do not line up with the header: the dated cells take the
      // date columns in order, the first cell is the label.
      std::vector<Role> date_roles;
      for (const auto& r : table_.roles)
        if (r && date_role(*r)) date_roles.push_back(*r);
      std::size_t k = 0;
      for (std::size_t i = 0; i < roles.size(); ++i) {
        if (!phrases[i].empty() && k < date_roles.size()) {
          roles[i] = date_roles[k++];
        } else if (phrases[i].empty()) {
          roles[i] = Role::kLabel;
        }
      }
    }
    // "Holiday | Date", "Holiday | From | To": a column the header names for
    // holidays, beside columns of dates, holds each row's name ("Pupils
    // return", "Christmas"), not its days.
    const bool date_column = std::any_of(dated.begin(), dated.end(), [&](std::size_t i) {
      return roles[i] && date_role(*roles[i]) && roles[i] != Role::kHoliday;
    });
    if (date_column)
      for (std::size_t i = 0; i < roles.size(); ++i)
        if (roles[i] == Role::kHoliday && phrases[i].empty()) roles[i] = Role::kLabel;
    // "Closure | From | To", "Holiday or closure | From | To": where no
    // column names the rows, the first the header names for closures that
    // holds no date in this row does ("In-service days", "Pupils return").
    const bool labelled = std::any_of(roles.begin(), roles.end(), [](const std::optional<Role>& r) {
      return r.value_or(Role::kLabel) == Role::kLabel;
    });
    if (date_column && !labelled)
      for (std::size_t i = 0; i < roles.size() && i < table_.names.size(); ++i)
        if (roles[i] == Role::kNotes && phrases[i].empty() &&
            classify_term_words(table_.names[i]).kind == TermClass::kClosed) {
          roles[i] = Role::kLabel;
          break;
        }
    // So does a first column the header names for closures ("Holiday /
    // Closure | Date(s)") where no other column holds the names.
    if (date_column && !roles.empty() && roles[0] == Role::kNotes && phrases[0].empty() &&
        std::none_of(roles.begin(), roles.end(),
                     [](const std::optional<Role>& r) { return r == Role::kLabel; }))
      roles[0] = Role::kLabel;
    // The label: the words of the label cells.
    std::string label;
    for (std::size_t i = 0; i < line.cells.size(); ++i) {
      const Role r = roles[i].value_or(Role::kLabel);
      if (r != Role::kLabel || !phrases[i].empty()) continue;
      if (flag_text(line.cells[i].text) || !has_words(line.cells[i].text)) continue;
      label += (label.empty() ? "" : " ") + line.cells[i].text;
    }
    // A row of one day ("Term 1 | 01/09/2025 | INSET Day"): its notes name
    // that day. A row of a span keeps them to their own dates, so that "School
    // closes 1.30pm on the last day" never makes a term a closure.
    bool one_day = true;
    for (std::size_t i : dated) {
      const Role r = roles[i].value_or(Role::kLabel);
      if (r == Role::kDate)
        for (const DatePhrase& p : phrases[i]) one_day = one_day && !p.range && p.days.size() == 1;
      else if (date_role(r))
        one_day = false;
    }
    if (one_day)
      for (std::size_t i = 0; i < line.cells.size(); ++i)
        if (roles[i].value_or(Role::kLabel) == Role::kNotes && phrases[i].empty() &&
            has_words(line.cells[i].text))
          label += (label.empty() ? "" : " ") + line.cells[i].text;
    // The label column's header speaks for its rows ("Term": Autumn is one).
    for (std::size_t i = 0; i < line.cells.size() && i < table_.names.size(); ++i)
      if (roles[i].value_or(Role::kLabel) == Role::kLabel && phrases[i].empty() &&
          has_words(table_.names[i])) {
        const TermWords h = words_of(table_.names[i]);
        if (decisive(h)) {
          bases.insert(bases.begin(), {h, "header " + quoted_text(table_.names[i])});
          break;
        }
      }
    // A row with no label of its own continues the one above (a label a
    // spreadsheet leaves blank under itself).
    // (Only a list of closed days continues so; a blank under a term or a
    // holiday is the next part of the year, told by the header.)
    const bool single_days = std::all_of(dated.begin(), dated.end(), [&](std::size_t i) {
      return std::all_of(phrases[i].begin(), phrases[i].end(),
                         [](const DatePhrase& p) { return !p.range; });
    });
    if (!has_words(label) && !dated.empty() && single_days && words_of(table_.last_label).day)
      label = table_.last_label;
    if (has_words(label)) table_.last_label = label;
    TermWords row_words = decide(label, bases);
    // (Under "Closes" and "Re-opens" the dates are school days around it.)
    const bool around = std::any_of(dated.begin(), dated.end(), [&](std::size_t i) {
      return roles[i] == Role::kCloses || roles[i] == Role::kReopens;
    });
    // (Days a header of closures alone calls closed, the row's own name
    // telling nothing, keep the span their From and To give; a holiday's
    // name under a header of closures, "Christmas" under "Holiday /
    // Closure", is a holiday whose cells may say more.)
    const bool by_header = row_words.by.starts_with("header ");
    const bool named_holiday = has_words(label) && words_of(label).season;
    if (row_words.kind == TermClass::kClosed && row_words.day && !around && !by_header &&
        !named_holiday) {
      // Closed days of their own ("Non-pupil/PD Days | 01/09/2026"): each
      // date of the row, whatever its column; the same day under From and
      // To once.
      std::vector<std::vector<CivilDate>> taken;
      for (std::size_t i : dated)
        for (const DatePhrase& p : phrases[i]) {
          std::vector<CivilDate> days;
          for (const FoundDay& d : p.days) days.push_back(d.date);
          if (std::find(taken.begin(), taken.end(), days) != taken.end()) continue;
          taken.push_back(days);
          if (!line.cells[i].date && !checked_days(p, line.cells[i].text, cell_where(line, i)))
            continue;
          if (line.cells[i].date) dates_.found.push_back(p.days[0].date);
          add_phrase(p, cell_where(line, i), line.number, row_words, row_text);
        }
      return;
    }
    const std::string where_row = line.where;
    bool in_role = false;
    for (std::size_t i : dated)
      if (roles[i] && date_role(*roles[i])) in_role = true;
    if (!in_role) {
      // Dates where the header has no date column: the row read as text.
      for (std::size_t i : dated) {
        auto cell_bases = bases;
        if (has_words(label))
          cell_bases.insert(cell_bases.begin(), {words_of(label), quoted_text(label)});
        read_text(line.cells[i].text, cell_where(line, i), line.number, cell_bases);
      }
      return;
    }
    // A start and an end of the row's own kind make one span.
    std::optional<CivilDate> start, end;
    std::string start_where, end_where;
    const bool holiday_row = row_words.kind == TermClass::kClosed ||
                             (row_words.closure && row_words.kind != TermClass::kOpen);
    for (std::size_t i : dated) {
      const Role r = roles[i].value_or(Role::kLabel);
      const std::string where = cell_where(line, i);
      const std::string& text = line.cells[i].text;
      if (r == Role::kNotes || r == Role::kLabel || r == Role::kFlag) {
        // Notes keep to their own dates: their words, or the column's.
        auto note_bases = std::vector<std::pair<TermWords, std::string>>{};
        if (i < table_.names.size() && has_words(table_.names[i]))
          note_bases.emplace_back(words_of(table_.names[i]),
                                  "header " + quoted_text(table_.names[i]));
        read_text(text, where, line.number, note_bases);
        continue;
      }
      if (r == Role::kDate && phrases[i].size() > 1 && !line.cells[i].date) {
        // A cell of the row's days with more dates and words of their own
        // ("Tuesday 22 April to Friday 23 May (Bank Holiday 5 May)").
        auto cell_bases = bases;
        cell_bases.insert(cell_bases.begin(), {row_words, quoted_text(label)});
        // Read after the row's label, as a line that begins with it: the
        // words after the cell's first date are not that date's label.
        read_text(has_words(label) ? label + ": " + text : text, where, line.number, cell_bases);
        continue;
      }
      for (const DatePhrase& p : phrases[i]) {
        if (!line.cells[i].date && !checked_days(p, text, where)) continue;
        if (line.cells[i].date) dates_.found.push_back(p.days[0].date);
        const std::string header =
            i < table_.names.size() ? "header " + quoted_text(table_.names[i]) : "its column";
        auto with = [&](TermClass k, bool closure, const std::string& by) {
          TermWords w{k, closure, false, by};
          add_phrase(p, where, line.number, w, row_text);
        };
        switch (r) {
          case Role::kReopens:
            with(TermClass::kStart, false, header);
            break;
          case Role::kCloses:
            with(TermClass::kEnd, false, header);
            break;
          case Role::kHoliday:
            with(TermClass::kClosed, false, header);
            break;
          case Role::kHolidayStart:
            with(TermClass::kStart, true, header);
            break;
          case Role::kHolidayEnd:
            with(TermClass::kEnd, true, header);
            break;
          case Role::kStart:
          case Role::kEnd:
            if (p.range || p.days.size() > 1) {
              // Days where the column gives one (cells run together?).
              add_phrase(p, where, line.number,
                         {TermClass::kUnknown, false, false, "more than one day under " + header},
                         row_text);
              break;
            }
            if (r == Role::kStart) {
              start = p.days.front().date;
              start_where = where;
            } else {
              end = p.days.back().date;
              end_where = where;
            }
            break;
          default:  // the row's days
            add_phrase(p, where, line.number, row_words, row_text);
        }
      }
    }
    const TermClass span_kind = holiday_row ? TermClass::kClosed : TermClass::kOpen;
    const std::string by = row_words.by;
    if (!decisive(row_words)) {
      // A row whose label says nothing ("Easter" under "Starts, Ends"):
      // its days as its words leave them, a note or what cannot be told.
      if (start && end && sys_days{*start} <= sys_days{*end})
        add(where_row, line.number, *start, *end, row_words, row_text);
      else
        for (const auto& day : {start, end})
          if (day) add(where_row, line.number, *day, *day, row_words, row_text);
    } else if (start && end && sys_days{*start} <= sys_days{*end}) {
      add(where_row, line.number, *start, *end, {span_kind, false, false, by}, row_text);
    } else if (start.has_value() != end.has_value() &&
               (row_words.kind == TermClass::kStart || row_words.kind == TermClass::kEnd)) {
      // One day under From or To alone, on a row that names a first or a
      // last day ("Last day of session | 29/06/2028 |"): the row says which.
      const CivilDate day = start ? *start : *end;
      add(start ? start_where : end_where, line.number, day, day, row_words, row_text);
    } else {
      if (start && end)
        finding(where_row,
                quoted_text(row_text) + " ends before it starts: read as a start and an end");
      if (start)
        add(start_where, line.number, *start, *start, {TermClass::kStart, holiday_row, false, by},
            row_text);
      if (end)
        add(end_where, line.number, *end, *end, {TermClass::kEnd, holiday_row, false, by},
            row_text);
    }
  }

  void read_line(const SourceLine& line) {
    std::string text;
    std::size_t filled = 0;
    for (const SourceCell& c : line.cells) {
      if (c.text.empty() && !c.date) continue;
      ++filled;
      text += (text.empty() ? "" : " | ") + c.text;
    }
    const bool cell_dates = std::any_of(line.cells.begin(), line.cells.end(),
                                        [](const SourceCell& c) { return c.date.has_value(); });
    if (filled == 0 || (!has_words(text) && !cell_dates)) return;
    const YearHints line_hints = hints(text);
    const std::vector<DatePhrase> found =
        cell_dates ? std::vector<DatePhrase>{} : find_date_phrases(text, line_hints);
    const bool dated = cell_dates || !found.empty();
    if (!dated) {
      if (line.cells.size() >= 3 && terms_header(line)) {
        table_ = Table{};
        table_.active = true;
        table_.table = line.table;
        table_.terms_across = true;
        for (const SourceCell& c : line.cells) table_.names.push_back(c.text);
        return;
      }
      if (header_line(line)) {
        table_.active = true;
        table_.terms_across = false;
        table_.table = line.table;
        table_.roles.clear();
        table_.names.clear();
        table_.school_years.clear();
        table_.last_label.clear();
        for (const SourceCell& c : line.cells) {
          table_.roles.push_back(role_of(c.text));
          table_.names.push_back(c.text);
          table_.school_years.push_back(school_year_named(c.text));
        }
        return;
      }
      if (line.heading_level == 0 && (word_count(text) > kProseWords || reads_as_sentences(text)))
        return;
      // A heading of one cell ends a pasted table; a table's own section
      // row ("Holidays") speaks for the rows after it.
      if (table_.active && !(line.table_row && line.table == table_.table && line.table != 0))
        table_.active = false;
      push_heading(line, trimmed(text));
      return;
    }
    // A row of one cell under a table ("Monday 2nd September" below "INSET
    // dates") is read as text: its columns cannot be told.
    const bool row =
        table_.active &&
        (filled >= 2 || (line.table_row && line.table != 0 && line.table == table_.table));
    if (row && table_.terms_across) {
      read_across(line);
      return;
    }
    if (row) {
      read_row(line, heading_bases(), line_hints);
      return;
    }
    // A sentence of prose ("The school year runs from 1 September to 31
    // August") speaks for itself; the headings do not name its dates.
    std::string words;  // the line without its dates
    std::size_t from = 0;
    for (const DatePhrase& p : cell_dates ? find_date_phrases(text, hints(text)) : found) {
      words += text.substr(from, p.begin - from) + " ";
      from = p.end;
    }
    words += text.substr(std::min(from, text.size()));
    const bool prose = line.heading_level == 0 && word_count(words) > kProseWordsBesideDates;
    read_text(text, line.where, line.number,
              prose ? std::vector<std::pair<TermWords, std::string>>{} : heading_bases());
  }
};

}  // namespace

TermDates read_term_lines(const SourceDocument& doc, const LineReadOptions& options) {
  Reader reader(options);
  return reader.read(doc);
}

}  // namespace lampcom
