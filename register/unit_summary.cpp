/*
 * Folds the register's link records into one summary per unit. A single pass hands over light
 * events, grouped by unit and in time order; a running state takes them one by one, and when the
 * unit changes it is closed: only then are the texts and bytes of its few telling records fetched
 * and its flags drawn up. Units known only from an assignment or a site go through the same
 * closing step with an empty state. A separate search finds the data a unit had been given by a
 * certain day.
 */
#include "register/unit_summary.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "model/calendar.h"
#include "model/control_data.h"
#include "model/file_layouts.h"
#include "model/iso_date.h"
#include "register/site_table.h"

namespace lampcom::reg {
namespace {

using namespace std::chrono;

constexpr double kMsPerDay = 86400000.0;
// Clock reads closer together than this say nothing of the drift.
constexpr double kShortestFitDays = 1.0 / 24;

// The day of a "yyyy-mm-dd" or "yyyy-mm-dd hh:mm" text.
std::optional<sys_days> day_of(const std::string& text) {
  const auto date = parse_iso_date(std::string_view(text).substr(0, 10));
  if (!date) return std::nullopt;
  return sys_days{*date};
}

// The last day of the twelve months the data's schedule covers.
std::optional<sys_days> plan_end(const std::vector<std::uint8_t>& data) {
  // Data too short for a full set has no end date, which also keeps the copy below within its
  // bounds.
  if (data.size() < kControlDataBytes) return std::nullopt;
  ControlData d;
  std::copy_n(data.begin(), kScheduleBlockSize, d.schedule_block.begin());
  decode_start_date_and_changeover_dates(d);
  int dd = 0, mm = 0, yy = 0;
  if (std::sscanf(d.start_date_text.c_str(), "%2d:%2d:%2d", &dd, &mm, &yy) != 3)
    return std::nullopt;
  const year_month_day start{year{weekday_year(yy)}, month{static_cast<unsigned>(mm)},
                             day{static_cast<unsigned>(dd)}};
  // Refuses dates the calendar lacks, such as 31:02.
  if (!start.ok()) return std::nullopt;
  // A start on 5 April 2024 ends on 4 April 2025. From 29 February 2024 the same day of 2025 does
  // not exist; the conversion carries it to 1 March, so the end is 28 February.
  return sys_days{start + years{1}} - days{1};
}

// Least squares over (days, seconds off).
std::optional<double> fitted_drift(const std::vector<std::pair<double, double>>& points) {
  if (points.size() < 2) return std::nullopt;
  // Takes the points in time order: the first and last give the span.
  if (points.back().first - points.front().first < kShortestFitDays) return std::nullopt;
  double sx = 0, sy = 0, sxx = 0, sxy = 0;
  const double n = static_cast<double>(points.size());
  for (const auto& [x, y] : points) {
    sx += x;
    sy += y;
    sxx += x * x;
    sxy += x * y;
  }
  const double den = n * sxx - sx * sx;
  if (std::fabs(den) < 1e-12) return std::nullopt;
  // The slope, in seconds a day. Points (0, 0), (10, 5), (20, 10) give den 3 * 500 - 30 * 30 = 600
  // and (3 * 250 - 30 * 15) / 600 = 0.5.
  return (n * sxy - sx * sy) / den;
}

}  // namespace

std::string days_text(long days) {
  return std::to_string(days) + (days == 1 || days == -1 ? " day" : " days");
}

long data_checksum(const std::vector<std::uint8_t>& data) {
  long sum = 0;
  // Bytes past the control data are left out, and shorter data sums what there is: none gives 0. A
  // block that begins 0x53 0x01 0x02 adds 3 for them.
  for (std::size_t i = 0; i < data.size() && i < kControlDataBytes; ++i)
    sum += (i < kScheduleBlockSize && data[i] == 0x53) ? 0 : data[i];
  return sum;
}

namespace {

// One unit's records as they come, in time order.
struct UnitPass {
  UnitSummary u;
  std::int64_t last_row = 0;
  // The last finished send or get that carried data; a failed one leaves it in place and raises a
  // doubt.
  std::optional<UnitEvent> held;
  std::optional<UnitEvent> doubt;  // the operation after which nothing is known
  std::optional<bool> last_agreed;
  bool send_broke = false;
  std::vector<std::pair<double, double>> points;
  std::optional<double> earlier_drift;  // fitted before the last reset

  // Called only for a clock reading. One without a number of seconds is a gross error: it cannot
  // join the line, so the fit starts again after it.
  void point(const UnitEvent& e) {
    if (e.clock_error)
      points.emplace_back(e.utc_ms / kMsPerDay, static_cast<double>(*e.clock_error));
    else
      points.clear();
  }
  // Readings before and after a reset do not lie on one line, so the old ones are fitted first and
  // then dropped. With to_zero the reset itself is the first new point: a reading of 5 s ten days
  // later already gives 0.5 s a day.
  void reset(const UnitEvent& e, bool to_zero) {
    if (const auto d = fitted_drift(points)) earlier_drift = d;
    points.clear();
    if (to_zero) points.emplace_back(e.utc_ms / kMsPerDay, 0.0);
  }

