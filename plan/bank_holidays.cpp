/*
 * Works out a year's bank holidays by rule and returns them sorted by date. Fixed days go through
 * one helper, which lists a substitute weekday when the day falls at a weekend or is already used;
 * the Easter days and the bank holiday Mondays are added as they stand. The fixed days share a
 * list of used days, so the order in which they are added decides which of two neighbours gets the
 * earlier substitute. The remaining functions turn a nation into text and back.
 */
#include "plan/bank_holidays.h"

#include <algorithm>

namespace lampcom {
namespace {

using namespace std::chrono;

bool is_weekend(sys_days d) {
  const weekday w{d};
  return w == Saturday || w == Sunday;
}

}  // namespace

std::string_view nation_name(Nation nation) {
  switch (nation) {
    case Nation::kEngland:
      return "england";
    case Nation::kWales:
      return "wales";
    case Nation::kScotland:
      return "scotland";
    case Nation::kNorthernIreland:
      return "northern-ireland";
  }
  return "england";
}

std::string_view nation_title(Nation nation) {
  switch (nation) {
    case Nation::kEngland:
      return "England";
    case Nation::kWales:
      return "Wales";
    case Nation::kScotland:
      return "Scotland";
    case Nation::kNorthernIreland:
      return "Northern Ireland";
  }
  return "England";
}

std::optional<Nation> nation_named(std::string_view name) {
  // Compares with nation_name itself, so the two cannot disagree. The match is exact: "England"
  // with a capital gives nullopt.
  for (Nation n : {Nation::kEngland, Nation::kWales, Nation::kScotland, Nation::kNorthernIreland})
    if (nation_name(n) == name) return n;
  return std::nullopt;
}

year_month_day easter_sunday(int y) {
  // The anonymous Gregorian computus (Meeus/Jones/Butcher).
  const int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4;
  const int f = (b + 8) / 25, g = (b - f + 1) / 3;
  const int h = (19 * a + b - d - g + 15) % 30;
  const int i = c / 4, k = c % 4;
  const int l = (32 + 2 * e + 2 * i - h - k) % 7;
  const int m = (a + 11 * h + 22 * l) / 451;
  // The sum holds month and day together: its quotient by 31 is the month, its remainder plus one
  // the day. For 2027, h is 1, l is 5 and m is 0, so the sum is 120: month 3, day 27 + 1, that is
  // 28 March.
  const int month = (h + l - 7 * m + 114) / 31;
  const int day = (h + l - 7 * m + 114) % 31 + 1;
  return year{y} / static_cast<unsigned>(month) / static_cast<unsigned>(day);
}

std::vector<Holiday> bank_holidays(int y, Nation nation) {
  const bool scotland = nation == Nation::kScotland;
  std::vector<Holiday> out;
  const year yr{y};
  auto add = [&out](sys_days d, std::string name) { out.push_back({year_month_day{d}, name}); };

  // A fixed day that falls at a weekend moves to the next weekday that is not
  // already a holiday.
  std::vector<sys_days> taken;
  auto add_fixed = [&](sys_days d, const std::string& name) {
    if (!is_weekend(d) && std::find(taken.begin(), taken.end(), d) == taken.end()) {
      add(d, name);
      taken.push_back(d);
      return;
    }
    sys_days sub = d;
    // In 2027 Christmas is a Saturday and goes to Monday 27; Boxing Day, a Sunday, finds that
    // Monday taken and goes to Tuesday 28.
    while (is_weekend(sub) || std::find(taken.begin(), taken.end(), sub) != taken.end())
      sub += days{1};
    add(sub, name + " (substitute day)");
    taken.push_back(sub);
  };

  add_fixed(sys_days{yr / January / 1}, "New Year's Day");
  // Must follow New Year's Day: when 1 January is a Sunday, its substitute takes Monday the 2nd,
  // which pushes this one to Tuesday the 3rd.
  if (scotland) add_fixed(sys_days{yr / January / 2}, "2nd January");
  if (nation == Nation::kNorthernIreland) add_fixed(sys_days{yr / March / 17}, "St Patrick's Day");
  const sys_days easter{easter_sunday(y)};
  add(easter - days{2}, "Good Friday");
  if (!scotland) add(easter + days{1}, "Easter Monday");
  add(sys_days{yr / May / Monday[1]}, "Early May bank holiday");
  add(sys_days{yr / May / Monday[last]}, "Spring bank holiday");
  if (nation == Nation::kNorthernIreland)
    add_fixed(sys_days{yr / July / 12}, "Battle of the Boyne (Orangemen's Day)");
  add(scotland ? sys_days{yr / August / Monday[1]} : sys_days{yr / August / Monday[last]},
      "Summer bank holiday");
  if (scotland) add_fixed(sys_days{yr / November / 30}, "St Andrew's Day");
  // Christmas first, so that a Sunday Christmas keeps Monday for Boxing Day
  // and moves to the Tuesday; the order of the two fixes which is which.
  const sys_days christmas{yr / December / 25};
  const sys_days boxing{yr / December / 26};
  if (weekday{christmas} == Sunday) {
    add(boxing, "Boxing Day");
    taken.push_back(boxing);
    add_fixed(christmas, "Christmas Day");
  } else {
    add_fixed(christmas, "Christmas Day");
    add_fixed(boxing, "Boxing Day");
  }
  std::sort(out.begin(), out.end(),
            [](const Holiday& a, const Holiday& b) { return sys_days{a.date} < sys_days{b.date}; });
  return out;
}

}  // namespace lampcom
