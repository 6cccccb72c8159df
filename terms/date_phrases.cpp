#include "terms/date_phrases.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <span>

#include "terms/date_names.h"
#include "terms/term_words.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// The years the program's dates can hold.
constexpr int kFirstYear = 1984;
constexpr int kLastYear = 2049;

enum class Tok {
  kWord,     // letters, lower case, accents folded
  kNumber,   // digits, perhaps with an ordinal ("3rd")
  kNumeric,  // a numeric date, 03/09/2026
  kDash,     // - – — ‒ −
  kSlash,
  kComma,
  kAmp,   // & +
  kTime,  // 2.30pm, 13:30, 9am
  kOther,
};

struct Token {
  Tok kind = Tok::kOther;
  std::string word;  // kWord: the folded word
  int value = 0;     // kNumber: its value
  int digits = 0;    // kNumber: how many digits
  bool ordinal = false;
  int d = 0, m = 0, y = 0;  // kNumeric
  int year_digits = 0;
  std::size_t begin = 0, end = 0;
  bool month_first = false;
};

bool digit(char c) {
  return c >= '0' && c <= '9';
}
bool letter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
}

// The length of a dash or a blank written as a multi-byte character at i.
std::size_t dash_at(std::string_view t, std::size_t i) {
  if (t[i] == '-') return 1;
  if (t.substr(i, 3) == "\xE2\x80\x93" || t.substr(i, 3) == "\xE2\x80\x94" ||
      t.substr(i, 3) == "\xE2\x80\x92" || t.substr(i, 3) == "\xE2\x88\x92")
    return 3;
  return 0;
}
std::size_t blank_at(std::string_view t, std::size_t i) {
  const char c = t[i];
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') return 1;
  if (t.substr(i, 2) == "\xC2\xA0") return 2;
  if (t.substr(i, 3) == "\xE2\x80\xAF" || t.substr(i, 3) == "\xE2\x80\x89") return 3;
  return 0;
}

int number_of(std::string_view s) {
  int n = 0;
  for (char c : s) n = n * 10 + (c - '0');
  return n;
}

// A numeric date at i: d/m/y, d.m.y, d-m-y (one separator), or yyyy-mm-dd.
std::optional<Token> numeric_at(std::string_view t, std::size_t i) {
  std::array<std::string_view, 3> parts;
  std::size_t at = i;
  char sep = 0;
  for (int p = 0; p < 3; ++p) {
    const std::size_t from = at;
    while (at < t.size() && digit(t[at])) ++at;
    if (at == from || at - from > 4) return std::nullopt;
    parts[static_cast<std::size_t>(p)] = t.substr(from, at - from);
    if (p < 2) {
      if (at >= t.size()) return std::nullopt;
      const char c = t[at];
      if (c != '/' && c != '.' && c != '-') return std::nullopt;
      if (sep && c != sep) return std::nullopt;
      sep = c;
      ++at;
    }
  }
  if (at < t.size() && (digit(t[at]) || letter(static_cast<unsigned char>(t[at])))) {
    // "12.30pm" is a time, "1.2.3a" nothing.
    return std::nullopt;
  }
  if (at < t.size() && (t[at] == sep) && at + 1 < t.size() && digit(t[at + 1])) return std::nullopt;
  Token tok;
  tok.kind = Tok::kNumeric;
  tok.begin = i;
  tok.end = at;
  if (parts[0].size() == 4) {
    if (parts[1].size() > 2 || parts[2].size() > 2) return std::nullopt;
    tok.y = number_of(parts[0]);
    tok.m = number_of(parts[1]);
    tok.d = number_of(parts[2]);
    tok.year_digits = 4;
  } else {
    if (parts[0].size() > 2 || parts[1].size() > 2) return std::nullopt;
    if (parts[2].size() != 2 && parts[2].size() != 4) return std::nullopt;
    tok.d = number_of(parts[0]);
    tok.m = number_of(parts[1]);
    tok.y = number_of(parts[2]);
    tok.year_digits = static_cast<int>(parts[2].size());
    if (tok.year_digits == 2) tok.y += 2000;
  }
  // Month first (12/18/2026): kept, so that the reader can refuse it.
  if (tok.m > 12 && tok.d >= 1 && tok.d <= 12 && parts[0].size() <= 2 && tok.m <= 31) {
    tok.month_first = true;
    std::swap(tok.d, tok.m);
  }
  if (tok.m < 1 || tok.m > 12 || tok.d < 1 || tok.d > 31) return std::nullopt;
  return tok;
}