  void take(const UnitEvent& e) {
    last_row = e.row;
    const bool data_op = is_send(e.operation) || e.operation == LinkOperation::kGet;
    if (e.has_data && data_op) {
      // Finished data settles earlier doubts; this must come before the check below, which may
      // raise a new one for this same event.
      if (e.done) {
        held = e;
        doubt.reset();
      } else {
        doubt = e;
      }
      send_broke = !e.done;
    }
    if (e.agreed) last_agreed = e.agreed;
    // A doubt already standing is kept, so the summary names what raised it first.
    if (e.agreed == false && !doubt) doubt = e;
    const bool read = e.unit_number_read && (e.clock_error || e.gross_error);
    if (read) {
      u.clock_error = e.clock_error;
      u.clock_gross = e.gross_error;
    }
    if (e.clock_before_reset) {
      // Read, then set from the PC's: the error is the drift up to here.
      if (read) point(e);
      if (e.done || e.operation == LinkOperation::kAllInOne) {
        reset(e, true);
        u.clock_error = 0;
        u.clock_gross = false;
      }
      // Leaves here so that the resets below do not drop the zero point and the old error is not
      // added after it.
      return;
    }
    if (e.operation == LinkOperation::kClockReset && e.done) reset(e, true);
    // No zero is assumed here: the error read with the operation becomes the first point, added
    // below, so the reset has to come before it.
    if (e.operation == LinkOperation::kAllInOne && e.clock_error.has_value()) reset(e, false);
    if (read) point(e);
  }
};

// The size of a clock error, for any number a record may hold (a merged
// one too: the most negative long has no positive of its own).
unsigned long seconds_off(long error) {
  // The subtraction is unsigned and wraps: for -45 it gives 45.
  return error < 0 ? 0UL - static_cast<unsigned long>(error) : static_cast<unsigned long>(error);
}

// Runs once per unit, after its last event. `assigned` is null for a unit without an assignment;
// without `today` the flags that count days are left out.
void finish(UnitRegister& reg, UnitPass& p, const Assignment* assigned,
            const std::optional<sys_days>& today) {
  UnitSummary& u = p.u;
  if (assigned) {
    u.site = assigned->site;
    u.plan_name = assigned->plan_name;
    if (!assigned->plan.empty()) u.plan_checksum = data_checksum(assigned->plan);
  }
  // Row 0 means no event came: the last contact stays empty.
  if (p.last_row) u.last_contact = reg.texts_of(p.last_row).local_time.substr(0, 16);
  u.drift_per_day = fitted_drift(p.points);
  // Too few readings since the last reset: the drift fitted before it still serves.
  if (!u.drift_per_day) u.drift_per_day = p.earlier_drift;
  if (p.held) {
    const RecordTexts t = reg.texts_of(p.held->row);
    HeldData h;
    h.record_id = t.id;
    h.date = t.local_time.substr(0, 16);
    h.operation = t.operation;
    h.data_file = t.data_file;
    if (auto stored = reg.record_of(t.id)) {
      h.data = std::move(stored->record.data);
      h.state = stored->state;
    }
    h.checksum = data_checksum(h.data);
    h.agreed = p.held->agreed;
    // A missing seal alone raises no doubt, since records of a schema 1 register have none.
    if (h.state != RecordState::kWhole && h.state != RecordState::kUnsealed)
      u.held_doubt = "the record of its data is " + state_text(h.state);
    u.held = std::move(h);
  }
  // A doubt about the stored record itself goes first and is not overwritten.
  if (p.doubt && u.held_doubt.empty()) {
    const RecordTexts t = reg.texts_of(p.doubt->row);
    const std::string what =
        std::string(operation_name(t.operation)) + " of " + t.local_time.substr(0, 16);
    u.held_doubt = p.doubt->done ? "the check of the " + what + " disagreed"
                                 : "the " + what + " ended: " + t.outcome;
  }
  if (p.last_agreed && !*p.last_agreed) u.flags.push_back("check disagreed");
  if (p.send_broke) u.flags.push_back("last send broken off");
  // The general flag is raised only when neither of the two above has told the reason.
  if (!u.held_doubt.empty() && !p.send_broke && !(p.last_agreed && !*p.last_agreed))
    u.flags.push_back("what it holds is not known");
  // Compared byte by byte, as different plans can share a checksum.
  if (assigned && !assigned->plan.empty() && u.held && assigned->plan != u.held->data)
    u.flags.push_back("holds another plan than assigned");
  if (u.held && today) {
    if (const auto end = plan_end(u.held->data)) {
      // The end is the last day covered: 0 still counts as running, -1 gives "plan ended 1 day
      // ago".
      const long left = (*end - *today).count();
      if (left < 0)
        u.flags.push_back("plan ended " + days_text(-left) + " ago");
      else if (left <= kPlanEndWarningDays)
        u.flags.push_back("plan ends in " + days_text(left));
    }
  }
  if (u.clock_gross)
    u.flags.push_back("clock on another date");
  else if (u.clock_error &&
           seconds_off(*u.clock_error) >= static_cast<unsigned long>(kClockFlagSeconds))
    u.flags.push_back("clock " + std::to_string(seconds_off(*u.clock_error)) + " s off");
  if (!u.last_contact.empty() && today) {
    if (const auto seen = day_of(u.last_contact); seen && (*today - *seen).count() > kNotSeenDays)
      u.flags.push_back("not seen since " + u.last_contact.substr(0, 10));
  }
}

}  // namespace

std::vector<UnitSummary> unit_summaries(UnitRegister& reg, const std::string& today,
                                        const std::string& since) {
  std::map<int, Assignment> assigned;
  for (auto& a : reg.assignments()) assigned[a.unit] = std::move(a);
  const auto today_day = day_of(today);
  std::optional<UnitPass> current;
  std::vector<UnitSummary> out;
  // Finishes the unit under way, if any, and makes room for the next.
  auto close = [&] {
    if (!current) return;
    const auto a = assigned.find(current->u.unit);
    finish(reg, *current, a == assigned.end() ? nullptr : &a->second, today_day);
    out.push_back(std::move(current->u));
    current.reset();
  };
  reg.each_unit_event(since, [&](const UnitEvent& e) {
    // Relies on the events coming unit by unit; a unit that came back later would be listed twice.
    if (current && current->u.unit != e.unit) close();
    if (!current) {
      current.emplace();
      current->u.unit = e.unit;
    }
    current->take(e);
  });
  // No change of unit follows the last one, so it is closed here.
  close();
  // Units assigned and never seen.
  // Not a structured binding: clang before 16 cannot capture one.
  for (auto& entry : assigned) {
    const int unit = entry.first;
    auto& a = entry.second;
    if (std::any_of(out.begin(), out.end(), [&](const UnitSummary& u) { return u.unit == unit; }))
      continue;
    UnitPass p;
    p.u.unit = unit;
    finish(reg, p, &a, today_day);
    out.push_back(std::move(p.u));
  }
  // A unit has one site in service at most: an import gives each unit one.
  // A site's unit the register knows nothing else of is listed too.
  std::map<int, std::string> code_of;
  for (auto& s : SiteTable(reg).sites(false)) code_of.emplace(s.unit, std::move(s.code));
  std::set<int> listed;
  for (const auto& u : out) listed.insert(u.unit);
  // Units with an assignment are all in `out` by now, so none is passed to finish().
  for (const auto& entry : code_of) {
    if (listed.contains(entry.first)) continue;
    UnitPass p;
    p.u.unit = entry.first;
    finish(reg, p, nullptr, today_day);
    out.push_back(std::move(p.u));
  }
  for (auto& u : out)
    if (const auto c = code_of.find(u.unit); c != code_of.end()) u.site_code = c->second;
  // The units added after the pass stand at the end until sorted.
  std::sort(out.begin(), out.end(),
            [](const UnitSummary& x, const UnitSummary& y) { return x.unit < y.unit; });
  return out;
}

// Searches without the bytes and reads them only for the record chosen.
std::optional<StoredRecord> data_given(UnitRegister& reg, int unit, const std::string& day) {
  RecordFilter filter;
  filter.unit = unit;
  filter.with_bytes = false;
  std::optional<StoredRecord> acknowledged, any_send;
  // Every record up to that day is looked at: one dated out of order hides
  // none after it.
  for (auto& s : reg.records(filter)) {
    // Dates written yyyy-mm-dd compare as text in the order of time.
    if (s.record.local_time.substr(0, 10) > day || !s.has_data) continue;
    if (s.state == RecordState::kBrokenOff || s.state == RecordState::kUnderWay) continue;
    const LinkOperation op = s.record.operation;
    const bool done = s.record.outcome.rfind("done", 0) == 0;
    // Each match replaces the one before, so the last stands. An acknowledged send of March is
    // preferred to an unchecked one of May.
    if (done && (op == LinkOperation::kGet || (is_send(op) && s.record.agreed.value_or(false))))
      acknowledged = s;
    if (is_send(op)) any_send = s;
  }
  auto chosen = acknowledged ? acknowledged : any_send;
  if (!chosen) return chosen;
  return reg.record_of(chosen->record.id);
}

}  // namespace lampcom::reg
