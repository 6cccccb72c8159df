/*
 * Judges whether a resolved school year has a plausible shape, and words what is odd as findings.
 * The year is first reduced to one open or dark flag per day, from which the pupil days, the first
 * and last school days and the runs of dark weekdays are taken. The later checks read those
 * results, so they must run after them. Two checks go back to the page's entries, to compare what
 * they say with the year as resolved. Nothing here changes the year: the result is a count,
 * findings and notes of what was left out.
 */
#include "terms/year_judge.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <optional>

#include "terms/year_text.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// A break at Christmas or Easter, or a half term, is at least a week of
// weekdays; a mid-term break in Scotland or Northern Ireland two days.
constexpr int kWeekBreak = 5;
constexpr int kShortBreak = 2;
// A holiday near Easter starts or ends within three weeks of it.
constexpr int kEasterReach = 21;

std::string day_text(sys_days d) {
  static constexpr std::array<std::string_view, 7> kNames = {"Sun", "Mon", "Tue", "Wed",
                                                             "Thu", "Fri", "Sat"};
  // c_encoding counts from Sunday as 0, so the table must begin with Sunday.
  return std::string(kNames[weekday{d}.c_encoding()]) + " " + term_date_text(CivilDate{d});
}

std::string span_text(sys_days a, sys_days b) {
  return a == b ? day_text(a) : day_text(a) + " to " + day_text(b);
}

bool weekend(sys_days d) {
  // ISO numbering runs from Monday as 1, so 6 and 7 are Saturday and Sunday.
  return weekday{d}.iso_encoding() >= 6;
}

// Weekends inside a run are spanned but not counted: Monday 23 December 2024 to Friday 3 January
// 2025 is 12 days and 10 weekdays. unnamed is the part of weekdays that no line accounts for, so
// it never exceeds it.
struct Run {
  sys_days from, to;  // weekdays, both dark
  int weekdays = 0;
  int unnamed = 0;  // dark by no line
};

// Keeps references to the year and the dates, so both must outlive it. judge() adds to out_ and is
// meant to run once per object.
class Judge {
 public:
  Judge(const TermYear& y, const TermDates& dates, Nation nation)
      : y_(y),
        dates_(dates),
        nation_(nation),
        first_(sys_days{y.start}),
        end_(sys_days{(y.start.year() + years{1}) / y.start.month() / y.start.day()}),
        open_(open_days(y)) {}

  YearJudgement judge() {
    // Finds the first and last school days in one pass. With no school day there is nothing to
    // measure between, and the return below also protects the later uses of *first_open_.
    for (sys_days d = first_; d < end_; d += days{1})
      if (open(d) && !weekend(d)) {
        if (!first_open_) first_open_ = d;
        last_open_ = d;
        ++out_.pupil_days;
      }
    if (!first_open_) return out_;
    runs_ = dark_runs();
    count();
    gaps();
    used();
    bank_holidays_named();
    shape();
    return out_;
  }

 private:
  const TermYear& y_;
  const TermDates& dates_;
  Nation nation_;
  // end_ is the first day after the year: a start of 1 September 2024 gives 1 September 2025, so
  // 31 August is the last day judged.
  sys_days first_, end_;
  std::vector<bool> open_;
  std::optional<sys_days> first_open_;
  sys_days last_open_{};
  // shape() holds pointers into this vector, so it must not change once judge() has filled it.
  std::vector<Run> runs_;
  YearJudgement out_;

  bool open(sys_days d) const {
    // Entries may reach over either end of the year, and such days would index outside the vector;
    // they count as not open.
    if (d < first_ || d >= end_) return false;
    return open_[static_cast<std::size_t>((d - first_).count())];
  }

  bool closed_by_line(sys_days d) const { return year_text::span_holds(y_, d); }

  void add(std::string text, std::vector<CivilDate> days = {}) {
    out_.findings.push_back({std::move(text), std::move(days)});
  }