std::vector<Token> tokens_of(std::string_view t) {
  std::vector<Token> out;
  out.reserve(t.size() / 4 + 4);  // a token is a word, number or mark of about four bytes
  std::size_t i = 0;
  while (i < t.size()) {
    if (const std::size_t n = blank_at(t, i)) {
      i += n;
      continue;
    }
    if (const std::size_t n = dash_at(t, i)) {
      out.push_back({Tok::kDash, {}, 0, 0, false, 0, 0, 0, 0, i, i + n});
      i += n;
      continue;
    }
    const char c = t[i];
    if (digit(c)) {
      if (auto num = numeric_at(t, i)) {
        out.push_back(*num);
        i = num->end;
        continue;
      }
      std::size_t j = i;
      while (j < t.size() && digit(t[j])) ++j;
      // A number run on from letters ("Y6", "KS2", "Term1") is part of a
      // name, never a day; four digits ("February2025") are a year.
      if (i > 0 && ((t[i - 1] >= 'a' && t[i - 1] <= 'z') || (t[i - 1] >= 'A' && t[i - 1] <= 'Z')) &&
          j - i <= 2) {
        out.push_back({Tok::kOther, {}, 0, 0, false, 0, 0, 0, 0, i, j});
        i = j;
        continue;
      }
      Token tok{Tok::kNumber, {}, 0, 0, false, 0, 0, 0, 0, i, j};
      tok.digits = static_cast<int>(j - i);
      tok.value = tok.digits <= 6 ? number_of(t.substr(i, j - i)) : -1;
      // A time of day: 2.30pm, 13:30, 9am, 9 am.
      std::size_t k = j;
      if (k + 2 < t.size() && (t[k] == '.' || t[k] == ':') && digit(t[k + 1]) && digit(t[k + 2]) &&
          tok.digits <= 2) {
        k += 3;
        while (k < t.size() && t[k] == ' ') ++k;
        const std::string ampm = k + 1 < t.size() ? std::string{static_cast<char>(t[k] | 0x20),
                                                                static_cast<char>(t[k + 1] | 0x20)}
                                                  : "";
        if (ampm == "am" || ampm == "pm") k += 2;
        tok.kind = Tok::kTime;
        tok.end = k;
        out.push_back(tok);
        i = k;
        continue;
      }
      {
        std::size_t a = j;
        while (a < t.size() && t[a] == ' ') ++a;
        if (a + 1 < t.size() && tok.digits <= 2) {
          const std::string ampm{static_cast<char>(t[a] | 0x20),
                                 static_cast<char>(t[a + 1] | 0x20)};
          const bool ends = a + 2 >= t.size() || !letter(static_cast<unsigned char>(t[a + 2]));
          if ((ampm == "am" || ampm == "pm") && ends) {
            tok.kind = Tok::kTime;
            tok.end = a + 2;
            out.push_back(tok);
            i = a + 2;
            continue;
          }
        }
      }
      // An ordinal: 1st 2nd 3rd 4th, and 27st as pages misspell it.
      // Welsh too: 1af, 2il, 3ydd, 5ed, 7fed, 11eg, 21ain.
      if (tok.digits <= 2) {
        for (std::string_view suffix :
             {"ydd", "fed", "ain", "edd", "st", "nd", "rd", "th", "af", "il", "ed", "eg"}) {
          if (j + suffix.size() > t.size()) continue;
          std::string got;
          for (std::size_t k = 0; k < suffix.size(); ++k) got += static_cast<char>(t[j + k] | 0x20);
          const std::size_t after = j + suffix.size();
          const bool word_ends = after >= t.size() ||
                                 !letter(static_cast<unsigned char>(t[after])) ||
                                 (t[after] >= 'A' && t[after] <= 'Z');  // "7thApril"
          if (got != suffix || !word_ends) continue;
          tok.ordinal = true;
          j = after;
          tok.end = j;
          break;
        }
      }
      out.push_back(tok);
      i = j;
      continue;
    }
    if (letter(static_cast<unsigned char>(c))) {
      std::size_t j = i;
      // Cells run together part at a capital after a small letter
      // ("SeptemberThursday", "AutumnTerm").
      while (j < t.size() && letter(static_cast<unsigned char>(t[j])) && !dash_at(t, j) &&
             !blank_at(t, j) &&
             !(j > i && t[j] >= 'A' && t[j] <= 'Z' && t[j - 1] >= 'a' && t[j - 1] <= 'z'))
        ++j;
      Token tok{Tok::kWord, {}, 0, 0, false, 0, 0, 0, 0, i, j};
      std::string folded = normalised_words(t.substr(i, j - i));
      // normalised_words gives " word "; a character it drops splits it.
      const auto first = folded.find_first_not_of(' ');
      tok.word = first == std::string::npos ? std::string()
                                            : folded.substr(first, folded.find(' ', first) - first);
      if (tok.word.empty()) tok.kind = Tok::kOther;
      out.push_back(tok);
      i = j;
      continue;
    }
    Tok kind = Tok::kOther;
    if (c == '/') kind = Tok::kSlash;
    if (c == ',') kind = Tok::kComma;
    if (c == '&' || c == '+') kind = Tok::kAmp;
    // A bracket is kept, so that what it holds can be told apart.
    std::string mark = c == '(' || c == ')' ? std::string(1, c) : std::string();
    out.push_back({kind, std::move(mark), 0, 0, false, 0, 0, 0, 0, i, i + 1});
    ++i;
  }
  return out;
}

