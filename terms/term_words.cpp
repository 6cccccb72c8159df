#include "terms/term_words.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "text/letter_case.h"

namespace lampcom {
namespace {

enum class Kind {
  kClosureStart,  // "half term starts"
  kClosureEnd,
  kTermStart,  // "term starts", "first day of * term"
  kTermEnd,
  kSaysOpen,   // "open as normal", "twilight": the school keeps its day
  kPartOfDay,  // "closes at", "early finish", a time of day
  kClosure,    // "inset", "bank holiday": the day itself is shut
  kHoliday,    // "half term", "holidays": a holiday, which a first or last day may name
  kTerm,       // "term", "autumn #"
  kUnclear,    // "closes": shut for the day, or the end of a term?
  kSeason,     // "christmas": a holiday or a term?
  kDocument,   // "approved", "published": the date of the page itself
};

struct TermWord {
  std::string_view phrase;  // normalised words; * any one word, # a number 1-6,
                            // ** the rest of the text, @ a time of day
  Kind kind;
};

// Tried in this order, each word taken by the first phrase that has it: the
// markers before the closures ("half term starts" is no "half term"), the
// notes before the closures ("Bank holiday - school open as normal" leaves
// the day open), the closures before the terms ("Autumn half term").
constexpr auto kTermWords = std::to_array<TermWord>({
    // A holiday that begins at the end of the day or after school begins
    // after that day: the day itself is a term's last.
    {"begins at the end of **", Kind::kTermEnd},
    {"starts at the end of **", Kind::kTermEnd},
    {"begin at the end of **", Kind::kTermEnd},
    {"start at the end of **", Kind::kTermEnd},
    {"begins after school", Kind::kTermEnd},
    {"starts after school", Kind::kTermEnd},
    {"begin after school", Kind::kTermEnd},
    {"start after school", Kind::kTermEnd},
    {"half term starts", Kind::kClosureStart},
    {"half term begins", Kind::kClosureStart},
    {"holiday starts", Kind::kClosureStart},
    {"holidays start", Kind::kClosureStart},
    {"holiday begins", Kind::kClosureStart},
    {"holidays begin", Kind::kClosureStart},
    {"half term ends", Kind::kClosureEnd},
    {"holiday ends", Kind::kClosureEnd},
    {"holidays end", Kind::kClosureEnd},
    {"term starts", Kind::kTermStart},
    {"term start", Kind::kTermStart},
    {"term begins", Kind::kTermStart},
    {"term commences", Kind::kTermStart},
    {"start of term", Kind::kTermStart},
    {"start of * term", Kind::kTermStart},
    {"start of the * term", Kind::kTermStart},
    {"beginning of term", Kind::kTermStart},
    {"beginning of * term", Kind::kTermStart},
    {"first day of term", Kind::kTermStart},
    {"first day of * term", Kind::kTermStart},
    {"first day of the * term", Kind::kTermStart},
    {"first day of the school year", Kind::kTermStart},
    {"first day of session", Kind::kTermStart},
    {"first day of the session", Kind::kTermStart},
    {"start of session", Kind::kTermStart},
    {"start of the session", Kind::kTermStart},
    {"first day of school", Kind::kTermStart},
    {"school opens", Kind::kTermStart},
    {"school reopens", Kind::kTermStart},
    {"schools reopen", Kind::kTermStart},
    {"pupils return", Kind::kTermStart},
    {"schools return", Kind::kTermStart},
    {"pupils resume", Kind::kTermStart},
    {"children resume", Kind::kTermStart},
    {"school returns", Kind::kTermStart},
    {"return date for pupils", Kind::kTermStart},
    {"return date for students", Kind::kTermStart},
    {"return date for children", Kind::kTermStart},
    {"return to school", Kind::kTermStart},
    {"return to nursery", Kind::kTermStart},
    {"back to school", Kind::kTermStart},
    {"school re opens", Kind::kTermStart},
    {"schools re open", Kind::kTermStart},
    {"re opens", Kind::kTermStart},
    {"reopens", Kind::kTermStart},
    {"re open", Kind::kTermStart},
    {"reopen", Kind::kTermStart},
    {"first day for pupils", Kind::kTermStart},
    {"open for pupils", Kind::kTermStart},
    {"open to pupils", Kind::kTermStart},
    {"open for all pupils", Kind::kTermStart},
    {"open to all pupils", Kind::kTermStart},
    {"first day for students", Kind::kTermStart},
    {"pupils first day", Kind::kTermStart},
    {"students first day", Kind::kTermStart},
    {"term commences", Kind::kTermStart},
    {"term # begins", Kind::kTermStart},
    {"term # starts", Kind::kTermStart},
    {"term # commences", Kind::kTermStart},
    {"start of term #", Kind::kTermStart},
    {"students return", Kind::kTermStart},
    {"children return", Kind::kTermStart},
    {"ailagor", Kind::kTermStart},
    {"dechrau tymor", Kind::kTermStart},
    {"dechrau r tymor", Kind::kTermStart},
    {"tymor yn dechrau", Kind::kTermStart},
    {"diwrnod cyntaf y tymor", Kind::kTermStart},
    {"term ends", Kind::kTermEnd},
    {"term # ends", Kind::kTermEnd},
    {"end of term #", Kind::kTermEnd},
    {"students finish", Kind::kTermEnd},
    {"pupils finish", Kind::kTermEnd},
    {"children finish", Kind::kTermEnd},
    {"last day for pupils", Kind::kTermEnd},
    {"last day for students", Kind::kTermEnd},
    {"pupils last day", Kind::kTermEnd},
    {"students last day", Kind::kTermEnd},
    {"schools close at the end of", Kind::kTermEnd},
    {"school closes at the end of", Kind::kTermEnd},
    {"schools close at", Kind::kTermEnd},
    {"schools close on", Kind::kTermEnd},
    {"term end", Kind::kTermEnd},
    {"term finishes", Kind::kTermEnd},
    {"end of term", Kind::kTermEnd},
    {"end of * term", Kind::kTermEnd},
    {"end of the * term", Kind::kTermEnd},
    {"last day of term", Kind::kTermEnd},
    {"last day of * term", Kind::kTermEnd},
    {"last day of the * term", Kind::kTermEnd},
    {"last day of the school year", Kind::kTermEnd},
    {"last day of session", Kind::kTermEnd},
    {"last day of the session", Kind::kTermEnd},
    {"end of session", Kind::kTermEnd},
    {"end of the session", Kind::kTermEnd},
    {"last day of school", Kind::kTermEnd},
    // The last day before a holiday, the first day after one, are school
    // days: the holiday they name is not theirs.
    {"last day before **", Kind::kTermEnd},
    {"first day after **", Kind::kTermStart},
    {"first day back", Kind::kTermStart},
    {"school closes for **", Kind::kTermEnd},
    {"schools close for **", Kind::kTermEnd},
    {"breaks up", Kind::kTermEnd},
    {"break up", Kind::kTermEnd},
    // The first half of a term ends before its half term: a school day.
    {"end of first half term", Kind::kTermEnd},
    {"end of the first half term", Kind::kTermEnd},
    {"end of first half of term", Kind::kTermEnd},
    {"end of the first half of term", Kind::kTermEnd},
    {"end of the first half of the * term", Kind::kTermEnd},
    {"last day of first half term", Kind::kTermEnd},
    {"last day of the first half term", Kind::kTermEnd},
    {"last day of autumn #", Kind::kTermEnd},
    {"last day of spring #", Kind::kTermEnd},
    {"last day of summer #", Kind::kTermEnd},
    {"last day of term #", Kind::kTermEnd},
    {"first day of autumn #", Kind::kTermStart},
    {"first day of spring #", Kind::kTermStart},
    {"first day of summer #", Kind::kTermStart},
    {"first day of term #", Kind::kTermStart},
    {"diwedd hanner tymor cyntaf", Kind::kTermEnd},
    {"diwedd tymor", Kind::kTermEnd},
    {"diwedd y tymor", Kind::kTermEnd},
    {"tymor yn gorffen", Kind::kTermEnd},
    {"tymor yn dod i ben", Kind::kTermEnd},
    {"diwrnod olaf y tymor", Kind::kTermEnd},
    {"open as normal", Kind::kSaysOpen},
    {"open as usual", Kind::kSaysOpen},
    {"remains open", Kind::kSaysOpen},
    // After the notes above ("schools open as normal" keeps a day): a
    // council's "Schools open" alone is the day its schools open for a term.
    {"schools open", Kind::kTermStart},
    {"school open", Kind::kSaysOpen},
    {"school is open", Kind::kSaysOpen},
    {"open", Kind::kSaysOpen},
    {"twilight", Kind::kSaysOpen},
    {"ar agor", Kind::kSaysOpen},
    {"early finish", Kind::kPartOfDay},
    {"early closure", Kind::kPartOfDay},
    {"finishes early", Kind::kPartOfDay},
    {"finish early", Kind::kPartOfDay},
    {"closes early", Kind::kPartOfDay},
    {"close early", Kind::kPartOfDay},
    {"closing early", Kind::kPartOfDay},
    {"half day", Kind::kPartOfDay},
    {"morning only", Kind::kPartOfDay},
    {"afternoon only", Kind::kPartOfDay},
    {"closes at", Kind::kPartOfDay},
    {"close at", Kind::kPartOfDay},
    {"closed at", Kind::kPartOfDay},
    {"closing at", Kind::kPartOfDay},
    {"finish at", Kind::kPartOfDay},
    {"finishes at", Kind::kPartOfDay},
    {"midday", Kind::kPartOfDay},
    {"noon", Kind::kPartOfDay},
    {"lunchtime", Kind::kPartOfDay},
    {"@", Kind::kPartOfDay},
    {"return date for teachers", Kind::kClosure},
    {"staff resume", Kind::kClosure},
    {"teachers resume", Kind::kClosure},
    {"return date for staff", Kind::kClosure},
    {"teachers return", Kind::kClosure},
    {"staff return", Kind::kClosure},
    {"teachers only", Kind::kClosure},
    {"half term", Kind::kHoliday},
    {"half terms", Kind::kHoliday},
    {"halfterm", Kind::kHoliday},
    {"mid term", Kind::kHoliday},
    {"mid terms", Kind::kHoliday},
    {"bank holiday", Kind::kClosure},
    {"bank holidays", Kind::kClosure},
    // Days of closure that are called holidays: before "holiday".
    {"local holiday", Kind::kClosure},
    {"occasional holiday", Kind::kClosure},
    {"holiday", Kind::kHoliday},
    {"holidays", Kind::kHoliday},
    {"hols", Kind::kHoliday},
    {"vacation", Kind::kHoliday},
    {"break", Kind::kHoliday},
    {"recess", Kind::kHoliday},
    {"october week", Kind::kHoliday},
    {"september weekend", Kind::kClosure},
    {"may weekend", Kind::kClosure},
    {"inset", Kind::kClosure},
    {"training", Kind::kClosure},
    {"staff development", Kind::kClosure},
    {"occasional day", Kind::kClosure},
    {"occasional days", Kind::kClosure},
    {"pd day", Kind::kClosure},
    {"pd days", Kind::kClosure},
    {"non pupil day", Kind::kClosure},
    {"non teaching day", Kind::kClosure},
    {"non teaching days", Kind::kClosure},
    {"cpd day", Kind::kClosure},
    {"cpd days", Kind::kClosure},
    {"baker day", Kind::kClosure},
    {"baker days", Kind::kClosure},
    {"non pupil days", Kind::kClosure},
    {"teacher day", Kind::kClosure},
    {"teacher days", Kind::kClosure},
    {"teacher only day", Kind::kClosure},
    {"pupil free", Kind::kClosure},
    {"no school", Kind::kClosure},
    {"school closed", Kind::kClosure},
    {"closed", Kind::kClosure},
    {"closure", Kind::kClosure},
    {"closures", Kind::kClosure},
    {"in service", Kind::kClosure},
    {"inservice", Kind::kClosure},
    {"school development", Kind::kClosure},
    {"teacher development", Kind::kClosure},
    {"teachers development", Kind::kClosure},
    {"professional development", Kind::kClosure},
    {"teacher education", Kind::kClosure},
    {"staff only", Kind::kClosure},
    {"staff day", Kind::kClosure},
    {"non operational", Kind::kClosure},
    {"disaggregated", Kind::kClosure},
    {"polling", Kind::kClosure},
    {"exceptional closure", Kind::kClosure},
    {"good friday", Kind::kClosure},
    {"easter monday", Kind::kClosure},
    {"christmas day", Kind::kClosure},
    {"boxing day", Kind::kClosure},
    {"new year s day", Kind::kClosure},
    {"new years day", Kind::kClosure},
    {"may day", Kind::kClosure},
    {"mayday", Kind::kClosure},
    {"victoria day", Kind::kClosure},
    {"hanner tymor", Kind::kHoliday},
    {"gwyliau", Kind::kHoliday},
    {"hyfforddiant mewn swydd", Kind::kClosure},
    {"hyfforddi", Kind::kClosure},
    {"hyfforddiant", Kind::kClosure},
    {"calan mai", Kind::kClosure},
    {"gwyl fai", Kind::kClosure},
    {"gwener y groglith", Kind::kClosure},
    {"llun y pasg", Kind::kClosure},
    {"diwrnod y nadolig", Kind::kClosure},
    {"gwyl san steffan", Kind::kClosure},
    {"diwrnod hms", Kind::kClosure},
    {"hms", Kind::kClosure},
    {"gwyl y banc", Kind::kClosure},
    {"gwyl banc", Kind::kClosure},
    {"ar gau", Kind::kClosure},
    {"gwyl", Kind::kHoliday},
    {"term", Kind::kTerm},
    {"terms", Kind::kTerm},
    {"autumn #", Kind::kTerm},
    {"spring #", Kind::kTerm},
    {"summer #", Kind::kTerm},
    {"tymor", Kind::kTerm},
    {"close", Kind::kUnclear},
    {"closes", Kind::kUnclear},
    {"closing", Kind::kUnclear},
    {"christmas", Kind::kSeason},
    {"easter", Kind::kSeason},
    {"whitsun", Kind::kSeason},
    {"summer", Kind::kSeason},
    {"autumn", Kind::kSeason},
    {"spring", Kind::kSeason},
    {"winter", Kind::kSeason},
    {"nadolig", Kind::kSeason},
    {"pasg", Kind::kSeason},
    // Holidays of one nation: a closure there, a note elsewhere, so alone
    // over school days they cannot be told.
    {"halloween", Kind::kSeason},
    {"st patrick s day", Kind::kSeason},
    {"st patricks day", Kind::kSeason},
    {"st andrew s day", Kind::kSeason},
    // The page's own dates: when it was approved, published, printed.
    {"approved", Kind::kDocument},
    {"agreed", Kind::kDocument},
    {"ratified", Kind::kDocument},
    {"published", Kind::kDocument},
    {"updated", Kind::kDocument},
    {"reviewed", Kind::kDocument},
    {"revised", Kind::kDocument},
    {"issued", Kind::kDocument},
    {"printed", Kind::kDocument},
    {"exported", Kind::kDocument},
});

// The letter a two-byte UTF-8 letter with an accent folds to, or 0.
char folded(unsigned char lead, unsigned char next) {
  if (lead == 0xC3) {
    const unsigned char c = next & 0xDF;  // capital and small alike
    if (c >= 0x80 && c <= 0x85) return 'a';
    if (c == 0x87) return 'c';
    if (c >= 0x88 && c <= 0x8B) return 'e';
    if (c >= 0x8C && c <= 0x8F) return 'i';
    if (c == 0x91) return 'n';
    if (c >= 0x92 && c <= 0x96) return 'o';
    if (c >= 0x99 && c <= 0x9C) return 'u';
    if (c == 0x9D || next == 0xBF) return 'y';
  }
  if (lead == 0xC5 && (next == 0xB4 || next == 0xB5)) return 'w';  // Ŵ ŵ
  if (lead == 0xC5 && next >= 0xB6 && next <= 0xB8) return 'y';    // Ŷ ŷ Ÿ
  return 0;
}

std::vector<std::string> words_of(const std::string& normal) {
  std::vector<std::string> out;
  std::size_t from = 1;
  while (from < normal.size()) {
    const std::size_t blank = normal.find(' ', from);
    out.push_back(normal.substr(from, blank - from));
    from = blank + 1;
  }
  return out;
}

bool all_digits(std::string_view w, std::size_t most) {
  if (w.empty() || w.size() > most) return false;
  for (char c : w)
    if (c < '0' || c > '9') return false;
  return true;
}

// "2pm", "1 30pm", "13 30": how many words a time of day takes from `at`.
std::size_t time_words(const std::vector<std::string>& w, std::size_t at) {
  auto ends_ampm = [](std::string_view s) {
    if (s.size() < 3 || !(s.ends_with("am") || s.ends_with("pm"))) return false;
    return all_digits(s.substr(0, s.size() - 2), 2);
  };
  if (ends_ampm(w[at])) return 1;
  if (at + 1 < w.size() && all_digits(w[at], 2)) {
    const std::string& next = w[at + 1];
    if (next == "am" || next == "pm") return 2;
    if (ends_ampm(next) && next.size() == 4) return 2;
    if (all_digits(next, 2) && next.size() == 2 && std::stoi(w[at]) < 24 && std::stoi(next) < 60)
      return 2;
  }
  return 0;
}

// How many words of `w` from `at` the phrase takes, or 0.
// How many words of `w` from `at` the phrase takes, or 0. The phrase is
// walked word by word as it stands in the table.
std::size_t match(std::string_view phrase, const std::vector<std::string>& w, std::size_t at) {
  std::size_t i = at;
  while (!phrase.empty()) {
    const std::size_t blank = phrase.find(' ');
    const std::string_view p = phrase.substr(0, blank);
    phrase = blank == std::string_view::npos ? std::string_view() : phrase.substr(blank + 1);
    if (p == "**") return i < w.size() ? w.size() - at : 0;
    if (i >= w.size()) return 0;
    if (p == "@") {
      const std::size_t n = time_words(w, i);
      if (n == 0) return 0;
      i += n;
      continue;
    }
    if (p == "#" ? !(w[i].size() == 1 && w[i][0] >= '1' && w[i][0] <= '6') : p != "*" && p != w[i])
      return 0;
    ++i;
  }
  return i - at;
}

// The phrases of the table by their first word, each list in table order;
// those that begin with a wildcard are tried at every word. Built once, read
// only: a page of thousands of rows asks for its words thousands of times.
struct FirstWords {
  std::unordered_map<std::string_view, std::vector<std::size_t>> by_word;
  std::vector<std::size_t> anywhere;
};

const FirstWords& first_words() {
  static const FirstWords index = [] {
    FirstWords f;
    for (std::size_t i = 0; i < kTermWords.size(); ++i) {
      const std::string_view phrase = kTermWords[i].phrase;
      const std::string_view first = phrase.substr(0, phrase.find(' '));
      if (first == "*" || first == "#" || first == "@" || first == "**")
        f.anywhere.push_back(i);
      else
        f.by_word[first].push_back(i);
    }
    return f;
  }();
  return index;
}

// "for the Christmas holidays", "for Easter", "for half term" from `at`: a
// holiday named after "for", a season only where nothing but a holiday's
// word follows it ("for the Christmas fair" is no holiday).
bool for_a_holiday(const std::vector<std::string>& w, std::size_t at) {
  if (w[at] != "for") return false;
  std::size_t i = at + 1;
  if (i < w.size() && w[i] == "the") ++i;
  if (i >= w.size()) return false;
  auto holiday_at = [&](std::size_t j) {
    for (const TermWord& tw : kTermWords)
      if (tw.kind == Kind::kHoliday && match(tw.phrase, w, j) > 0) return true;
    return false;
  };
  if (holiday_at(i)) return true;
  for (const TermWord& tw : kTermWords)
    if (tw.kind == Kind::kSeason)
      if (const std::size_t n = match(tw.phrase, w, i); n > 0)
        return i + n == w.size() || holiday_at(i + n);
  return false;
}

// A closure named as what went before the day ("reopen on Thursday 3
// September, after two training days"): "after" or "following", and at most
// two words of count or owner between.
bool named_as_before(const std::vector<std::string>& w, std::size_t at) {
  static constexpr std::array<std::string_view, 12> kBetween = {
      "the", "our", "its", "a", "an", "one", "two", "three", "four", "five", "staff", "their"};
  std::size_t i = at;
  for (int skipped = 0; i > 0 && skipped <= 2; ++skipped) {
    const std::string& before = w[i - 1];
    if (before == "after" || before == "following") return true;
    const bool count =
        !before.empty() && before.size() <= 2 &&
        std::all_of(before.begin(), before.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!count && std::find(kBetween.begin(), kBetween.end(), before) == kBetween.end())
      return false;
    --i;
  }
  return false;
}

// "close for the September weekend", "closes for an INSET day": the days
// closed for a closure of the day itself, named right after "for". Not a
// weekend that follows ("closes for the bank holiday weekend" on a Friday).
bool closes_for_a_closure(const std::vector<std::string>& w) {
  for (std::size_t at = 0; at + 2 < w.size(); ++at) {
    if ((w[at] != "close" && w[at] != "closes" && w[at] != "closing") || w[at + 1] != "for")
      continue;
    std::size_t i = at + 2;
    if (i < w.size() && (w[i] == "the" || w[i] == "a" || w[i] == "an")) ++i;
    for (const TermWord& tw : kTermWords) {
      if (tw.kind != Kind::kClosure) continue;
      const std::size_t n = i < w.size() ? match(tw.phrase, w, i) : 0;
      if (n > 0) return i + n >= w.size() || w[i + n] != "weekend";
    }
  }
  return false;
}

}  // namespace

std::string normalised_words(std::string_view text) {
  std::string out = " ";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const char l = lower(text[i]);
    char letter = 0;
    if ((l >= 'a' && l <= 'z') || (l >= '0' && l <= '9')) {
      letter = l;
    } else if (c >= 0xC0 && i + 1 < text.size()) {
      letter = folded(c, static_cast<unsigned char>(text[i + 1]));
      if (letter) ++i;
    }
    // Words run together part at a capital ("AutumnTerm", "2025First").
    const bool capital = text[i] >= 'A' && text[i] <= 'Z';
    const bool after_small = i > 0 && ((text[i - 1] >= 'a' && text[i - 1] <= 'z') ||
                                       (text[i - 1] >= '0' && text[i - 1] <= '9'));
    if (letter && capital && after_small && out.back() != ' ') out += ' ';
    if (letter) {
      out += letter;
    } else if (out.back() != ' ') {
      out += ' ';
    }
  }
  if (out.back() != ' ') out += ' ';
  return out;
}

