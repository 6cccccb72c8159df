/*
 * Draws a resolved year as text: a two-row ruler of day numbers, twelve month lines and a key.
 * Each day gets one character from kind_at, which weighs the open days, the closed spans and the
 * days the judgement flagged.
 */
#include "commands/term_year_calendar.h"

#include <array>
#include <cstdio>
#include <set>

namespace lampcom {
namespace {

using namespace std::chrono;

// One character a day.
constexpr char kSchool = '#';
constexpr char kWeekend = '.';
constexpr char kClosedByLine = 'c';
constexpr char kBankHoliday = 'b';
constexpr char kDark = '-';
constexpr char kFinding = '!';
constexpr char kOutside = ' ';

constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string term_year_calendar(const TermYear& y, const YearJudgement& judgement) {
  const sys_days first{y.start};
  // The first day after the year, so the range is half open: a start of 1 September 2026 ends
  // before 1 September 2027.
  const sys_days end{(y.start.year() + years{1}) / y.start.month() / y.start.day()};
  const std::vector<bool> open = open_days(y);
  std::set<sys_days> flagged;
  for (const YearFinding& f : judgement.findings)
    for (const CivilDate& d : f.days) flagged.insert(sys_days{d});
  // The order of the tests ranks the marks: a finding hides whatever else a weekday is, but a
  // flagged weekend day keeps its usual mark. An open Saturday shows as a school day.
  auto kind_at = [&](sys_days d) {
    if (d < first || d >= end) return kOutside;
    const bool is_open = open[static_cast<std::size_t>((d - first).count())];
    const unsigned w = weekday{d}.iso_encoding();
    if (flagged.contains(d) && w <= 5) return kFinding;
    if (w >= 6) return is_open ? kSchool : kWeekend;
    if (is_open) return kSchool;
    char c = kDark;
    // No break: where closed spans overlap, the last one in the list decides. A line number above
    // 0 marks a span that came from a line.
    for (const TermSpan& s : y.spans)
      if (s.closed && sys_days{s.from} <= d && d <= sys_days{s.to})
        c = s.line > 0 ? kClosedByLine : kBankHoliday;
    return c;
  };
  std::string out = "the year, a line a month:\n           ";
  for (int d = 1; d <= 31; ++d) out += d % 10 == 0 ? static_cast<char>('0' + d / 10) : ' ';
  out += "\n           ";
  for (int d = 1; d <= 31; ++d) out += static_cast<char>('0' + d % 10);
  out += '\n';
  year_month ym{y.start.year(), y.start.month()};
  for (int m = 0; m < 12; ++m, ym += months{1}) {
    char head[16];
    std::snprintf(head, sizeof head, "  %s %04d ",
                  kMonths[static_cast<unsigned>(ym.month()) - 1].data(),
                  static_cast<int>(ym.year()));
    // Eleven characters, as in "  Sep 2026 ", to match the eleven blanks before the ruler rows;
    // change one and the other must follow.
    out += std::string(head).substr(0, 11);
    const unsigned length = static_cast<unsigned>((ym / std::chrono::last).day());
    for (unsigned d = 1; d <= length; ++d) out += kind_at(sys_days{ym / day{d}});
    out += '\n';
  }
  out +=
      "  # school day  c closed by a line  b bank holiday  - dark weekday  . weekend  ! a "
      "finding's day\n";
  return out;
}

}  // namespace lampcom