// A date as written, before its missing parts are filled.
struct Mention {
  std::optional<unsigned> weekday;
  int day = 0;
  int month = 0;  // 0: not written
  int year = 0;   // 0: not written
  int bad_year = 0;
  bool numeric = false;
  bool month_first = false;
  bool month_led = false;           // the month written before the day ("October 13")
  std::size_t first = 0, last = 0;  // tokens
};

bool is_word(const std::vector<Token>& t, std::size_t i, std::string_view w) {
  return i < t.size() && t[i].kind == Tok::kWord && t[i].word == w;
}

// A year after a day and month: four digits, or five as a typing slip.
bool year_token(const Token& t) {
  return t.kind == Tok::kNumber && !t.ordinal && (t.digits == 4 || t.digits == 5);
}

// A date written month first from token k ("Hydref 27 2025"): the month, a
// day, a year or none.
std::optional<Mention> month_first_at(const std::vector<Token>& t, std::size_t i, std::size_t k,
                                      std::optional<unsigned> weekday) {
  const auto month = month_named_loosely(t[k].word);
  if (!month || k + 1 >= t.size()) return std::nullopt;
  // Welsh "hyd" is October written short, and "until": "hyd 31 Awst".
  if (t[k].word == "hyd" && k + 2 < t.size() && t[k + 2].kind == Tok::kWord &&
      month_named_loosely(t[k + 2].word))
    return std::nullopt;
  const Token& d = t[k + 1];
  if (d.kind != Tok::kNumber || d.digits > 2 || d.value < 1 || d.value > 31) return std::nullopt;
  Mention m;
  m.first = i;
  m.weekday = weekday;
  m.month = static_cast<int>(*month);
  m.day = d.value;
  m.month_led = true;
  m.last = k + 1;
  std::size_t y = k + 2;
  if (y < t.size() && t[y].kind == Tok::kComma) ++y;
  if (y < t.size() && year_token(t[y]) && t[y].digits == 4 && t[y].value >= 1900 &&
      t[y].value <= 2100) {
    m.year = t[y].value;
    m.last = y;
  }
  return m;
}