bool says_closes(const TermWords& w) {
  return w.kind == TermClass::kUnknown &&
         (w.by == "close" || w.by == "closes" || w.by == "closing");
}

std::string_view term_class_name(TermClass c) {
  switch (c) {
    case TermClass::kOpen:
      return "open";
    case TermClass::kClosed:
      return "closed";
    case TermClass::kStart:
      return "start";
    case TermClass::kEnd:
      return "end";
    case TermClass::kNote:
      return "note";
    case TermClass::kUnknown:
      return "unknown";
  }
  return "unknown";
}

namespace {

bool names_terms_and_holidays(const std::string& normal) {
  for (std::string_view both : {" term and holiday", " terms and holiday", " term holiday dates",
                                " holiday and term", " holidays and term"})
    if (normal.find(both) != std::string::npos) return true;
  return false;
}

TermWords classified(const std::string& normal);

}  // namespace

TermWords classify_term_words(std::string_view text) {
  const std::string normal = normalised_words(text);
  TermWords w = classified(normal);
  w.both_named = names_terms_and_holidays(normal);
  return w;
}

namespace {

TermWords classified(const std::string& normal) {
  const std::vector<std::string> w = words_of(normal);
  if (w.empty()) return {TermClass::kUnknown, false, false, "no words"};
  std::vector<bool> taken(w.size(), false);
  constexpr std::size_t kKinds = static_cast<std::size_t>(Kind::kDocument) + 1;
  std::array<std::string_view, kKinds> found{};  // the first phrase of each kind
  std::string_view closure_before;               // "after two training days"
  // Each phrase in table order, each at every word where its first word
  // stands: the same as trying every phrase at every word.
  std::vector<std::pair<std::size_t, std::size_t>> tries;  // phrase, word
  const FirstWords& index = first_words();
  for (std::size_t at = 0; at < w.size(); ++at) {
    if (const auto it = index.by_word.find(w[at]); it != index.by_word.end())
      for (std::size_t p : it->second) tries.emplace_back(p, at);
    for (std::size_t p : index.anywhere) tries.emplace_back(p, at);
  }
  std::sort(tries.begin(), tries.end());
  for (const auto& [p, at] : tries) {
    const TermWord& tw = kTermWords[p];
    const std::size_t n = match(tw.phrase, w, at);
    if (n == 0) continue;
    bool free = true;
    for (std::size_t k = at; k < at + n; ++k) free = free && !taken[k];
    if (!free) continue;
    for (std::size_t k = at; k < at + n; ++k) taken[k] = true;
    if (tw.kind == Kind::kClosure && named_as_before(w, at)) {
      if (closure_before.empty()) closure_before = tw.phrase;
      continue;
    }
    auto& first = found[static_cast<std::size_t>(tw.kind)];
    if (first.empty()) first = tw.phrase;
  }
  auto has = [&](Kind k) { return !found[static_cast<std::size_t>(k)].empty(); };
  auto by = [&](Kind k) { return std::string(found[static_cast<std::size_t>(k)]); };

  std::vector<Kind> markers;
  for (Kind k : {Kind::kTermStart, Kind::kTermEnd, Kind::kClosureStart, Kind::kClosureEnd})
    if (has(k)) markers.push_back(k);
  // Beside a term's first or last day the closures before it are not the
  // day's; alone ("after the INSET day, Monday 4 January") they are.
  if (markers.empty() && !closure_before.empty() && !has(Kind::kClosure))
    found[static_cast<std::size_t>(Kind::kClosure)] = closure_before;
  if (markers.size() > 1)
    return {TermClass::kUnknown, false, false,
            "both \"" + by(markers[0]) + "\" and \"" + by(markers[1]) + "\""};
  if (markers.size() == 1) {
    const Kind m = markers.front();
    const bool closure = m == Kind::kClosureStart || m == Kind::kClosureEnd;
    // A term's first or last day is a school day: a closure of that very day
    // ("Term starts (INSET day)") pulls the other way, the holiday that
    // follows ("Last day - summer holiday") does not.
    if (!closure && has(Kind::kClosure))
      return {TermClass::kUnknown, false, false,
              "both \"" + by(m) + "\" and \"" + by(Kind::kClosure) + "\""};
    const bool start = m == Kind::kTermStart || m == Kind::kClosureStart;
    return {start ? TermClass::kStart : TermClass::kEnd, closure, false, by(m)};
  }
  if (has(Kind::kSaysOpen)) return {TermClass::kNote, false, false, by(Kind::kSaysOpen)};
  if (has(Kind::kPartOfDay)) {
    const std::string words = by(Kind::kPartOfDay);
    // An early finish for the holiday that follows is the term's last day
    // ("School closes at 2pm for the Christmas holidays").
    for (std::size_t at = 0; at < w.size(); ++at)
      if (for_a_holiday(w, at))
        return {TermClass::kEnd, false, false,
                (words == "@" ? "a time of day" : words) + " for the holiday"};
    return {TermClass::kNote, false, false, words == "@" ? "a time of day" : words};
  }
  if (has(Kind::kUnclear) && has(Kind::kClosure) && closes_for_a_closure(w))
    return {TermClass::kClosed, false, false, by(Kind::kClosure), true};
  if (has(Kind::kUnclear)) return {TermClass::kUnknown, false, false, by(Kind::kUnclear)};
  if (has(Kind::kClosure)) return {TermClass::kClosed, false, false, by(Kind::kClosure), true};
  if (has(Kind::kHoliday)) return {TermClass::kClosed, false, false, by(Kind::kHoliday)};
  if (has(Kind::kTerm)) return {TermClass::kOpen, false, false, by(Kind::kTerm)};
  // Only where nothing else is named: "INSET days (updated)" still closes.
  if (has(Kind::kDocument)) return {TermClass::kNote, false, false, by(Kind::kDocument)};
  if (has(Kind::kSeason)) return {TermClass::kNote, false, true, by(Kind::kSeason)};
  return {TermClass::kNote, false, false, "no term or closure named"};
}

}  // namespace
}  // namespace lampcom
