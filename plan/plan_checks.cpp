/*
 * Checks the bytes of a plan file and returns its complaints as lines of text, none when nothing
 * is found. check_plan decodes the bytes, finds the start date and runs separate checks of the
 * name, the days, the clock change dates and the switch tables. They append to one shared list,
 * each finding dated with the day it concerns or with the smallest or largest possible date, and a
 * sort by that date sets the final order. Without a start date only the tables are checked.
 * closed_days supplies the holidays that the day check looks up.
 */
#include "plan/plan_checks.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <optional>
#include <stdexcept>

#include "model/blend_names.h"
#include "model/calendar.h"
#include "model/iso_date.h"
#include "plan/bank_holidays.h"
#include "plan/clock_changes.h"
#include "plan/plan_file.h"
#include "text/letter_case.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// A finding with the day it is about, so that the lines come out in the
// order of the year; findings about the whole file come first.
struct Finding {
  // sys_days::min() stands for the whole file; sys_days::max() puts the clock change and table
  // findings after the days.
  sys_days when;
  std::string text;
};

std::string base_name(std::string_view name) {
  const auto slash = name.rfind('/');
  return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

// .MYY: a month character 1-9, A-C and two digits.
std::optional<int> extension_month(std::string_view ext) {
  // A month letter must be a capital, so check_name converts the extension first. ".326" gives 3
  // and ".C26" gives 12.
  if (ext.size() != 4 || ext[0] != '.') return std::nullopt;
  const char m = ext[1];
  if (!(ext[2] >= '0' && ext[2] <= '9' && ext[3] >= '0' && ext[3] <= '9')) return std::nullopt;
  if (m >= '1' && m <= '9') return m - '0';
  if (m >= 'A' && m <= 'C') return 10 + (m - 'A');
  return std::nullopt;
}

void check_name(std::string_view file_name, const ControlData& d, const Date& start,
                std::vector<Finding>& out) {
  const std::string base = base_name(file_name);
  const std::string expected = start_date_extension(d.start_date_text);
  const auto dot = base.rfind('.');
  // A name without a dot gets an empty extension, which extension_month refuses like any other
  // that is not .MYY.
  const std::string ext = dot == std::string::npos ? "" : upper(base.substr(dot));
  if (ext == expected) return;
  const auto month = extension_month(ext);
  if (!month) {
    out.push_back({sys_days::min(), "the name does not end in .MYY (the start month and year; " +
                                        expected + " for this start date)"});
    return;
  }
  // std::stoi cannot throw here: extension_month has already required two digits after the month
  // character.
  out.push_back(
      {sys_days::min(), "start date " + weekday_date_text(start) + " does not match the name's " +
                            ext + " (" + month_name(*month) + " " +
                            std::to_string(weekday_year(std::stoi(ext.substr(2)))) + ")"});
}

void check_tables(const SwitchRecords& records, std::vector<Finding>& out) {
  const sys_days after_days = sys_days::max();  // table findings follow the days
  for (int t = 1; t <= kTables; ++t) {
    const SwitchRecord& r = records[t - 1];
    // Only cycles that switch off after they switch on are compared below, since the overlap test
    // relies on that. Each keeps its own number, because skipped cycles make the index differ from
    // it.
    std::vector<std::pair<int, Cycle>> forward;
    for (int c = 1; c <= kCycles; ++c) {
      const Cycle cycle = switch_cycle(r, c);
      if (cycle.empty) continue;
      const std::string where = "table " + std::to_string(t) + " cycle " + std::to_string(c);
      if (!cycle.valid) {
        out.push_back({after_days, where + ": the bytes " + cycle.text + " are not switch times"});
      } else if (cycle.off_minutes < cycle.on_minutes) {
        out.push_back({after_days, where + ": " + cycle.text + " runs backwards"});
      } else if (cycle.off_minutes == cycle.on_minutes) {
        out.push_back({after_days, where + ": " + cycle.text + " switches off as it switches on"});
      } else {
        forward.emplace_back(c, cycle);
      }
    }
    for (std::size_t i = 0; i < forward.size(); ++i)
      for (std::size_t j = i + 1; j < forward.size(); ++j) {
        const Cycle& a = forward[i].second;
        const Cycle& b = forward[j].second;
        // Both comparisons are strict, so cycles that only touch do not overlap: 08:00-09:00 and
        // 09:00-10:00 fail on 540 < 540. With 08:30-09:30 as the second, 480 < 570 and 510 < 540
        // both hold.
        if (a.on_minutes < b.off_minutes && b.on_minutes < a.off_minutes)
          out.push_back({after_days, "table " + std::to_string(t) + ": cycles " +
                                         std::to_string(forward[i].first) + " (" + a.text +
                                         ") and " + std::to_string(forward[j].first) + " (" +
                                         b.text + ") overlap"});
      }
  }
}

// Days in a row with the same complaint become one line.
class Runs {
 public:
  // Holds a reference, so `out` must outlive the object. Destruction writes nothing: the owner
  // calls close() after the last day, or the final run is lost.
  explicit Runs(std::vector<Finding>& out) : out_(out) {}
  void day(sys_days d, const std::string& complaint) {
    // A run goes on only with the same text on the very next day. Monday to Wednesday with one
    // complaint give one line; a free Thursday and the same complaint on Friday start a second.
    if (open_ && complaint == complaint_ && d == last_ + days{1}) {
      last_ = d;
      return;
    }
    close();
    open_ = true;
    first_ = last_ = d;
    complaint_ = complaint;
  }
  void close() {
    if (!open_) return;
    std::string when = weekday_date_text(Date{first_});
    if (last_ != first_) when += " - " + weekday_date_text(Date{last_});
    // Dated with the first day but added only when the run ends, possibly after findings about
    // later days; the sort in check_plan puts it back in place.
    out_.push_back({first_, when + ": " + complaint_});
    open_ = false;
  }

 private:
  std::vector<Finding>& out_;
  bool open_ = false;
  sys_days first_{}, last_{};
  std::string complaint_;
};

void check_days(const Plan& plan, const Date& start, const CheckOptions& options,
                std::vector<Finding>& out) {
  const ControlData& d = plan.data;
  const auto holidays = closed_days(static_cast<int>(start.year()), options);
  Runs empty_tables(out), bad_values(out), term_days(out);
  // Gives the reference below something to bind to when there are no term dates, without copying
  // the vector.
  static const std::vector<bool> no_school_days;
  const std::vector<bool>& school_days = options.terms ? options.terms->open : no_school_days;
  const sys_days terms_from = options.terms ? sys_days{options.terms->start} : sys_days{};
  bool any_table = false;
  // Decoded once: a table's switch times are the same every day it runs.
  std::array<bool, kTables> timed{};
  // A plan without tables counts each table as timed, so that its days are not reported for switch
  // times it cannot hold.
  for (int t = 0; t < kTables; ++t) timed[t] = !plan.has_tables() || has_switch_times(d.records[t]);
  for (sys_days day{start}; day < sys_days{end_date(start)}; day += days{1}) {
    const Date date{day};
    const Slot slot{static_cast<int>(static_cast<unsigned>(date.month())),
                    static_cast<int>(static_cast<unsigned>(date.day()))};
    const int v = slot_value(d, slot);
    const std::chrono::weekday wd{day};
    // Stands before the skip of days without a table, since a school day without one is itself a
    // finding. The test against terms_from comes before the cast to std::size_t, which would turn
    // a negative count into a huge one. Days beyond the end of the vector are not judged.
    if (options.terms && day >= terms_from && wd != Saturday && wd != Sunday &&
        static_cast<std::size_t>((day - terms_from).count()) < school_days.size()) {
      // The index counts calendar days, weekends included: two days after the start of the terms
      // is entry 2.
      const bool school_day = school_days[static_cast<std::size_t>((day - terms_from).count())];
      if (school_day && v == 0)
        term_days.day(day, "no switch table on a school day of the term dates");
      if (!school_day && v != 0)
        term_days.day(day, "table " + std::to_string(v) + " runs on a day the term dates close");
    }
    if (v == 0) continue;
    // Must leave the loop body here, as `timed` below has entries for tables 1 to kTables only.
    if (v > kTables) {
      bad_values.day(day, "the day holds " + std::to_string(v) + ", not a switch table (0-4)");
      continue;
    }
    // Set after the range test, so a schedule holding nothing but bad values is still reported as
    // having no switch table.
    any_table = true;
    const std::string table = "table " + std::to_string(v);
    const std::chrono::weekday w{day};
    if (w == Saturday || w == Sunday)
      out.push_back({day, weekday_date_text(date) + ": " + table + " runs on a " +
                              (w == Saturday ? "Saturday" : "Sunday")});
    if (const auto h = holidays.find(day); h != holidays.end())
      out.push_back(
          {day, weekday_date_text(date) + ": " + table + " runs on " +
                    (h->second.bank_holiday   ? "a bank holiday (" + h->second.name + ")"
                     : h->second.name.empty() ? std::string("a holiday (from the holiday list)")
                                              : "a holiday (" + h->second.name + ")")});
    if (!timed[v - 1]) empty_tables.day(day, table + " has no switch times");
  }
  // Writes out the runs that were still open on the last day.
  empty_tables.close();
  bad_values.close();
  term_days.close();
  if (!any_table) out.push_back({sys_days::min(), "no day of the schedule has a switch table"});

  // Slots for days the months of this schedule do not have.
  for (int m = 1; m <= 12; ++m)
    for (int dd = 1; dd <= 32; ++dd) {
      const Slot slot{m, dd};
      // Passes over the start date's own slots and the days that exist, which the loop above has
      // dealt with. What remains are slots such as 30 February.
      if (is_start_date_slot(slot) || slot_date(start, slot)) continue;
      const int v = slot_value(d, slot);
      if (v == 0) continue;
      // The slot has no date of its own, so the finding is dated the first of its month and sorts
      // in there.
      const Date first{slot_date(start, Slot{m, 1}).value()};
      out.push_back({sys_days{first}, "day " + std::to_string(dd) + " of " + month_name(m) + " " +
                                          std::to_string(static_cast<int>(first.year())) +
                                          " holds " + std::to_string(v) +
                                          ", but the month has no such day"});
    }
}

const char* kDirectionWords[2] = {"back", "forward"};

// Compares the file's BST and GMT dates with the changes of the chosen time zone. options.zones is
// used without a test, so it must be set for a plan that has a start date.
void check_changeovers(const ControlData& d, const Date& start, const CheckOptions& options,
                       std::vector<Finding>& out) {
  const sys_days after_days = sys_days::max();
  std::optional<Date> forward, back;
  try {
    // A schedule can run on into the next calendar year, so two years are asked for and then cut
    // to the schedule's days.
    for (const ClockChange& c : options.zones->clock_changes(
             options.zone, static_cast<int>(start.year()), static_cast<int>(start.year()) + 1)) {
      if (sys_days{c.day} < sys_days{start} || sys_days{c.day} >= sys_days{end_date(start)})
        continue;
      // The first change in each direction is kept; later ones are ignored.
      auto& slot = c.forward ? forward : back;
      if (!slot) slot = c.day;
    }
  } catch (const std::runtime_error& e) {
    // An unknown or unreadable zone becomes a finding, so the results of the other checks still
    // reach the caller.
    out.push_back({after_days, std::string("the clock changes cannot be checked: ") + e.what()});
    return;
  }
  // Dereferences its argument, so callers test that the day is there first.
  auto when = [](const std::optional<Date>& day) { return weekday_date_text(*day); };
  const bool no_bst = changeover_is_empty(d.block(385), d.block(386));
  const bool no_gmt = changeover_is_empty(d.block(387), d.block(388));
  // With both dates missing, one line covers them, and there is none at all when the zone's clocks
  // do not change within the schedule.
  if (no_bst && no_gmt) {
    if (forward && back)
      out.push_back({after_days, "no BST/GMT changeover dates (the clocks go forward on " +
                                     when(forward) + " and back on " + when(back) + ")"});
    else if (forward || back)
      out.push_back({after_days, std::string("no BST/GMT changeover dates (the clocks go ") +
                                     kDirectionWords[forward ? 1 : 0] + " on " +
                                     when(forward ? forward : back) + ")"});
    return;
  }
  struct Which {
    const char* label;
    int byte;
    bool is_forward;
    const std::optional<Date>& expected;
  };
  for (const Which& w : {Which{"BST", 385, true, forward}, Which{"GMT", 387, false, back}}) {
    const std::uint8_t m = d.block(w.byte), dd = d.block(w.byte + 1);
    const std::string direction = kDirectionWords[w.is_forward ? 1 : 0];
    if (changeover_is_empty(m, dd)) {
      out.push_back({after_days, "no " + std::string(w.label) + " date" +
                                     (w.expected ? " (the clocks go " + direction + " on " +
                                                       when(w.expected) + ")"
                                                 : std::string())});
      continue;
    }
    const auto md = changeover_month_day(m, dd);
    // Bytes that form no month and day, and a day that does not occur in this schedule, end in the
    // same finding.
    const auto date = md ? changeover_date(start, *md) : std::nullopt;
    if (!date) {
      char bytes[32];
      // The file has the month byte first; the text shows the day first, as its "(day, month)"
      // says.
      std::snprintf(bytes, sizeof bytes, "0x%02X 0x%02X", dd, m);
      out.push_back({after_days, std::string(w.label) + " date: the bytes " + bytes +
                                     " (day, month) are not a day of this schedule"});
      continue;
    }
    if (!w.expected) {
      out.push_back({after_days, std::string(w.label) + " date " + weekday_date_text(*date) +
                                     ": the clocks of " + options.zone + " do not go " + direction +
                                     " in this schedule's year"});
      continue;
    }
    if (sys_days{*date} != sys_days{*w.expected})
      out.push_back({after_days, std::string(w.label) + " date " + weekday_date_text(*date) +
                                     ": the clocks go " + direction + " on " + when(w.expected)});
  }
}

}  // namespace