// The date beginning at token i, or nullopt.
std::optional<Mention> mention_at(const std::vector<Token>& t, std::size_t i) {
  Mention m;
  m.first = i;
  std::size_t k = i;
  // "dydd Mawrth" is Tuesday; "Mawrth" alone is March.
  if (i > 0 && is_word(t, i - 1, "dydd") && is_word(t, i, "mawrth")) return std::nullopt;
  if (is_word(t, i, "dydd") && is_word(t, i + 1, "mawrth")) {
    m.weekday = 2;
    k = i + 2;
  } else if (is_word(t, i, "mawrth") && i + 2 < t.size() && t[i + 1].kind == Tok::kNumber &&
             t[i + 2].kind == Tok::kWord && month_named_loosely(t[i + 2].word)) {
    // "Mawrth 5 Ionawr": Tuesday written short, before a day and its month.
    m.weekday = 2;
    k = i + 1;
  } else if (is_word(t, k, "dydd") && k + 1 < t.size()) {
    ++k;
  }
  if (m.weekday) {
    // the weekday is read; the day follows
  } else if (k < t.size() && t[k].kind == Tok::kWord && !weekday_named_loosely(t[k].word)) {
    // Month first, as some pages write it: "September 3rd 2025", "Medi 3ydd 2025".
    return month_first_at(t, i, k, std::nullopt);
  }
  if (!m.weekday && k < t.size() && t[k].kind == Tok::kWord) {
    const auto wd = weekday_named_loosely(t[k].word);
    if (!wd) return std::nullopt;
    m.weekday = *wd;
    ++k;
    if (k < t.size() &&
        (t[k].kind == Tok::kComma || (t[k].kind == Tok::kOther && t[k].end - t[k].begin == 1)))
      if (k + 1 < t.size() && (t[k + 1].kind == Tok::kNumber || t[k + 1].kind == Tok::kNumeric))
        ++k;
    if (is_word(t, k, "the")) ++k;
  }
  if (k >= t.size()) return std::nullopt;
  if (t[k].kind == Tok::kWord && month_named_loosely(t[k].word))
    return month_first_at(t, i, k, m.weekday);
  if (t[k].kind == Tok::kNumeric) {
    m.day = t[k].d;
    m.month = t[k].m;
    m.year = t[k].y;
    m.numeric = true;
    m.month_first = t[k].month_first;
    m.last = k;
    return m;
  }
  if (t[k].kind != Tok::kNumber || t[k].digits > 2 || t[k].value < 1 || t[k].value > 31)
    return std::nullopt;
  m.day = t[k].value;
  const bool ordinal = t[k].ordinal;
  m.last = k;
  std::size_t n = k + 1;
  if (is_word(t, n, "of")) ++n;
  if (n < t.size() && t[n].kind == Tok::kWord) {
    if (auto month = month_named_loosely(t[n].word)) {
      m.month = static_cast<int>(*month);
      m.last = n;
      std::size_t y = n + 1;
      if (y < t.size() &&
          (t[y].kind == Tok::kComma || (t[y].kind == Tok::kOther && t[y].end - t[y].begin == 1 &&
                                        y + 1 < t.size() && year_token(t[y + 1]))))
        if (y + 1 < t.size() && year_token(t[y + 1])) ++y;
      if (y < t.size() && year_token(t[y])) {
        // "3 September 2026" - but not "1 September 2026 2027" or a number
        // that runs into the next date.
        const int v = t[y].value;
        if (t[y].digits == 4 && v >= 1900 && v <= 2100) {
          m.year = v;
          m.last = y;
        } else if (t[y].digits == 5) {
          m.bad_year = v;
          m.last = y;
        }
      }
      return m;
    }
  }
  // A day alone: a date only with a weekday or an ordinal, and then only
  // when a later date gives its month (checked by the caller).
  if (!m.weekday && !ordinal) {
    m.month = -1;  // a bare number: needs a partner
  }
  return m;
}

enum class Join { kNone, kRange, kList };

// What joins the mention ending at token a to one starting at b.
Join join_between(const std::vector<Token>& t, std::size_t a, std::size_t b) {
  if (b == a + 1) return Join::kNone;  // side by side, nothing joins them (cells run together)
  std::vector<std::string> words;
  bool dash = false, list = false;
  // A note in brackets after the first day ("Tuesday 1 September (INSET)
  // to Friday 18 December") does not part it from the second.
  int bracket = 0;
  bool bracketed = false;
  for (std::size_t k = a + 1; k < b; ++k) {
    if (t[k].kind == Tok::kOther && t[k].word == "(") {
      ++bracket;
      bracketed = true;
      continue;
    }
    if (t[k].kind == Tok::kOther && t[k].word == ")") {
      bracket = std::max(0, bracket - 1);
      continue;
    }
    if (bracket > 0) {
      if (t[k].kind == Tok::kWord || t[k].kind == Tok::kOther) continue;
      return Join::kNone;  // a bracket holding a number or a date joins nothing
    }
    switch (t[k].kind) {
      case Tok::kDash:
        dash = true;
        break;
      case Tok::kComma:
      case Tok::kAmp:
      case Tok::kSlash:
        list = true;
        break;
      case Tok::kWord:
        words.push_back(t[k].word);
        break;
      case Tok::kOther: {
        break;  // a stray full stop or bracket
      }
      default:
        return Join::kNone;
    }
  }
  std::string w;
  for (const auto& x : words) w += (w.empty() ? "" : " ") + x;
  // After a note in brackets only a range goes on: a list's days each keep
  // their own words ("Tuesday 1 September (INSET), Thursday 3 September").
  if (bracketed && !(dash && !list && w.empty()) && !(w == "to" || w == "until"))
    return Join::kNone;
  if (w == "to" || w == "until" || w == "till" || w == "til" || w == "through" ||
      w == "until and including" || w == "up to and including" || w == "to and including" ||
      w == "up to" || w == "i" || w == "hyd" || w == "hyd at" || w == "tan")
    return list && !dash ? Join::kNone : Join::kRange;
  if (w.empty()) {
    if (dash && !list) return Join::kRange;
    if (list && !dash) return Join::kList;
    return Join::kNone;
  }
  if (w == "and" || w == "a" || w == "ac" || w == "and also")
    return dash ? Join::kNone : Join::kList;
  return Join::kNone;
}

