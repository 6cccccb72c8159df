#include "terms/term_schedule.h"

#include <algorithm>

#include "model/calendar.h"
#include "model/changeover_rule.h"
#include "model/schedule_dates.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// The start date is held with a two-digit year, and the schedule's last day
// must still sort after it: 2049 is the last year whose key does.
constexpr int kLastStartYear = 2048;

std::string program_date(const CivilDate& d) {
  return date_text(static_cast<int>(static_cast<unsigned>(d.day())),
                   static_cast<int>(static_cast<unsigned>(d.month())),
                   static_cast<int>(d.year()) % 100);
}

std::string at(const TermSpan& span) {
  return span.line > 0 ? "line " + std::to_string(span.line) + ": " : "";
}

}  // namespace

TermSchedule build_term_schedule(const TermYear& term_year, const WeekProfile& profile,
                                 const SwitchRecords& records) {
  std::vector<const TermSpan*> open;
  for (const auto& s : term_year.spans)
    if (!s.closed) open.push_back(&s);
  if (open.empty()) throw TermDatesError("no open periods: nothing names a term");
  const std::optional<CivilDate> start = term_year.start;
  if (static_cast<int>(start->year()) > kLastStartYear)
    throw TermDatesError("a schedule starting " + term_date_text(*start) +
                         " would end beyond 2049, the last year the program holds");

  const std::string start_text = program_date(*start);
  const std::string end_text = end_date_text(start_text);
  const sys_days first_day{*start};
  const sys_days end_day{(start->year() + years{1}) / start->month() / start->day()};
  const auto length = static_cast<std::size_t>((end_day - first_day).count());
  const std::string year_span =
      term_date_text(*start) + " to " + term_date_text(CivilDate{end_day - days{1}});

  // The schedule construction's own range check, on every open period.
  std::vector<bool> is_open(length, false);
  for (const TermSpan* s : open) {
    if (!date_range_check(program_date(s->from), program_date(s->to), start_text, end_text))
      throw TermDatesError(at(*s) + term_date_text(s->from) + " to " + term_date_text(s->to) +
                           " lies outside the schedule's year, " + year_span);
    for (sys_days d = s->from; d <= sys_days{s->to}; d += days{1})
      is_open[static_cast<std::size_t>((d - first_day).count())] = true;
  }
  // Closed days count only inside the year (a holiday across its end is
  // cut), and the operator's --open and --close over both.
  is_open = open_days(term_year);
  is_open.resize(length, false);

  TermSchedule result;
  ControlData& d = result.data;
  clear_control_data(d);
  d.records = records;
  decode_switch_table_records(d);
  d.start_date_text = start_text;
  for (std::size_t i = 0; i < length;) {
    if (!is_open[i]) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < length && is_open[j + 1]) ++j;
    const std::string from = program_date(CivilDate{first_day + days{i}});
    const std::string to = program_date(CivilDate{first_day + days{j}});
    period_fill(d, profile, from, to);
    result.periods.emplace_back(from, to);
    i = j + 1;
  }
  d.bst_date_text = automatic_changeover_date(start_text, Changeover::kBst);
  d.gmt_date_text = automatic_changeover_date(start_text, Changeover::kGmt);
  std::string working_date_text;
  pack_schedule_block(d, working_date_text);
  return result;
}

}  // namespace lampcom
