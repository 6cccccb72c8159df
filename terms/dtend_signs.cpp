/*
 * Looks for signs that a calendar's DTEND values name the last day itself, so that spans have been
 * read a day short. Entries whose DTEND equals DTSTART share one doubt; then the ends of the
 * longer open and closed spans are judged, together if they all fit the pattern, else one by one.
 * Nothing is corrected: the findings go into y.doubts, each with the same advice.
 */
#include "terms/dtend_signs.h"

#include <algorithm>
#include <string>

#include "plan/bank_holidays.h"
#include "terms/year_text.h"

namespace lampcom {

using namespace std::chrono;
using namespace year_text;

// `first` is the day that index 0 of the open days stands for; `end` is itself outside the year.
void doubt_dtend(const TermDates& dates, const std::vector<const TermEntry*>& inside, Nation nation,
                 sys_days first, sys_days end, TermYear& y) {
  if (!dates.calendar || dates.dtend_inclusive) return;
  const std::string advice = "if DTEND is the last day (not the day after), give --dtend-inclusive";
  int same = 0;
  const TermEntry* first_same = nullptr;
  for (const TermEntry* e : inside)
    if (e->dtend_same && e->kind != TermClass::kNote) {
      if (!first_same) first_same = e;
      ++same;
    }
  if (first_same)
    y.doubts.push_back(at(first_same->line) + quoted_text(first_same->text) +
                       " has DTEND the same as DTSTART (read as one day" +
                       (same > 1 ? "; " + std::to_string(same - 1) + " more like it" : "") +
                       "): " + advice);
  std::vector<const TermEntry*> spans;
  for (const TermEntry* e : inside)
    if (e->from_dtend && sys_days{e->to} > sys_days{e->from} &&
        (e->kind == TermClass::kOpen || e->kind == TermClass::kClosed))
      spans.push_back(e);
  // A last day of Friday or Sunday, read as the day after, leaves Thursday (4) or Saturday (6).
  // One span alone is no pattern and gets the closer look below.
  const bool all_short =
      spans.size() > 1 && std::all_of(spans.begin(), spans.end(), [](const TermEntry* e) {
        const unsigned w = weekday{sys_days{e->to}}.iso_encoding();
        return w == 4 || w == 6;
      });
  if (all_short) {
    y.doubts.push_back(
        "every span ends on a Thursday or a Saturday, a day short of the end of "
        "the school week or of the week: " +
        advice);
  } else {
    const std::vector<bool> open = open_days(y);
    auto bank_holiday = [&](sys_days d) {
      for (const Holiday& h : bank_holidays(static_cast<int>(CivilDate{d}.year()), nation))
        if (sys_days{h.date} == d) return true;
      return false;
    };
    for (const TermEntry* e : spans) {
      const sys_days friday = sys_days{e->to} + days{1};
      // The `end` test also keeps the index below from running past the year.
      if (weekday{sys_days{e->to}} != Thursday || friday >= end) continue;
      const bool friday_open = open[static_cast<std::size_t>((friday - first).count())];
      // A closure is doubtful if school is open that Friday; an open span, if the Friday is shut
      // with no span or bank holiday to account for it.
      const bool doubtful = e->kind == TermClass::kClosed
                                ? friday_open
                                : !friday_open && !span_holds(y, friday) && !bank_holiday(friday);
      if (doubtful)
        y.doubts.push_back(at(e->line) + quoted_text(e->text) + " ends on " + day_text(e->to) +
                           " and " + day_text(CivilDate{friday}) + " is " +
                           (e->kind == TermClass::kClosed ? "a school day" : "closed by nothing") +
                           ": " + advice);
    }
  }
}

}  // namespace lampcom