std::optional<int> school_year_in(const std::vector<Token>& t) {
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != Tok::kNumber || t[i].digits != 4) continue;
    const int first = t[i].value;
    std::size_t k = i + 1;
    if (k < t.size() && (t[k].kind == Tok::kDash || t[k].kind == Tok::kSlash))
      ++k;
    else if (is_word(t, k, "to"))
      ++k;
    if (k >= t.size() || t[k].kind != Tok::kNumber || t[k].ordinal) continue;
    const int second = t[k].value;
    if ((t[k].digits == 4 && second == first + 1) ||
        (t[k].digits == 2 && second == (first + 1) % 100))
      return first;
  }
  return std::nullopt;
}

std::vector<int> years_in(const std::vector<Token>& t) {
  std::vector<int> out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != Tok::kNumber || t[i].digits != 4 || t[i].ordinal) continue;
    if (t[i].value < kFirstYear || t[i].value > kLastYear) continue;
    // A date's year: a month word before it.
    if (i > 0 && t[i - 1].kind == Tok::kWord && month_named_loosely(t[i - 1].word)) continue;
    out.push_back(t[i].value);
  }
  return out;
}

}  // namespace

// "w/c 26th October", "week commencing Monday 26 October": the text before
// a day names the week it begins.
bool week_named_before(std::string_view text, std::size_t at) {
  std::size_t end = at;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == ':' || text[end - 1] == '\t')) --end;
  std::string before;
  for (std::size_t i = end >= 24 ? end - 24 : 0; i < end; ++i)
    before += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
  for (std::string_view week :
       {"w/c", "w/b", "wc", "week commencing", "week beginning", "week starting", "the week of"}) {
    if (!before.ends_with(week)) continue;
    const std::size_t lead = before.size() - week.size();
    if (lead == 0 || !letter(static_cast<unsigned char>(before[lead - 1]))) return true;
  }
  return false;
}