  std::vector<CivilDate> span_days(sys_days a, sys_days b) const {
    std::vector<CivilDate> out;
    for (sys_days d = a; d <= b; d += days{1})
      if (!weekend(d)) out.push_back(CivilDate{d});
    return out;
  }

  // The runs of dark weekdays between the first and last school days.
  std::vector<Run> dark_runs() const {
    std::vector<Run> out;
    std::optional<Run> run;
    for (sys_days d = *first_open_; d <= last_open_; d += days{1}) {
      // A weekend neither ends nor lengthens a run, so a closed Friday and the closed Monday after
      // it make one run of two weekdays.
      if (weekend(d)) continue;
      if (open(d)) {
        // The loop ends on last_open_, itself a school day, so the last run is always pushed here
        // and none is left over after the loop.
        if (run) out.push_back(*run);
        run.reset();
        continue;
      }
      if (!run) run = Run{d, d, 0, 0};
      run->to = d;
      ++run->weekdays;
      if (!closed_by_line(d)) ++run->unnamed;
    }
    return out;
  }

  void count() {
    const int n = out_.pupil_days;
    if (n >= kPupilDays && n <= kMostPupilDays) return;
    add(std::to_string(n) + " pupil days, from " + day_text(*first_open_) + " to " +
        day_text(last_open_) + ": a school year in " + std::string(nation_title(nation_)) +
        " has " + std::to_string(kPupilDays) + " (up to " + std::to_string(kMostPupilDays) +
        " where the INSET days are left to the school)");
  }

  void gaps() {
    for (const Run& r : runs_) {
      // Each run gets one finding at most, and the unnamed gap is tested first because it is the
      // more telling. Both tests are strict: a run of exactly kLongestUnnamedGap weekdays passes.
      if (r.unnamed > kLongestUnnamedGap)
        add("dark for " + std::to_string(r.weekdays) + " weekdays, " + span_text(r.from, r.to) +
                ", and no line closes " + std::to_string(r.unnamed) +
                " of them: a gap between terms is at most three weeks",
            span_days(r.from, r.to));
      else if (r.weekdays > kLongestUnnamedGap)
        add("closed for " + std::to_string(r.weekdays) + " weekdays in the middle of the year, " +
                span_text(r.from, r.to) + ": no holiday between terms is so long",
            span_days(r.from, r.to));
    }
  }

