#include "terms/month_grid.h"

#include <array>
#include <string_view>

#include "terms/date_names.h"
#include "terms/date_phrases.h"
#include "terms/term_words.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// The years a month's heading may name: those a term-dates page holds.
constexpr int kFirstYear = 1984;
constexpr int kLastYear = 2049;
constexpr std::size_t kWeekDays = 7;

std::vector<std::string> words(std::string_view text) {
  const std::string n = normalised_words(text);
  std::vector<std::string> out;
  std::size_t from = 1;
  while (from < n.size()) {
    const std::size_t space = n.find(' ', from);
    out.push_back(n.substr(from, space - from));
    from = space + 1;
  }
  return out;
}

std::string line_text(const SourceLine& line) {
  std::string s;
  for (const SourceCell& c : line.cells)
    if (!c.text.empty()) s += (s.empty() ? "" : " ") + c.text;
  return s;
}

std::optional<int> number_of(std::string_view w) {
  if (w.empty() || w.size() > 4) return std::nullopt;
  int v = 0;
  for (char c : w) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

struct MonthHeading {
  unsigned month = 0;
  std::optional<int> year;
};

// "January 2026", "JANUARY", "Ionawr 2026": the line holds the month and
// perhaps its year, nothing more.
std::optional<MonthHeading> month_heading(const SourceLine& line) {
  for (const SourceCell& c : line.cells)
    if (c.date) return std::nullopt;
  const std::vector<std::string> w = words(line_text(line));
  if (w.empty() || w.size() > 2) return std::nullopt;
  const auto m = month_named(w[0]);
  if (!m) return std::nullopt;
  MonthHeading h{*m, std::nullopt};
  if (w.size() == 2) {
    const auto y = number_of(w[1]);
    if (!y || w[1].size() != 4 || *y < kFirstYear || *y > kLastYear) return std::nullopt;
    h.year = *y;
  }
  return h;
}

// The weekday a word of a weekday row names: a name, or its letter in the
// row's order ("M T W T F S S", "S M T W T F S").
std::optional<std::array<unsigned, kWeekDays>> weekday_order(const std::vector<std::string>& w) {
  if (w.size() != kWeekDays) return std::nullopt;
  std::array<unsigned, kWeekDays> out{};
  for (unsigned first : {1u, 7u}) {
    bool fits = true;
    for (std::size_t i = 0; i < kWeekDays && fits; ++i) {
      const unsigned day = (first - 1 + i) % 7 + 1;
      static constexpr std::string_view kLetters = "mtwtfss";
      if (const auto named = weekday_named(w[i])) {
        fits = *named == day;
      } else {
        fits = w[i].size() == 1 && w[i][0] == kLetters[day - 1];
      }
      out[i] = day;
    }
    if (fits) return out;
  }
  return std::nullopt;
}

// A row of the week's days. Where each is a cell of its own, the columns
// below it are those weekdays (returned); otherwise only the row is known.
bool weekday_row(const SourceLine& line, std::optional<std::array<unsigned, kWeekDays>>& columns) {
  const auto order = weekday_order(words(line_text(line)));
  if (!order) return false;
  if (line.cells.size() == kWeekDays) {
    bool one_each = true;
    for (const SourceCell& c : line.cells) one_each = one_each && words(c.text).size() == 1;
    if (one_each) columns = order;
  }
  return true;
}

std::string trimmed(std::string_view s) {
  constexpr std::string_view kBlank = " \t";
  const std::size_t a = s.find_first_not_of(kBlank);
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(kBlank) - a + 1));
}

// The day numbers a cell holds alone ("12", or a week's "5 6 7 8 9" run
// together), none where it holds anything else.
std::vector<int> day_numbers(std::string_view text) {
  std::vector<int> out;
  std::size_t from = 0;
  while (from < text.size()) {
    const std::size_t a = text.find_first_not_of(' ', from);
    if (a == std::string_view::npos) break;
    const std::size_t b = std::min(text.find(' ', a), text.size());
    const std::string_view w = text.substr(a, b - a);
    const auto n = number_of(w);
    if (!n || w.size() > 2 || *n < 1) return {};
    out.push_back(*n);
    from = b;
  }
  return out;
}

// A cell of a weekday column that holds the day and its event ("12 Half
// Term"): the number and the words after it.
std::optional<std::pair<int, std::string>> day_and_event(std::string_view text) {
  const std::size_t space = text.find(' ');
  if (space == std::string_view::npos || space == 0 || space > 2) return std::nullopt;
  const auto n = number_of(text.substr(0, space));
  const std::string rest = trimmed(text.substr(space + 1));
  if (!n || *n < 1 || rest.empty() || !day_numbers(rest).empty()) return std::nullopt;
  return std::pair{*n, rest};
}