std::vector<DatePhrase> find_date_phrases(std::string_view text, const YearHints& hints) {
  const std::vector<Token> t = tokens_of(text);
  std::vector<Mention> ms;
  for (std::size_t i = 0; i < t.size();) {
    if (auto m = mention_at(t, i)) {
      ms.push_back(*m);
      i = m->last + 1;
    } else {
      ++i;
    }
  }
  // Chains of mentions joined by ranges and lists.
  std::vector<Join> joins(ms.size(), Join::kNone);  // joins[i]: between i and i+1
  for (std::size_t i = 0; i + 1 < ms.size(); ++i)
    joins[i] = join_between(t, ms[i].last, ms[i + 1].first);
  // A run of a range in a list ("A - B, C") is not read: ranges pair only.
  // Fill missing months and years from the right.
  for (std::size_t i = ms.size(); i-- > 0;) {
    if (i + 1 < ms.size() && joins[i] != Join::kNone) {
      const Mention& next = ms[i + 1];
      if (ms[i].month <= 0 && next.month > 0) {
        ms[i].month = next.month;
        // "Monday 22nd - Friday 2nd January": the first day is the month before.
        if (joins[i] == Join::kRange && ms[i].day > next.day)
          ms[i].month = next.month == 1 ? 13 : next.month - 1;
      }
      if (ms[i].year == 0 && ms[i].month > 0 && next.year != 0) {
        ms[i].year = next.year;
        if (ms[i].month == 13) {
          ms[i].month = 12;
          ms[i].year -= 1;
        } else if (joins[i] == Join::kRange && ms[i].month > next.month) {
          ms[i].year -= 1;
        }
      }
      if (ms[i].month == 13) ms[i].month = 12;
    }
  }
  // A page that writes the month first gives it once: "October 13 to 24",
  // "November 13 and 14". A later day of the range comes after the first.
  for (std::size_t i = 1; i < ms.size(); ++i) {
    const Mention& before = ms[i - 1];
    if (ms[i].month > 0 || ms[i].day <= 0 || joins[i - 1] == Join::kNone || !before.month_led ||
        before.month <= 0)
      continue;
    if (joins[i - 1] == Join::kRange ? ms[i].day <= before.day : ms[i].day == before.day) continue;
    ms[i].month = before.month;
    ms[i].year = before.year;
    ms[i].month_led = true;
    // The year after the last day is the first's too: "October 19 to 23, 2026".
    std::size_t y = ms[i].last + 1;
    if (y < t.size() && t[y].kind == Tok::kComma) ++y;
    const bool next_starts = i + 1 < ms.size() && ms[i + 1].first <= y;
    if (before.year == 0 && !next_starts && y < t.size() && year_token(t[y]) && t[y].digits == 4 &&
        t[y].value >= 1900 && t[y].value <= 2100) {
      ms[i].year = ms[i - 1].year = t[y].value;
      ms[i].last = y;
    }
  }
  // Days written bare after a dated day of the line, each with a weekday
  // its month gives it ("Wednesday 21 July ... (INSET Thursday 22nd and
  // Friday 23rd)"): that month, the one reading the weekdays leave.
  for (std::size_t i = 1; i < ms.size(); ++i) {
    if (ms[i].month != 0 || ms[i].day <= 0 || !ms[i].weekday) continue;
    const Mention& before = ms[i - 1];
    if (before.month <= 0 || ms[i].day <= before.day) continue;
    // The year as the day before has it, or as the hints give it.
    int y = before.year;
    if (y == 0 && hints.calendar_year) y = *hints.calendar_year;
    if (y == 0 && hints.school_year)
      y = before.month >= 8 ? *hints.school_year : *hints.school_year + 1;
    if (y == 0) continue;
    const year_month_day d{year{y}, month{static_cast<unsigned>(before.month)},
                           day{static_cast<unsigned>(ms[i].day)}};
    if (!d.ok() || weekday{sys_days{d}}.iso_encoding() != *ms[i].weekday) continue;
    ms[i].month = before.month;
    ms[i].year = before.year;
  }
  std::vector<FoundDay> days;
  for (std::size_t i = 0; i < ms.size(); ++i) {
    const Mention& m = ms[i];
    FoundDay f;
    f.begin = t[m.first].begin;
    f.end = t[m.last].end;
    f.weekday = m.weekday;
    f.year_written = m.bad_year;
    f.month_first = m.month_first;
    if (m.month <= 0) {
      days.push_back(f);  // unresolved
      continue;
    }
    int y = m.year;
    f.year_given = y != 0;
    // Was the year written with this very day (not borrowed)?
    if (y == 0) {
      f.year_guessed = true;
      std::vector<int> candidates;
      // A date of the same line with its year: the year that puts this day
      // nearest it ("18 October 2024 (a local holiday - 14 October)").
      std::optional<sys_days> near_day;
      for (const Mention& o : ms)
        if (o.year != 0 && o.month > 0) {
          const year_month_day d{year{o.year}, month{static_cast<unsigned>(o.month)},
                                 day{static_cast<unsigned>(o.day)}};
          if (d.ok()) near_day = sys_days{d};
          if (&o > &m) break;
        }
      if (near_day) {
        const int ny = static_cast<int>(year_month_day{*near_day}.year());
        int best = ny;
        long best_gap = -1;
        for (int c : {ny - 1, ny, ny + 1}) {
          const year_month_day d{year{c}, month{static_cast<unsigned>(m.month)},
                                 day{static_cast<unsigned>(m.day)}};
          if (!d.ok()) continue;
          const long gap = std::abs((sys_days{d} - *near_day).count());
          if (best_gap < 0 || gap < best_gap) {
            best = c;
            best_gap = gap;
          }
        }
        candidates.push_back(best);
      }
      if (hints.calendar_year) candidates.push_back(*hints.calendar_year);
      if (hints.school_year)
        candidates.push_back(m.month >= 8 ? *hints.school_year : *hints.school_year + 1);
      for (int c : candidates) {
        const year_month_day d{year{c}, month{static_cast<unsigned>(m.month)},
                               day{static_cast<unsigned>(m.day)}};
        if (!d.ok()) continue;
        if (!m.weekday || weekday{sys_days{d}}.iso_encoding() == *m.weekday) {
          y = c;
          break;
        }
      }
      // A weekday that fits neither: the year before or after, where it
      // fits (a page still holding last year's lines).
      for (std::size_t c = 0; y == 0 && m.weekday && c < candidates.size(); ++c)
        for (int near : {candidates[c] - 1, candidates[c] + 1}) {
          const year_month_day d{year{near}, month{static_cast<unsigned>(m.month)},
                                 day{static_cast<unsigned>(m.day)}};
          if (y == 0 && d.ok() && weekday{sys_days{d}}.iso_encoding() == *m.weekday) y = near;
        }
      if (y == 0 && !candidates.empty()) y = candidates.front();
    }
    if (y == 0) {
      days.push_back(f);
      continue;
    }
    const year_month_day d{year{y}, month{static_cast<unsigned>(m.month)},
                           day{static_cast<unsigned>(m.day)}};
    if (!d.ok() || y < kFirstYear || y > kLastYear) {
      f.impossible = !d.ok() && m.year != 0;
      days.push_back(f);
      continue;
    }
    f.date = d;
    f.resolved = true;
    if (m.weekday && weekday{sys_days{d}}.iso_encoding() != *m.weekday) {
      // A year written outside the school year whose weekday fits the day in
      // it ("Tuesday 2nd June 2025" on a 2025-26 page): a slip of the year.
      bool slip = false;
      if (f.year_given && hints.school_year) {
        const int in_year = m.month >= 8 ? *hints.school_year : *hints.school_year + 1;
        const year_month_day there{year{in_year}, month{static_cast<unsigned>(m.month)},
                                   day{static_cast<unsigned>(m.day)}};
        if (in_year != y && std::abs(in_year - y) == 1 && there.ok() &&
            weekday{sys_days{there}}.iso_encoding() == *m.weekday) {
          f.year_written = y;
          f.date = there;
          slip = true;
        }
      }
      f.weekday_wrong = !slip;
    }
    days.push_back(f);
  }
  // Bare numbers that nothing gave a month are no dates at all.
  std::vector<DatePhrase> out;
  for (std::size_t i = 0; i < ms.size();) {
    if (ms[i].month < 0 || (ms[i].month == 0 && !ms[i].weekday && ms[i].year == 0)) {
      ++i;
      continue;
    }
    DatePhrase p;
    if (i + 1 < ms.size() && joins[i] == Join::kRange &&
        !(i + 2 < ms.size() && joins[i + 1] == Join::kRange)) {
      p.range = true;
      p.days = {days[i], days[i + 1]};
      // A last day whose year was guessed, before the first: the next year's
      // ("1 September until 31 August").
      FoundDay& last = p.days[1];
      if (last.resolved && last.year_guessed && p.days[0].resolved &&
          sys_days{last.date} < sys_days{p.days[0].date}) {
        const year_month_day next{last.date.year() + years{1}, last.date.month(), last.date.day()};
        if (next.ok()) last.date = next;
      }
      i += 2;
    } else {
      p.days = {days[i]};
      ++i;
      while (i < ms.size() && joins[i - 1] == Join::kList &&
             !(i + 1 < ms.size() && joins[i] == Join::kRange) && ms[i].month >= 0) {
        p.days.push_back(days[i]);
        ++i;
      }
    }
    p.begin = p.days.front().begin;
    p.end = p.days.back().end;
    // A week named by its first day runs to its Sunday.
    if (!p.range && p.days.size() == 1 && p.days[0].resolved && week_named_before(text, p.begin)) {
      FoundDay last = p.days[0];
      const sys_days first{last.date};
      last.date = year_month_day{first + std::chrono::days{7 - weekday{first}.iso_encoding()}};
      last.weekday.reset();
      p.days.push_back(last);
      p.range = true;
    }
    out.push_back(std::move(p));
  }
  return out;
}

std::optional<int> school_year_named(std::string_view text) {
  return school_year_in(tokens_of(text));
}

std::vector<int> years_named(std::string_view text) {
  return years_in(tokens_of(text));
}

YearsWritten years_written(std::string_view text) {
  const std::vector<Token> t = tokens_of(text);
  YearsWritten out{school_year_in(t), {}};
  if (!out.school_year) out.years = years_in(t);
  return out;
}

}  // namespace lampcom
