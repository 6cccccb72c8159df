#include "terms/term_year.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

#include "plan/bank_holidays.h"
#include "terms/dtend_signs.h"
#include "terms/implied_terms.h"
#include "terms/year_text.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using namespace year_text;

// The start date is held with a two-digit year, and the schedule's last day
// must still sort after it: 2049 is the last year whose key does.
constexpr int kLastStartYear = 2048;

// A day the file says the school "closes" on, no more: shut that day, or its
// last day open? After a term's start with no end, as its last word, it is
// read as the last day open: the lamps flash on it either way.
bool closes_day(const TermEntry& e) {
  return e.from == e.to && says_closes({e.kind, false, false, e.by});
}

// Starts and ends paired in date order: a start with the next end after it.
struct Pairing {
  std::vector<std::pair<const TermEntry*, const TermEntry*>> pairs;
  std::vector<const TermEntry*> unpaired;
};

// Whether nothing of the file but m itself is dated on or after m's day.
bool last_dated(const std::vector<const TermEntry*>& entries, const TermEntry& m) {
  return std::none_of(entries.begin(), entries.end(), [&](const TermEntry* e) {
    return e != &m && sys_days{e->to} >= sys_days{m.from};
  });
}

Pairing pair_markers(std::vector<const TermEntry*> markers) {
  std::stable_sort(markers.begin(), markers.end(),
                   [](auto* a, auto* b) { return sys_days{a->from} < sys_days{b->from}; });
  Pairing p;
  const TermEntry* pending = nullptr;
  for (const TermEntry* m : markers) {
    if (m->kind == TermClass::kStart) {
      if (pending) p.unpaired.push_back(pending);
      pending = m;
    } else if (pending) {
      p.pairs.emplace_back(pending, m);
      pending = nullptr;
    } else {
      p.unpaired.push_back(m);
    }
  }
  if (pending) p.unpaired.push_back(pending);
  return p;
}

}  // namespace

CivilDate school_year_start(const CivilDate& day) {
  // A Scottish year, and some English ones, begin in mid-August.
  const year y = day.month() >= August ? day.year() : day.year() - years{1};
  return y / September / 1;
}

std::vector<CivilDate> lone_school_days(const CivilDate& start, const std::vector<bool>& open) {
  const sys_days first{start};
  const auto weekday_at = [&](std::size_t i) { return is_weekday(first + days{i}); };
  std::vector<CivilDate> out;
  const auto first_open = std::find(open.begin(), open.end(), true);
  if (first_open == open.end()) return out;
  const auto begin = static_cast<std::size_t>(first_open - open.begin());
  const auto end =
      static_cast<std::size_t>(open.rend() - std::find(open.rbegin(), open.rend(), true));
  for (std::size_t i = begin + 1; i + 1 < end; ++i) {
    if (!open[i] || !weekday_at(i)) continue;
    std::size_t before = i - 1, after = i + 1;
    while (before > begin && !weekday_at(before)) --before;
    while (after + 1 < end && !weekday_at(after)) ++after;
    if (weekday_at(before) && weekday_at(after) && !open[before] && !open[after])
      out.push_back(CivilDate{first + days{i}});
  }
  return out;
}

std::vector<bool> open_days(const TermYear& y) {
  const sys_days first{y.start};
  const sys_days end{(y.start.year() + years{1}) / y.start.month() / y.start.day()};
  std::vector<bool> open(static_cast<std::size_t>((end - first).count()), false);
  // The file's terms, its closures over them, then the operator's own.
  for (int pass = 0; pass < 3; ++pass)
    for (const TermSpan& s : y.spans) {
      const bool closed = s.closed;
      if ((pass == 2) != s.forced || (pass < 2 && closed != (pass == 1))) continue;
      const sys_days from = std::max(sys_days{s.from}, first);
      const sys_days to = std::min(sys_days{s.to}, end - days{1});
      for (sys_days d = from; d <= to; d += days{1})
        open[static_cast<std::size_t>((d - first).count())] = !closed;
    }
  return open;
}