  void used() {
    int outside_terms = 0, outside_closures = 0;
    const TermEntry* first_term = nullptr;
    const TermEntry* first_closure = nullptr;
    // The term dates outside, by the school year each belongs to.
    std::map<int, std::vector<const TermEntry*>> other_years;
    for (const TermEntry& e : dates_.entries) {
      const sys_days a{e.from}, b{e.to};
      // Only an entry wholly outside counts: with a year from 1 September, one from 28 August to 3
      // September is inside.
      const bool outside = b < first_ || a >= end_;
      // A start or end entry may mark the edge of a term or of a closure; its closure flag decides
      // which. Notes and unknown entries are neither, so they are not counted outside.
      const bool term = e.kind == TermClass::kOpen ||
                        ((e.kind == TermClass::kStart || e.kind == TermClass::kEnd) && !e.closure);
      const bool closure =
          e.kind == TermClass::kClosed ||
          ((e.kind == TermClass::kStart || e.kind == TermClass::kEnd) && e.closure);
      if (outside) {
        if (term && !first_term) first_term = &e;
        if (closure && !first_closure) first_closure = &e;
        outside_terms += term;
        outside_closures += closure;
        if (term) other_years[static_cast<int>(school_year_start(e.from).year())].push_back(&e);
        continue;
      }
      if (e.kind == TermClass::kNote) {
        int school = 0;
        for (sys_days d = a; d <= b; d += days{1}) school += open(d) && !weekend(d);
        // A note on a single school day is ordinary and passes; from two days on it may be a term
        // or closure that was misread.
        if (school > 1)
          add(where(e) + quoted_text(e.text) + " is a note over " + std::to_string(school) +
                  " school days (" + span_text(a, b) + "): neither a term nor a closure",
              span_days(a, b));
      }
    }
    // A page of several school years, read for the one --year names: each
    // other year is there whole (two term dates of its own at least), not
    // one date given the wrong year. Said, and no finding.
    const bool whole_years =
        !other_years.empty() && std::all_of(other_years.begin(), other_years.end(), [&](auto& y) {
          return y.second.size() >= 2 && y.first != static_cast<int>(y_.start.year());
        });
    if (outside_terms > 0 && whole_years) {
      for (const auto& [year_start, entries] : other_years)
        out_.left_out.push_back("the school year " + year_text::school_year_name(year_start) +
                                " on the page (" + where(*entries.front()) +
                                quoted_text(entries.front()->text) + " and " +
                                more_term_dates(entries.size() - 1) + ") is left out");
      return;
    }
    if (outside_terms > 0)
      add(where(*first_term) + quoted_text(first_term->text) + " (" +
          span_text(sys_days{first_term->from}, sys_days{first_term->to}) + ")" +
          (outside_terms > 1 ? " and " + more_term_dates(outside_terms - 1) : "") +
          " lie outside the school year " + term_date_text(y_.start) + " to " +
          term_date_text(CivilDate{end_ - days{1}}) +
          ": another school year on the page, left out");
    if (outside_closures > 0 && (outside_terms == 0 || outside_closures > 0))
      if (outside_terms == 0)
        add(where(*first_closure) + quoted_text(first_closure->text) + " (" +
            span_text(sys_days{first_closure->from}, sys_days{first_closure->to}) + ")" +
            (outside_closures > 1
                 ? " and " + std::to_string(outside_closures - 1) + " more closures"
                 : "") +
            " lie outside the school year: left out");
  }

  static std::string more_term_dates(std::size_t n) {
    return std::to_string(n) + (n == 1 ? " more term date" : " more term dates");
  }

  // Prefers the table position to the line number; an entry with neither gets no prefix.
  static std::string where(const TermEntry& e) {
    if (!e.where.empty()) return e.where + ": ";
    return e.line > 0 ? "line " + std::to_string(e.line) + ": " : "";
  }

  // The run of dark weekdays holding the day (or the weekdays about it).
  const Run* run_at(sys_days d) const {
    // The two days either side bridge a weekend. Christmas Day 2021 was a Saturday, so a run
    // starting on Monday 27 December still holds it.
    for (const Run& r : runs_)
      if (r.from - days{2} <= d && d <= r.to + days{2}) return &r;
    return nullptr;
  }

  // A day a line closes as a bank holiday that is none of the nation's
  // ("Spring bank holiday: Monday 24 May" when it is the 31st): closed as
  // the page says, since one-off holidays are no rule, but said.
  void bank_holidays_named() {
    // Compared whole with the words that decided the entry, so an entry decided by other words is
    // not checked here.
    static constexpr std::array<std::string_view, 15> kNamed = {
        "bank holiday",      "bank holidays", "may day",       "mayday",
        "good friday",       "easter monday", "calan mai",     "gwyl fai",
        "gwener y groglith", "llun y pasg",   "gwyl y banc",   "gwyl banc",
        "boxing day",        "christmas day", "new year s day"};
    std::vector<sys_days> known;
    // A school year crosses two calendar years, so the holidays of both are needed.
    for (int y : {static_cast<int>(y_.start.year()), static_cast<int>(y_.start.year()) + 1})
      for (const Holiday& h : bank_holidays(y, nation_)) known.push_back(sys_days{h.date});
    for (const TermEntry& e : dates_.entries) {
      const sys_days d{e.from};
      if (e.line == 0 || e.kind != TermClass::kClosed || e.from != e.to || weekend(d) ||
          d < first_ || d >= end_ || std::find(kNamed.begin(), kNamed.end(), e.by) == kNamed.end())
        continue;
      if (std::find(known.begin(), known.end(), d) != known.end()) continue;
      std::string nearest;
      long gap = 0;
      for (sys_days k : known) {
        const long g = std::abs((k - d).count());
        // An empty nearest marks the first round. On a tie the holiday met first stays, since only
        // a smaller gap replaces it.
        if (nearest.empty() || g < gap) {
          gap = g;
          nearest = day_text(k);
        }
      }
      add(where(e) + quoted_text(e.text) + " closes " + day_text(d) + " as a bank holiday, but " +
              std::string(nation_title(nation_)) + " has none that day (the nearest is " + nearest +
              "): closed as the page gives it; if the school is open, give --open " +
              term_date_text(e.from),
          {e.from});
    }
  }

