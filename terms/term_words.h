#pragma once
// What a term-dates event or table row says, from its words: a term (open),
// a closure, the start or end of one, a note that leaves the day as it is,
// or something that cannot be told. The words are those schools, councils
// and school information systems write, English and Welsh; they are in one
// table, kTermWords in the source.

#include <string>
#include <string_view>

namespace lampcom {

enum class TermClass {
  kOpen,     // a term: the days are school days
  kClosed,   // a holiday, half term, INSET day, bank holiday ...
  kStart,    // the first day of a term (or, with `closure`, of a holiday)
  kEnd,      // the last day of one
  kNote,     // the school keeps its day: open as normal, an early finish, a sports day
  kUnknown,  // cannot be told: a finding, never a default
};

struct TermWords {
  TermClass kind = TermClass::kNote;
  bool closure = false;  // a start or end marker of a closure ("Half term starts")
  bool season = false;   // only a season is named ("Christmas"): unknown over school days
  std::string by;        // the words that decided it, as the table has them, or why not
  // A closed day of its own ("INSET", "Bank holiday"), not a holiday of
  // weeks ("Half term"): every date it is given is a day closed.
  bool day = false;
  // Terms and holidays named together ("Term and holiday dates"): a title
  // of both, which says nothing of a date with a label of its own.
  bool both_named = false;
};

TermWords classify_term_words(std::string_view text);

// Only "closes" (or "close", "closing") decided it: shut that day, or the
// last day open?
bool says_closes(const TermWords& w);

// "open", "closed", "start", "end", "note", "unknown".
std::string_view term_class_name(TermClass c);

// " half term autumn " from "Half-Term (Autumn)": lower case, accents and
// the Welsh circumflex folded ("Gŵyl" is "gwyl"), every run of other
// characters one blank, a blank at either end.
std::string normalised_words(std::string_view text);

}  // namespace lampcom