std::string weekday_name(unsigned iso) {
  static constexpr std::array<std::string_view, 8> kNames = {
      "", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
  return std::string(kNames[iso % 8]);
}

std::string month_year_text(year_month ym) {
  static constexpr std::array<std::string_view, 13> kNames = {
      "",     "January", "February",  "March",   "April",    "May",     "June",
      "July", "August",  "September", "October", "November", "December"};
  return std::string(kNames[static_cast<unsigned>(ym.month()) % 13]) + " " +
         std::to_string(static_cast<int>(ym.year()));
}

bool weekend(sys_days d) {
  return weekday{d}.iso_encoding() >= 6;
}

}  // namespace

std::optional<MonthGrid> month_grid_at(const std::vector<SourceLine>& lines, std::size_t at,
                                       const GridYears& years) {
  if (at >= lines.size()) return std::nullopt;
  const auto heading = month_heading(lines[at]);
  if (!heading) return std::nullopt;
  std::optional<int> y = heading->year;
  if (!y && years.previous) {
    // The first such month after the grid before.
    year_month ym = *years.previous + months{1};
    while (static_cast<unsigned>(ym.month()) != heading->month) ym += months{1};
    y = static_cast<int>(ym.year());
  }
  if (!y) y = years.calendar_year;
  if (!y && years.school_year)
    y = heading->month >= 9 ? *years.school_year : *years.school_year + 1;
  if (!y) return std::nullopt;
  MonthGrid grid;
  grid.month = year{*y} / month{heading->month};
  const int last_day =
      static_cast<int>(static_cast<unsigned>((grid.month / std::chrono::last).day()));

  std::size_t i = at + 1;
  std::optional<std::array<unsigned, kWeekDays>> columns;
  if (i < lines.size() && weekday_row(lines[i], columns)) ++i;

  int next = 1;  // the day number the grid must give next
  int previous_line = lines[i - 1].number;
  std::optional<year_month_day> today;  // the day the events below belong to
  for (; i < lines.size(); ++i) {
    const SourceLine& line = lines[i];
    const std::string text = line_text(line);
    if (next > last_day) {
      // After the month's last day, its events follow it at once; anything
      // further on is the page's again.
      if (line.number > previous_line + 1 || line.heading_level > 0 || month_heading(line) ||
          !find_date_phrases(text).empty())
        break;
    } else if (month_heading(line)) {
      return std::nullopt;  // a month that stops short
    }
    // Under weekday columns a cell holds a day and perhaps its event ("12
    // Half Term"); a full week's row shows each day's column (a shorter one
    // may have lost its blank cells).
    const bool full_week = columns && line.cells.size() == kWeekDays;
    for (std::size_t k = 0; k < line.cells.size(); ++k) {
      const SourceCell& cell = line.cells[k];
      if (cell.date) return std::nullopt;  // a typed date is no day of a grid
      const std::string t = trimmed(cell.text);
      if (t.empty()) continue;
      std::vector<int> numbers = day_numbers(t);
      std::string event;
      if (numbers.empty() && columns) {
        if (const auto de = day_and_event(t)) {
          numbers = {de->first};
          event = de->second;
        }
      }
      if (numbers.empty()) {
        if (!today) return std::nullopt;  // words before day 1: no grid
        grid.days.push_back({*today, t, line.where, line.number});
        continue;
      }
      if (columns && line.cells.size() > 1 && numbers.size() != 1) return std::nullopt;
      for (int n : numbers) {
        if (n != next || n > last_day) return std::nullopt;  // out of order, past the end
        today = grid.month / day{static_cast<unsigned>(n)};
        ++next;
        if (full_week && !grid.columns_wrong) {
          const unsigned real = weekday{sys_days{*today}}.iso_encoding();
          if ((*columns)[k] != real)
            grid.columns_wrong = MonthGrid::Fault{
                line.where, "the month grid of " + month_year_text(grid.month) + " puts " +
                                std::to_string(n) + " under " + weekday_name((*columns)[k]) +
                                ", but " + std::to_string(n) + " " + month_year_text(grid.month) +
                                " is a " + weekday_name(real) +
                                ": the grid's month or year is wrong, not read"};
        }
      }
      if (!event.empty()) grid.days.push_back({*today, event, line.where, line.number});
    }
    previous_line = line.number;
  }
  if (next <= last_day) return std::nullopt;  // the month stops short
  grid.end = i;
  return grid;
}

std::vector<GridRun> grid_runs(const std::vector<GridDay>& events) {
  std::vector<GridRun> runs;
  std::vector<std::string> keys;  // the words of each run, to compare
  for (const GridDay& d : events) {
    const std::string key = normalised_words(d.text);
    bool joined = false;
    for (std::size_t r = 0; r < runs.size() && !joined; ++r) {
      if (keys[r] != key) continue;
      // The days between the run's last and this one: none, or a weekend.
      sys_days between = sys_days{runs[r].to} + days{1};
      const sys_days day_of{d.date};
      if (between > day_of) continue;
      while (between < day_of && weekend(between)) between += days{1};
      if (between != day_of) continue;
      runs[r].to = d.date;
      joined = true;
    }
    if (!joined) {
      runs.push_back({d.date, d.date, d.text, d.where, d.line});
      keys.push_back(key);
    }
  }
  return runs;
}

}  // namespace lampcom
