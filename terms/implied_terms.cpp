#include "terms/implied_terms.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "terms/term_words.h"
#include "terms/year_text.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using namespace year_text;

// Ends (or starts) of one line this close together are one term's, for
// different year groups ("Y1-Y6 Tuesday 30th June, Y7 Friday 26th June").
constexpr int kStaggeredDays = 7;
// Weekdays a calendar may leave unmarked inside a holiday it marks day by
// day (Christmas Day, New Year's Day) before it is read as the return.
constexpr int kUnmarkedInHoliday = 2;

// The name, in lower case, of the closure a file gives over a day, passing
// back over a weekend; empty where none does.
std::string holiday_name_at(const std::vector<const TermEntry*>& entries, sys_days d) {
  while (!is_weekday(d)) d -= days{1};
  for (const TermEntry* e : entries)
    if (e->kind == TermClass::kClosed && sys_days{e->from} <= d && d <= sys_days{e->to})
      return normalised_words(e->text);
  return {};
}

}  // namespace

// A season a term is named by ("Autumn", "Summer"): never read as a holiday.
bool term_season_word(std::string_view by) {
  for (std::string_view w : {"autumn", "spring", "summer", "winter"})
    if (by.find(w) != std::string_view::npos) return true;
  return false;
}

// A file of closures alone, or one whose first term marker of the year is
// an end: the year opens the day after a summer holiday the file gives
// (past any closure on that day), else on the schedule's first weekday.
// Scotland's year opens in August on a day each council sets: with nothing
// to bound it there is no safe first day.
std::optional<Opening> implied_opening(const TermDates& dates, const CivilDate& start,
                                       Nation nation) {
  const year y = start.year();
  const sys_days window_first{y / August / 1};
  const sys_days window_end{(y + years{1}) / August / 1};
  const TermEntry* earliest = nullptr;
  bool closures = false;
  for (const TermEntry& e : dates.entries) {
    if (sys_days{e.to} < window_first || sys_days{e.from} >= window_end) continue;
    closures = closures || e.kind == TermClass::kClosed;
    if ((e.kind == TermClass::kOpen || term_marker(e)) &&
        (!earliest || sys_days{e.from} < sys_days{earliest->from}))
      earliest = &e;
  }
  if (earliest ? earliest->kind != TermClass::kEnd : !closures) return std::nullopt;
  const TermEntry* summer = nullptr;
  for (const TermEntry& e : dates.entries) {
    const sys_days from{e.from}, to{e.to};
    if (e.kind != TermClass::kClosed || to < window_first || to >= sys_days{y / October / 1} ||
        from < sys_days{y / June / 1} || weekdays_of(from, to) < kShortestHoliday)
      continue;
    if (summer && summer->to != e.to)
      throw TermDatesError(
          "no term start is given, and two summer holidays could open the year (line " +
          std::to_string(summer->line) + ", to " + term_date_text(summer->to) + "; line " +
          std::to_string(e.line) + ", to " + term_date_text(e.to) +
          "): give the year's first and last school days with --from-date dd/mm/yyyy --to-date "
          "dd/mm/yyyy");
    if (!summer) summer = &e;
  }
  Opening o;
  sys_days d;
  if (summer) {
    d = sys_days{summer->to} + days{1};
    o.why = "the day after the summer holiday of line " + std::to_string(summer->line) + " (" +
            span_text(summer->from, summer->to) + ")";
    std::string skipped;
    while (!is_weekday(d) || closed_by_file(dates, d)) {
      if (is_weekday(d)) skipped += (skipped.empty() ? "" : ", ") + term_date_text(CivilDate{d});
      d += days{1};
    }
    if (!skipped.empty()) o.why += ", past the closure of " + skipped;
  } else if (nation == Nation::kScotland) {
    throw TermDatesError(
        "no term start is given and nothing bounds the year's first day: a Scottish school year "
        "starts in August on a day each council sets; give the year's first and last school "
        "days with --from-date dd/mm/yyyy --to-date dd/mm/yyyy");
  } else {
    d = sys_days{y / September / 1};
    while (!is_weekday(d)) d += days{1};
    o.why = "the schedule's first weekday";
  }
  o.day = CivilDate{d};
  if (earliest && sys_days{earliest->from} < d)
    throw TermDatesError("line " + std::to_string(earliest->line) + ": " +
                         quoted_text(earliest->text) + " ends a term on " +
                         term_date_text(earliest->from) + ", before " + term_date_text(o.day) +
                         ", " + o.why + ", and no start is given: give the term's start");
  return o;
}