std::map<sys_days, ClosedDay> closed_days(int first_year, const CheckOptions& options) {
  std::map<sys_days, ClosedDay> out;
  // Takes two calendar years, for a schedule that runs past December. The switch for bank holidays
  // is part of the loop condition, so turning it off skips the loop.
  for (int y = first_year; y <= first_year + 1 && options.bank_holidays; ++y)
    for (const Holiday& h : bank_holidays(y, options.nation))
      out.emplace(sys_days{h.date}, ClosedDay{h.name, true});
  for (const std::string& entry : options.extra_holidays) {
    // An entry whose first ten characters are not a date is passed over silently; is_holiday_entry
    // tells a caller beforehand.
    const auto date = parse_iso_date(entry.substr(0, 10));
    if (!date) continue;
    // Position 10 is the separator, so "2026-12-24 Staff day" gives "Staff day" and a bare date
    // gives an empty name.
    std::string name = entry.size() > 11 ? entry.substr(11) : "";
    // Replaces a bank holiday on the same date: "2027-05-03 Staff day" makes that Monday a holiday
    // of that name, no longer the Early May bank holiday.
    out.insert_or_assign(sys_days{*date}, ClosedDay{name, false});
  }
  return out;
}

bool is_holiday_entry(std::string_view entry) {
  // Requires a space or tab after the date, so "2026-12-245" is refused instead of being read as
  // 24 December.
  return parse_iso_date(entry.substr(0, 10)) &&
         (entry.size() == 10 || entry[10] == ' ' || entry[10] == '\t');
}