  void shape() {
    const sys_days christmas{y_.start.year() / December / 25};
    const Run* xmas = nullptr;
    // Judged only where school days lie on both sides, so a page that stops before Christmas is
    // not blamed for lacking the break.
    if (*first_open_ < christmas && christmas < last_open_) {
      xmas = run_at(christmas);
      if (!xmas || xmas->weekdays < kWeekBreak) {
        add("no Christmas break over " + term_date_text(CivilDate{christmas}) +
                ": the days about it are school days",
            span_days(christmas - days{3}, christmas + days{8}));
        // A run too short to be the break must not divide the terms below, so the autumn and
        // spring terms are then not judged.
        xmas = nullptr;
      }
    }
    const sys_days easter{easter_sunday(static_cast<int>(y_.start.year()) + 1)};
    const Run* spring = nullptr;
    if (*first_open_ < easter && easter < last_open_) {
      // Takes the longest run that touches the window. For Easter on 20 April 2025 that is 30
      // March to 11 May: a break from 7 to 21 April counts, a half term from 26 May does not. The
      // Christmas run is excluded by address.
      for (const Run& r : runs_)
        if (r.weekdays >= kWeekBreak && r.to >= easter - days{kEasterReach} &&
            r.from <= easter + days{kEasterReach} && &r != xmas)
          if (!spring || r.weekdays > spring->weekdays) spring = &r;
      if (!spring)
        add("no spring break near Easter (" + term_date_text(CivilDate{easter}) + ")",
            span_days(easter - days{kEasterReach}, easter + days{kEasterReach}));
    }
    // The terms between the breaks, and a half term in each.
    const bool english = nation_ == Nation::kEngland || nation_ == Nation::kWales;
    struct Term {
      const char* name;
      sys_days from, to;
      int least;  // the shortest half term the nation has in it; 0 none
    };
    std::vector<Term> terms;
    // A term is listed only when the breaks that bound it were found. Its edges may fall on a
    // weekend, which does no harm to the comparisons below.
    if (xmas) terms.push_back({"autumn", *first_open_, xmas->from - days{1}, kWeekBreak});
    if (xmas && spring)
      terms.push_back({"spring", xmas->to + days{1}, spring->from - days{1},
                       english ? kWeekBreak : kShortBreak});
    if (spring)
      terms.push_back({"summer", spring->to + days{1}, last_open_, english ? kWeekBreak : 0});
    for (const Term& t : terms) {
      if (t.least == 0) continue;
      // A term cut short by the page (a copy ending in May) is no term to judge.
      if ((t.to - t.from).count() < 35) continue;
      const bool half = std::any_of(runs_.begin(), runs_.end(), [&](const Run& r) {
        // The run must lie strictly inside the term and be long enough, so a lone bank holiday is
        // no half term even where two days would do.
        return r.from > t.from && r.to < t.to && r.weekdays >= t.least;
      });
      if (!half)
        add("no half term in the " + std::string(t.name) + " term (" + span_text(t.from, t.to) +
            ")");
    }
  }
};

}  // namespace

YearJudgement judge_year(const TermYear& year, const TermDates& dates, Nation nation) {
  return Judge(year, dates, nation).judge();
}

}  // namespace lampcom