// A holiday the file's last line gives, running past anything else it
// dates ("Christmas holiday 24 December to 6 January" with nothing after):
// the known days stop the day before it.
const TermEntry* trailing_holiday(const std::vector<const TermEntry*>& entries) {
  const TermEntry* last = nullptr;
  for (const TermEntry* e : entries)
    if (!last || sys_days{e->to} > sys_days{last->to}) last = e;
  if (!last || last->kind != TermClass::kClosed ||
      weekdays_of(sys_days{last->from}, sys_days{last->to}) < kShortestHoliday)
    return nullptr;
  const bool alone = std::none_of(entries.begin(), entries.end(), [&](const TermEntry* e) {
    return e != last && sys_days{e->to} >= sys_days{last->from};
  });
  return alone ? last : nullptr;
}

// One line's several ends of a term (or starts) for different year groups:
// the term ends on the latest (the earlier are still pupil days for some
// pupils) and starts on the earliest. The others leave the pairing.
void take_staggered(std::vector<const TermEntry*>& markers,
                    std::vector<std::pair<const TermEntry*, std::string>>& notes,
                    std::vector<std::string>& doubts) {
  std::vector<const TermEntry*> dropped;
  std::set<std::pair<int, std::string>> told;
  for (const TermEntry* m : markers) {
    const bool end = m->kind == TermClass::kEnd;
    const TermEntry* best = m;
    std::string all;
    for (const TermEntry* o : markers) {
      const auto apart = (sys_days{o->from} - sys_days{m->from}).count();
      if (o->kind != m->kind || o->line != m->line || o->where != m->where ||
          std::abs(apart) > kStaggeredDays)
        continue;
      all += (all.empty() ? "" : ", ") + term_date_text(o->from);
      if (end ? sys_days{o->from} > sys_days{best->from} : sys_days{o->from} < sys_days{best->from})
        best = o;
    }
    if (best == m) continue;
    dropped.push_back(m);
    notes.emplace_back(m, std::string("for some pupils: the term ") + (end ? "ends " : "starts ") +
                              term_date_text(best->from));
    if (told.emplace(m->line, m->where).second)
      doubts.push_back(at(m->line) + quoted_text(m->text) + " gives several " +
                       (end ? "ends" : "starts") + " (" + all + "): the term is read to " +
                       (end ? "end on the latest, " : "start on the earliest, ") +
                       day_text(best->from) + "; the " + (end ? "earlier" : "later") +
                       " are pupil days for some pupils");
  }
  std::erase_if(markers, [&](const TermEntry* m) {
    return std::find(dropped.begin(), dropped.end(), m) != dropped.end();
  });
}