std::vector<std::string> check_plan(std::string_view file_name, std::span<const std::uint8_t> bytes,
                                    const CheckOptions& options) {
  // Bytes that cannot be decoded give this single line, as the other checks all need the decoded
  // plan.
  if (const auto problem = plan_bytes_problem(file_name, bytes)) return {"the file is " + *problem};
  const auto plan = plan_from_bytes(file_name, bytes);
  if (!plan)
    return {"the file cannot be read as " + std::string(plan_kind_name(plan_kind(file_name)))};
  std::vector<Finding> findings;
  if (plan->has_schedule()) {
    const ControlData& d = plan->data;
    const auto start = start_date(d);
    if (!start) {
      findings.push_back(
          {sys_days::min(), "no start date: bytes 32, 64 and 96 hold " +
                                std::to_string(d.block(32)) + ", " + std::to_string(d.block(64)) +
                                " and " + std::to_string(d.block(96)) + ", which is not a day"});
    } else {
      // The extension is compared only for plans of the control data kind.
      if (options.check_name && plan->kind == PlanKind::kControlData)
        check_name(file_name, d, *start, findings);
      check_days(*plan, *start, options, findings);
      check_changeovers(d, *start, options, findings);
    }
  }
  if (plan->has_tables()) check_tables(plan->data.records, findings);
  // Must be stable: findings with the same date keep the order in which the checks added them, so
  // clock change findings stay ahead of table findings.
  std::stable_sort(findings.begin(), findings.end(),
                   [](const Finding& a, const Finding& b) { return a.when < b.when; });
  std::vector<std::string> lines;
  for (auto& f : findings) lines.push_back(std::move(f.text));
  return lines;
}

}  // namespace lampcom