TermYear resolve_term_year(const TermDates& dates, const TermYearOptions& options) {
  // The school years the terms belong to.
  std::set<int> years_found;
  for (const TermEntry& e : dates.entries)
    if (e.kind == TermClass::kOpen || term_marker(e))
      years_found.insert(static_cast<int>(school_year_start(e.from).year()));
  if (options.from_date)
    years_found.insert(static_cast<int>(school_year_start(*options.from_date).year()));
  TermYear y;
  if (options.school_year) years_found = {*options.school_year};
  // A file of closures alone belongs to the school years of its closures.
  if (years_found.empty() && !options.start)
    for (const TermEntry& e : dates.entries)
      if (e.kind == TermClass::kClosed)
        years_found.insert(static_cast<int>(school_year_start(e.from).year()));
  // Dates of two school years under a page that names one ("Session
  // 2026-27", and the summer's re-opening in August 2027): the one it names,
  // the other's days left out, each a finding.
  if (!options.start && years_found.size() > 1 && dates.named_years.size() == 1 &&
      years_found.contains(dates.named_years.front())) {
    std::string list;
    for (int year_start : years_found)
      list += (list.empty() ? "" : ", ") + school_year_name(year_start);
    const int named = dates.named_years.front();
    const std::string named_pick = "the file holds the school years " + list + ": read as " +
                                   school_year_name(named) +
                                   ", the one its headings name (give --year for another)";
    years_found = {named};
    y.doubts.push_back(named_pick);
  }
  if (options.start) {
    y.start = *options.start;
  } else if (years_found.size() > 1) {
    std::string list;
    for (int year_start : years_found)
      list += (list.empty() ? "" : ", ") + school_year_name(year_start);
    const int last = *years_found.rbegin();
    char start_text[16];
    std::snprintf(start_text, sizeof start_text, "01:09:%02d", last % 100);
    throw TermDatesError("the file holds the school years " + list + ": pick one with --year " +
                         std::to_string(last) + " (or --start " + start_text + ")");
  } else if (!years_found.empty()) {
    // The schedule starts on 1 September, or on 1 August when the year's
    // first term day is in August.
    const int first_year = *years_found.begin();
    y.start = year{first_year} / September / 1;
    for (const TermEntry& e : dates.entries)
      if ((e.kind == TermClass::kOpen || term_marker(e)) && e.from.year() == year{first_year} &&
          e.from.month() == August)
        y.start = year{first_year} / August / 1;
  } else {
    const bool closures = std::any_of(dates.entries.begin(), dates.entries.end(), [](auto& e) {
      return e.kind == TermClass::kClosed || e.closure;
    });
    if (closures)
      throw TermDatesError(
          "it gives closures alone (holidays, INSET days), no term: give the year's first and "
          "last school days with --from-date dd/mm/yyyy --to-date dd/mm/yyyy");
    throw TermDatesError(
        "no event or row names a term (\"Autumn term\", \"Autumn 1\", \"Tymor yr Hydref\"), a "
        "start and end of term, or a holiday: see lampcom terms --help for the words");
  }
  // A file that starts the year with no term start: where the year opens.
  const std::optional<Opening> opening =
      options.from_date ? std::nullopt : implied_opening(dates, y.start, options.nation);
  if (opening && !options.start && y.start.day() == day{1} && y.start.month() == September &&
      opening->day.month() == August && opening->day.year() == y.start.year())
    y.start = y.start.year() / August / 1;
  if (static_cast<int>(y.start.year()) > kLastStartYear)
    throw TermDatesError("a schedule starting " + term_date_text(y.start) +
                         " would end beyond 2049, the last year the program holds");
  const sys_days first{y.start};
  const sys_days end{(y.start.year() + years{1}) / y.start.month() / y.start.day()};

  std::vector<const TermEntry*> inside;
  for (const TermEntry& e : dates.entries) {
    if (sys_days{e.to} < first || sys_days{e.from} >= end) {
      ++y.left_out;
      continue;
    }
    inside.push_back(&e);
  }

  auto weekdays_in = [&](const TermEntry& e) {
    int n = 0;
    for (sys_days d = std::max(sys_days{e.from}, first);
         d <= std::min(sys_days{e.to}, end - days{1}); d += days{1})
      n += is_weekday(d);
    return n;
  };

  // The table, and the spans of the entries that are terms or closures.
  std::vector<TermRow> rows;
  for (const TermEntry* e : inside) {
    if (e->kind == TermClass::kOpen || e->kind == TermClass::kClosed)
      y.spans.push_back({e->from, e->to, e->kind == TermClass::kClosed, e->line});
  }
  std::vector<const TermEntry*> term_markers, closure_markers;
  for (const TermEntry* e : inside) {
    if (term_marker(*e)) term_markers.push_back(e);
    if ((e->kind == TermClass::kStart || e->kind == TermClass::kEnd) && e->closure)
      closure_markers.push_back(e);
  }
  std::vector<std::pair<const TermEntry*, std::string>> marker_notes;
  take_staggered(term_markers, marker_notes, y.doubts);
  std::vector<TermRow> reading_rows;
  // The year's opening and its last known day, where the file gives neither.
  TermEntry opening_start, closing_end;
  // A season's name alone ("Christmas", "Easter") in a file that gives no
  // term before its first end: it lists closures, and the season is one.
  std::vector<const TermEntry*> read_as_holiday;
  if (opening)
    for (const TermEntry* e : inside)
      if (e->season && e->kind == TermClass::kNote && weekdays_in(*e) > 1 &&
          !term_season_word(e->by)) {
        read_as_holiday.push_back(e);
        y.spans.push_back({e->from, e->to, true, e->line});
        y.doubts.push_back(at(e->line) + quoted_text(e->text) + " (" + span_text(e->from, e->to) +
                           ") names only a season, in a file that gives its closures: read as a "
                           "holiday");
      }
  if (opening) {
    opening_start.kind = TermClass::kStart;
    opening_start.from = opening_start.to = opening->day;
    opening_start.text = "no term start given";
    term_markers.push_back(&opening_start);
    reading_rows.push_back(
        {0, opening->day, opening->day, "start", "no start given: " + opening->why, {}, {}});
    y.doubts.push_back(
        "no term start is given for the first part of the year: it is read to open on " +
        day_text(opening->day) + ", " + opening->why +
        "; every weekday from then is a school day unless a line closes it");
    const bool ended = std::any_of(term_markers.begin(), term_markers.end(),
                                   [](auto* m) { return m->kind == TermClass::kEnd; }) ||
                       std::any_of(inside.begin(), inside.end(),
                                   [](auto* e) { return e->kind == TermClass::kOpen; });
    if (!ended) {
      const TermEntry* holiday = trailing_holiday(inside);
      // Only a file that closes something within the days it would light
      // gives them: one holiday alone is no list of a year's closures.
      const bool closes_within = holiday && std::any_of(inside.begin(), inside.end(), [&](auto* e) {
                                   return e != holiday && e->kind == TermClass::kClosed &&
                                          sys_days{e->from} >= sys_days{opening->day} &&
                                          sys_days{e->from} < sys_days{holiday->from};
                                 });
      if (!closes_within)
        throw TermDatesError(
            "it gives closures alone (holidays, INSET days), no term: give the year's first and "
            "last school days with --from-date dd/mm/yyyy --to-date dd/mm/yyyy");
      const CivilDate last{sys_days{holiday->from} - days{1}};
      closing_end.kind = TermClass::kEnd;
      closing_end.from = closing_end.to = last;
      closing_end.text = "no term end given";
      term_markers.push_back(&closing_end);
      reading_rows.push_back(
          {0,
           last,
           last,
           "end",
           "no end given: the day before line " + std::to_string(holiday->line) + "'s holiday",
           {},
           {}});
      y.doubts.push_back(at(holiday->line) + quoted_text(holiday->text) + " (" +
                         span_text(holiday->from, holiday->to) +
                         ") runs past everything else the file gives: the known days stop on " +
                         day_text(last) + ", the day before it; the rest of the year is not given");
    }
  }
  std::vector<const TermEntry*> read_as_end;  // a "closes" day taken as a term's last
  for (bool closure : {false, true}) {
    const Pairing p = pair_markers(closure ? closure_markers : term_markers);
    for (const auto& [s, e] : p.pairs) {
      CivilDate from = s->from, to = e->to;
      if (closure && sys_days{to} - sys_days{from} >= days{3}) {
        // A holiday that "begins" on a Friday and runs past the weekend may
        // begin after school that day; one that "ends" on a Monday after a
        // weekend may end as school starts. Read as school days: the lamps
        // flash on them either way.
        auto doubt = [&](const TermEntry* m, const char* what) {
          y.doubts.push_back(at(m->line) + quoted_text(m->text) + " (" + day_text(m->from) +
                             "): read as " + what +
                             ", not a day of the holiday (the lamps flash on it either way)");
        };
        if (weekday{sys_days{from}} == Friday) {
          doubt(s, "the last day of term before it");
          from = CivilDate{sys_days{from} + days{1}};
        }
        if (weekday{sys_days{to}} == Monday) {
          doubt(e, "the first day back after it");
          to = CivilDate{sys_days{to} - days{1}};
        }
      }
      y.spans.push_back({from, to, closure, s->line});
      marker_notes.emplace_back(
          s, e->line > 0 ? "with line " + std::to_string(e->line) : "with the known days' end");
      marker_notes.emplace_back(
          e, s->line > 0 ? "with line " + std::to_string(s->line) : "with the year's opening");
    }
    for (const TermEntry* m : p.unpaired) {
      // A start on a term's first day or an end on its last only confirms it.
      const bool start = m->kind == TermClass::kStart;
      const auto confirmed = std::find_if(inside.begin(), inside.end(), [&](const TermEntry* t) {
        const bool same_kind =
            closure ? t->kind == TermClass::kClosed : t->kind == TermClass::kOpen;
        return same_kind && (start ? t->from == m->from : t->to == m->from);
      });
      if (confirmed != inside.end()) {
        marker_notes.emplace_back(m, "confirms line " + std::to_string((*confirmed)->line));
        if (!closure) y.spans.push_back({m->from, m->from, false, m->line});
        continue;
      }
      // ... or the start or end of a term the pairing made: a page that
      // gives the same end twice.
      const auto made = std::find_if(p.pairs.begin(), p.pairs.end(), [&](const auto& pair) {
        return start ? pair.first->from == m->from : pair.second->from == m->from;
      });
      if (made != p.pairs.end()) {
        const TermEntry* same = start ? made->first : made->second;
        marker_notes.emplace_back(
            m, same->line > 0 ? "confirms line " + std::to_string(same->line)
                              : "confirms the term's " + std::string(start ? "start" : "end"));
        continue;
      }
      // A term's start with no end, where the next start comes straight
      // after a holiday the file closes ("return to school" 13 April, a half
      // term 31 May to 4 June, "return" 8 June): the term runs to the
      // holiday, a finding.
      if (!closure && start) {
        const TermEntry* next = nullptr;
        for (const TermEntry* o : term_markers)
          if (o->kind == TermClass::kStart && sys_days{o->from} > sys_days{m->from} &&
              (!next || sys_days{o->from} < sys_days{next->from}))
            next = o;
        if (next || start) {
          // The last term of the year: bounded by the year's end.
          const sys_days bound = next ? sys_days{next->from} : end;
          sys_days d = bound - days{1};
          int weekdays_closed = 0;
          while (d > sys_days{m->from} && (!is_weekday(d) || span_holds(y, d))) {
            weekdays_closed += is_weekday(d);
            d -= days{1};
          }
          // Or an early finish before it ("School closes at 12 noon" on the
          // last day before an unnamed Christmas holiday).
          const TermEntry* early = nullptr;
          for (const TermEntry* e : inside) {
            const bool part_day =
                e->kind == TermClass::kNote &&
                (e->by.find("close") != std::string::npos ||
                 e->by.find("finish") != std::string::npos || e->by == "half day" ||
                 e->by == "noon" || e->by == "midday" || e->by == "lunchtime");
            if ((part_day || closes_day(*e)) && sys_days{e->from} > sys_days{m->from} &&
                sys_days{e->from} < bound && (!early || sys_days{e->from} > sys_days{early->from}))
              early = e;
          }
          if (weekdays_closed < kShortestHoliday && early) {
            const bool later_open = std::any_of(inside.begin(), inside.end(), [&](auto* e) {
              return e != early && sys_days{e->from} > sys_days{early->from} &&
                     sys_days{e->from} < bound && e->kind != TermClass::kClosed &&
                     e->kind != TermClass::kNote && !e->closure;  // "Summer holiday from"
            });
            if (!later_open) {
              y.spans.push_back({m->from, early->from, false, m->line});
              const bool closes = closes_day(*early);
              const std::string line = "line " + std::to_string(early->line);
              marker_notes.emplace_back(
                  m, "to the " +
                         std::string(closes ? "\"" + early->by + "\" of " : "early finish of ") +
                         line);
              if (closes) read_as_end.push_back(early);
              const std::string after =
                  next ? " before the next start (line " + std::to_string(next->line) + ")"
                       : ", the year's last";
              // "Schools close Friday 23 October" with the holiday after it
              // and the return (or the year's end) beyond: the close is the
              // term's last day as pages mean it, no finding.
              int dark_after = 0;
              for (sys_days d = sys_days{early->from} + days{1};
                   d < bound && dark_after < kShortestHoliday; d += days{1}) {
                if (span_holds(y, d, false)) break;
                dark_after += is_weekday(d);
              }
              if (closes && dark_after >= kShortestHoliday) continue;
              y.doubts.push_back(
                  at(m->line) + quoted_text(m->text) + " (" + day_text(m->from) +
                  ") has no end: read to " + day_text(early->from) +
                  (closes ? ", the \"" + early->by + "\" day of " + line +
                                ", read as the last day open, not the first day shut (the "
                                "lamps flash on it either way)"
                          : ", the early finish of " + line + after));
              continue;
            }
          }
          // With no start after it, the holiday the file closes up to the
          // year's end (a page of the opening day and its closures alone,
          // "Summer: 1 July - 31 August") ends the term the same way.
          if (weekdays_closed >= kShortestHoliday && d > sys_days{m->from}) {
            y.spans.push_back({m->from, CivilDate{d}, false, m->line});
            int holiday_line = 0;
            for (const TermSpan& c : y.spans)
              if (c.closed && sys_days{c.from} <= d + days{1} && d + days{1} <= sys_days{c.to})
                holiday_line = c.line;
            const std::string holiday = "line " + std::to_string(holiday_line);
            marker_notes.emplace_back(
                m, next ? "to the holiday before line " + std::to_string(next->line)
                        : "to the holiday of " + holiday + ", the year's last");
            y.doubts.push_back(at(m->line) + quoted_text(m->text) + " (" + day_text(m->from) +
                               ") has no end: read to " + day_text(CivilDate{d}) +
                               (next ? ", the day before the holiday the next start (line " +
                                           std::to_string(next->line) + ") comes back from"
                                     : ", the day before the holiday of " + holiday +
                                           ", which the year ends in, and no start after it"));
            continue;
          }
        }
      }
      // A term's start with nothing dated after it (a copy of the page cut
      // off at "Summer Term starts Tuesday 21 April"): how long the term
      // runs the page never says, so no day of it is lit; the operator gives
      // it with --open or the file's end.
      if (!closure && start && last_dated(inside, *m)) {
        marker_notes.emplace_back(m, "nothing dated after it");
        y.doubts.push_back(at(m->line) + quoted_text(m->text) + " (a start, " + day_text(m->from) +
                           ") has no end and nothing after it on the page: no day from " +
                           term_date_text(m->from) +
                           " is lit; give the term's end, or its days with --open");
        continue;
      }
      // A holiday's first day with no end after every term ("Summer holiday
      // from Tuesday 21 July"), or its last before them, closes no school day.
      const bool in_term = std::any_of(y.spans.begin(), y.spans.end(), [&](const TermSpan& t) {
        return !t.closed && sys_days{t.from} <= sys_days{m->from} &&
               sys_days{m->from} <= sys_days{t.to};
      });
      if (closure && !in_term) {
        marker_notes.emplace_back(m, "outside every term");
        continue;
      }
      y.doubts.push_back(at(m->line) + quoted_text(m->text) + " (" +
                         std::string(start ? "a start" : "an end") + ", " + day_text(m->from) +
                         ") has no " + (start ? "end" : "start") + " to pair with: give the " +
                         (closure ? "closure" : "term") +
                         " as one event or row FROM,TO, or add its " + (start ? "end" : "start"));
      // A term's end marker still says its day is a school day.
      if (!closure) y.spans.push_back({m->from, m->from, false, m->line});
    }
  }
  if (!options.from_date) holiday_with_no_return(dates, inside, term_markers, end, y, reading_rows);
  std::vector<TermRow> option_rows = std::move(reading_rows);
  for (bool closing : {false, true})
    for (const auto& [from, to] : closing ? options.close : options.open) {
      y.spans.push_back({from, to, closing, 0, true});
      option_rows.push_back(
          {0, from, to, closing ? "closed" : "open", closing ? "--close" : "--open", {}, {}});
    }
  if (options.from_date && options.to_date) {
    y.spans.push_back({*options.from_date, *options.to_date, false, 0});
    option_rows.push_back(
        {0, *options.from_date, *options.to_date, "open", "--from-date, --to-date", {}, {}});
  }

  if (std::none_of(y.spans.begin(), y.spans.end(), [](auto& s) { return !s.closed; })) {
    if (std::any_of(y.spans.begin(), y.spans.end(), [](auto& s) { return s.closed; }))
      throw TermDatesError(
          "it gives closures alone (holidays, INSET days) in the school year " +
          school_year_name(static_cast<int>(y.start.year())) +
          ", no term: give the year's first and last school days with --from-date dd/mm/yyyy "
          "--to-date dd/mm/yyyy");
    throw TermDatesError("no term in the school year " +
                         school_year_name(static_cast<int>(y.start.year())) + " (" +
                         term_date_text(y.start) + " on)");
  }

  // A holiday written from the last day of term, or to the first day back
  // ("Mayday: Friday 1 May - Tuesday 5 May" beside "go home Friday 1 May,
  // return Tuesday 5 May"): those days are school days, as the markers say.
  for (TermSpan& s : y.spans) {
    if (!s.closed || s.line == 0 || s.forced || s.from == s.to) continue;
    for (const TermEntry* m : term_markers) {
      const bool end_on_first = m->kind == TermClass::kEnd && m->from == s.from;
      const bool start_on_last = m->kind == TermClass::kStart && m->from == s.to;
      if (!end_on_first && !start_on_last) continue;
      y.doubts.push_back(
          at(s.line) + "the closure " + span_text(s.from, s.to) +
          (end_on_first ? " starts on the last day of term" : " ends on the first day back") +
          " (line " + std::to_string(m->line) + "): read without " + term_date_text(m->from));
      if (end_on_first) s.from = CivilDate{sys_days{s.from} + days{1}};
      if (start_on_last) s.to = CivilDate{sys_days{s.to} - days{1}};
      if (sys_days{s.from} > sys_days{s.to}) break;
    }
  }
  y.spans.erase(std::remove_if(y.spans.begin(), y.spans.end(),
                               [](const TermSpan& s) { return sys_days{s.from} > sys_days{s.to}; }),
                y.spans.end());

  // Bank holidays in a term, closed when asked.
  std::vector<TermRow> holiday_rows;
  const bool shared_rule = options.nation == Nation::kEngland || options.nation == Nation::kWales;
  if (options.close_bank_holidays || shared_rule) {
    const std::vector<bool> open = open_days(y);
    const std::string by = options.close_bank_holidays
                               ? "--close-bank-holidays"
                               : std::string(nation_title(options.nation)) + " bank holiday";
    for (int yr : {static_cast<int>(y.start.year()), static_cast<int>(y.start.year()) + 1})
      for (const Holiday& h : bank_holidays(yr, options.nation)) {
        const sys_days d{h.date};
        if (d < first || d >= end || !open[static_cast<std::size_t>((d - first).count())]) continue;
        const bool opened = std::any_of(y.spans.begin(), y.spans.end(), [&](const TermSpan& s) {
          return s.forced && !s.closed && sys_days{s.from} <= d && d <= sys_days{s.to};
        });
        if (opened) continue;  // the operator's --open
        y.spans.push_back({h.date, h.date, true, 0});
        holiday_rows.push_back({0, h.date, h.date, "closed", by, h.name, {}});
      }
  }

  // Entries that cannot be told, where it matters: over a weekday.
  for (const TermEntry* e : inside) {
    TermRow row{e->line,
                e->from,
                e->to,
                std::string(term_class_name(e->kind)),
                e->by,
                e->text,
                e->where == "line " + std::to_string(e->line) ? std::string() : e->where};
    const bool season_closed =
        std::find(read_as_holiday.begin(), read_as_holiday.end(), e) != read_as_holiday.end();
    if (season_closed) {
      row.kind = "closed";
      row.by = "only \"" + e->by + "\", in a file of closures: a holiday";
    } else if (e->season && e->kind == TermClass::kNote && weekdays_in(*e) > 1) {
      row.kind = "unknown";
      row.by = "only \"" + e->by + "\": a term or a holiday?";
    }
    for (const auto& [m, note] : marker_notes)
      if (m == e) row.by += ", " + note;
    if (e->kind == TermClass::kOpen && e->from == e->to)
      y.doubts.push_back(at(e->line) + quoted_text(e->text) + " is a term of one day (" +
                         term_date_text(e->from) + "): give its last day" +
                         (dates.calendar ? " (DTEND, the day after it)" : " (TO)"));
    if (std::find(read_as_end.begin(), read_as_end.end(), e) != read_as_end.end()) {
      row.kind = "end";
      row.by += ", read as the last day open";
    } else if (row.kind == "unknown" && weekdays_in(*e) > 0)
      y.doubts.push_back(at(e->line) + quoted_text(e->text) + " (" + span_text(e->from, e->to) +
                         ") cannot be told: " + row.by +
                         "; its days are as the other lines make them");
    rows.push_back(std::move(row));
  }

  doubt_dtend(dates, inside, options.nation, first, end, y);
  rows.insert(rows.end(), option_rows.begin(), option_rows.end());
  rows.insert(rows.end(), holiday_rows.begin(), holiday_rows.end());
  y.rows = std::move(rows);
  return y;
}