// After the year's last term end, closures with no start between them (a
// calendar that marks each holiday day, then a half term weeks later, and
// never says when pupils return): they return on the first weekday after
// the holiday that is not marked, and the days run to the end of what the
// file covers. A calendar program exports whole months: to the last day of
// the month of its last event. Another file: to the day before a last
// holiday with nothing after it; with neither, nothing is lit.
void holiday_with_no_return(const TermDates& dates, const std::vector<const TermEntry*>& inside,
                            const std::vector<const TermEntry*>& term_markers, sys_days end,
                            TermYear& y, std::vector<TermRow>& rows) {
  // The year's last term end: an end marker's day, or a term's last day.
  const TermEntry* last_end = nullptr;
  auto last_day = [](const TermEntry* e) {
    return sys_days{e->kind == TermClass::kOpen ? e->to : e->from};
  };
  for (const TermEntry* m : term_markers)
    if (m->kind == TermClass::kEnd && (!last_end || last_day(m) > last_day(last_end))) last_end = m;
  for (const TermEntry* e : inside)
    if (e->kind == TermClass::kOpen && (!last_end || last_day(e) > last_day(last_end)))
      last_end = e;
  if (!last_end) return;
  const sys_days after = last_day(last_end);
  const bool later_term = std::any_of(term_markers.begin(), term_markers.end(),
                                      [&](auto* m) { return sys_days{m->from} > after; }) ||
                          std::any_of(y.spans.begin(), y.spans.end(), [&](const TermSpan& s) {
                            return !s.closed && sys_days{s.to} > after;
                          });
  if (later_term) return;
  auto closed_at = [&](sys_days d) {
    return std::any_of(y.spans.begin(), y.spans.end(), [&](const TermSpan& s) {
      return s.closed && !s.forced && sys_days{s.from} <= d && d <= sys_days{s.to};
    });
  };
  sys_days d = after + days{1};
  while (!is_weekday(d)) d += days{1};
  if (!closed_at(d)) return;
  int shut = 0;
  std::string bridged;
  for (;;) {
    for (; d < end && (!is_weekday(d) || closed_at(d)); d += days{1}) shut += is_weekday(d);
    // A day or two left unmarked inside the holiday (Christmas Day not
    // exported) and the holiday going on after them: not the return.
    sys_days resumes = d;
    int unmarked = 0;
    while (resumes < end && unmarked <= kUnmarkedInHoliday && !closed_at(resumes)) {
      unmarked += is_weekday(resumes);
      resumes += days{1};
    }
    if (resumes >= end || unmarked > kUnmarkedInHoliday) break;
    // ... the same holiday: its days go on under the same name.
    const std::string before_gap = holiday_name_at(inside, d - days{1});
    if (before_gap.empty() || before_gap != holiday_name_at(inside, resumes)) break;
    for (; d < resumes; d += days{1})
      if (is_weekday(d)) bridged += (bridged.empty() ? "" : ", ") + term_date_text(CivilDate{d});
  }
  if (shut < kShortestHoliday || d >= end) return;
  const CivilDate back{d};
  // Anything dated after the holiday: else the file simply stops there.
  const bool more = std::any_of(inside.begin(), inside.end(),
                                [&](const TermEntry* e) { return sys_days{e->to} >= d; });
  if (!more) return;
  sys_days cover;
  std::string why;
  if (dates.calendar) {
    CivilDate latest = inside.front()->to;
    for (const TermEntry* e : inside)
      if (sys_days{e->to} > sys_days{latest}) latest = e->to;
    cover = sys_days{latest.year() / latest.month() / std::chrono::last};
    why =
        "the last day of the month of the calendar's last event (an export of whole months covers "
        "no more)";
  } else if (const TermEntry* holiday = trailing_holiday(inside);
             holiday && sys_days{holiday->from} > d) {
    cover = sys_days{holiday->from} - days{1};
    why = "the day before line " + std::to_string(holiday->line) +
          "'s holiday, past which the file gives nothing";
  } else {
    y.doubts.push_back(at(last_end->line) + quoted_text(last_end->text) + " (" +
                       term_date_text(CivilDate{after}) +
                       ") is followed by closures and no return: no day from " +
                       term_date_text(back) + " is lit; give the term's start and end");
    return;
  }
  cover = std::min(cover, end - days{1});
  if (cover < d) return;
  const CivilDate to{cover};
  y.spans.push_back({back, to, false, last_end->line});
  rows.push_back({0,
                  back,
                  to,
                  "open",
                  "no return given after line " + std::to_string(last_end->line),
                  {},
                  {}});
  y.doubts.push_back(at(last_end->line) + quoted_text(last_end->text) + " (" +
                     term_date_text(CivilDate{after}) +
                     ") is followed by a holiday and no return: pupils are read to return on " +
                     day_text(back) + ", the first weekday after it that is not marked" +
                     (bridged.empty() ? std::string()
                                      : " (the unmarked " + bridged +
                                            " inside it, with the holiday going on after, read "
                                            "as part of it)") +
                     ", and the days to run to " + day_text(to) + ", " + why);
}

}  // namespace lampcom