namespace {

// The school days of a year, weekends left out: a term's end read on a
// Monday instead of the Friday before it spans the weekend between.
std::vector<bool> school_weekdays(const TermYear& year) {
  std::vector<bool> open = open_days(year);
  const sys_days first{year.start};
  for (std::size_t i = 0; i < open.size(); ++i)
    if (!is_weekday(first + days{i})) open[i] = false;
  return open;
}

}  // namespace

void take_safe_readings(TermDates& dates, const TermYearOptions& options, TermYear& year) {
  for (PageFinding& f : dates.findings) {
    if (!f.taken || !f.other) continue;
    TermDates other = dates;
    for (TermEntry& e : other.entries) {
      if (e.where != f.where) continue;
      if (e.from == *f.taken) e.from = *f.other;
      if (e.to == *f.taken) e.to = *f.other;
    }
    std::optional<TermYear> other_year;
    try {
      other_year = resolve_term_year(other, options);
    } catch (const TermDatesError&) {
    }
    const std::vector<bool> taken_days = school_weekdays(year);
    if (other_year && school_weekdays(*other_year) == taken_days) continue;
    const std::string refusal = f.where + ": " + f.text.substr(0, f.text.find(": read as")) +
                                "; read as " + term_date_text(*f.other) +
                                " the year differs: no reading is safe (correct the page, or give "
                                "--open or --close for the day)";
    if (!other_year || other_year->start != year.start) throw TermDatesError(refusal);
    // A closure the weekday would put on a day another line closes already
    // ("Staff Training Day Monday 1st May" beside "May Day 04/05/2026")
    // would close nothing: the date is the reading that means something.
    std::set<int> own_lines;
    for (const TermEntry& e : dates.entries)
      if (e.where == f.where) own_lines.insert(e.line);
    const auto closed_elsewhere = std::find_if(year.spans.begin(), year.spans.end(), [&](auto& s) {
      return s.closed && !s.forced && !own_lines.contains(s.line) &&
             sys_days{s.from} <= sys_days{*f.other} && sys_days{*f.other} <= sys_days{s.to};
    });
    const bool closure = std::any_of(dates.entries.begin(), dates.entries.end(), [&](auto& e) {
      return e.where == f.where && e.kind == TermClass::kClosed;
    });
    if (closure && closed_elsewhere != year.spans.end()) {
      const std::string written = f.text.substr(0, f.text.find(": read as"));
      f.text = written + ": read as the date, " + day_text(*f.taken) +
               "; the weekday would put it on " + day_text(*f.other) + ", which " +
               (closed_elsewhere->line > 0 ? "line " + std::to_string(closed_elsewhere->line)
                                           : std::string("a bank holiday")) +
               " closes already";
      f.other.reset();
      f.chosen = true;
      continue;
    }
    const std::vector<CivilDate> lone_taken = lone_school_days(year.start, taken_days);
    const std::vector<CivilDate> lone_other =
        lone_school_days(year.start, school_weekdays(*other_year));
    if (lone_other.size() == lone_taken.size()) throw TermDatesError(refusal);
    const bool other_better = lone_other.size() < lone_taken.size();
    const std::vector<CivilDate>& rejected = other_better ? lone_taken : lone_other;
    const std::vector<CivilDate>& kept = other_better ? lone_other : lone_taken;
    CivilDate lone = rejected.front();
    for (const CivilDate& d : rejected)
      if (std::find(kept.begin(), kept.end(), d) == kept.end()) lone = d;
    const std::string written = f.text.substr(0, f.text.find(": read as"));
    const CivilDate read = other_better ? *f.other : *f.taken;
    f.text = written + ": read as " + (other_better ? "the weekday, " : "the date, ") +
             day_text(read) + "; the " + (other_better ? "date" : "weekday") + " would leave " +
             day_text(lone) + " a lone school day between closures";
    if (other_better) {
      dates.entries = std::move(other.entries);
      year = std::move(*other_year);
      f.taken = *f.other;
    }
    f.other.reset();
    f.chosen = true;
  }
}

}  // namespace lampcom
