#include "commands/due_list.h"

#include <algorithm>
#include <map>

#include "model/control_data.h"
#include "model/file_layouts.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

std::string when(const LinkRecord& r) {
  return r.local_time.substr(0, 16);
}

bool done(const LinkRecord& r) {
  return r.outcome.starts_with("done");
}

std::string plan_of(const LinkRecord& r) {
  return r.data_file.empty() ? std::string("a plan") : r.data_file;
}

// The state of one unit from its records, in time order.
void judge(FleetUnit& u, const std::vector<std::uint8_t>& plan,
           const std::vector<reg::StoredRecord>& records, const std::string& by) {
  const reg::StoredRecord* decisive = nullptr;
  bool visited = false;
  for (const auto& s : records) {
    if (s.state == reg::RecordState::kUnreadable) continue;
    const LinkRecord& r = s.record;
    if (!by.empty() && r.local_time.substr(0, 10) > by) break;
    visited = true;
    // What says which data the unit holds: a send, a check (the bytes read
    // back), a get; and a send begun that never ended, which may have left
    // anything in the unit.
    const bool unfinished =
        s.state == reg::RecordState::kBrokenOff || s.state == reg::RecordState::kUnderWay;
    const bool tells = is_send(r.operation) || r.operation == LinkOperation::kGet ||
                       (r.operation == LinkOperation::kCheck && !r.proof.empty());
    if (tells && (unfinished || !r.data.empty() || !r.proof.empty())) decisive = &s;
    if (decisive == &s && s.state == reg::RecordState::kWhole && !r.proof.empty() &&
        r.agreed == true && r.unit_number_read && r.proof == plan && done(r))
      u.last_agreed = when(r) + " " + plan_of(r);
  }
  if (plan.size() != kControlDataBytes) {
    u.due = true;
    u.reason = "no plan assigned";
    return;
  }
  u.due = true;
  if (!decisive) {
    u.reason = visited ? "visited, the plan never sent" : "never visited";
    return;
  }
  const LinkRecord& r = decisive->record;
  const reg::RecordState state = decisive->state;
  const std::string at = " (" + when(r) + ")";
  const bool sent_plan = r.data == plan;
  const bool held = !r.proof.empty() ? r.proof == plan : sent_plan;
  if (state == reg::RecordState::kBrokenOff || state == reg::RecordState::kUnderWay) {
    u.reason = "a " + std::string(operation_name(r.operation)) + " " + state_text(state) + at;
  } else if (is_send(r.operation) && !done(r) && r.proof.empty()) {
    u.reason = sent_plan ? "only a broken send" + at : "a broken send of " + plan_of(r) + at;
  } else if (r.agreed == false) {
    u.reason = "the check disagreed" + at;
  } else if (!held) {
    u.reason = "holds another plan, " + plan_of(r) + at;
  } else if (r.proof.empty() && r.operation != LinkOperation::kGet) {
    u.reason = "sent, never checked" + at;
  } else if (!r.unit_number_read) {
    u.reason = "no record read the unit's number when it was given the plan" + at;
  } else if (!done(r)) {
    u.reason = "the operation broke off: " + r.outcome + at;
  } else if (state != reg::RecordState::kWhole) {
    // The record would prove it, but is not the record as it was kept.
    u.reason = "the record of its send is " + state_text(state) + at;
  } else {
    u.due = false;
  }
}

}  // namespace

std::vector<FleetUnit> fleet_units(reg::UnitRegister& reg, const std::string& by) {
  std::map<int, reg::Assignment> assigned;
  for (auto& a : reg.assignments()) assigned[a.unit] = std::move(a);
  std::vector<FleetUnit> out;
  // The units of the sites, those retired too: a retired site's unit is
  // out of service, not a unit given a site by --assign alone.
  std::map<int, bool> of_a_site;
  for (auto& s : reg::SiteTable(reg).sites(true)) {
    of_a_site[s.unit] = true;
    if (!s.retired) out.emplace_back().site = std::move(s);
  }
  // And the units given a site or a plan by --assign alone (or by a run of
  // lampcom year over a list that was not imported).
  for (const auto& [unit, a] : assigned) {
    if ((a.site.empty() && a.plan.empty()) || of_a_site.contains(unit)) continue;
    FleetUnit u;
    u.site.name = a.site;
    u.site.unit = unit;
    out.push_back(std::move(u));
  }
  std::sort(out.begin(), out.end(), [](const FleetUnit& a, const FleetUnit& b) {
    if (a.site.code.empty() != b.site.code.empty()) return !a.site.code.empty();
    if (a.site.code != b.site.code) return a.site.code < b.site.code;
    if (a.site.name != b.site.name) return a.site.name < b.site.name;
    return a.site.unit < b.site.unit;
  });
  for (FleetUnit& u : out) {
    const auto a = assigned.find(u.site.unit);
    static const std::vector<std::uint8_t> kNone;
    const auto& plan = a == assigned.end() ? kNone : a->second.plan;
    if (a != assigned.end()) u.plan_name = a->second.plan_name;
    reg::RecordFilter filter;
    filter.unit = u.site.unit;
    judge(u, plan, reg.records(filter), by);
  }
  return out;
}

int due_list(reg::UnitRegister& reg, const std::string& by, const ListingStyle& style,
             std::ostream& out) {
  const auto units = fleet_units(reg, by);
  std::size_t due = 0;
  const bool csv = style.csv;
  if (csv)
    out << (style.byte_order_mark ? "\xEF\xBB\xBF" : "")
        << "site,unit,name,school,area,plan,reason\n";
  else
    out << "SITE       UNIT  PLAN          WHY IT IS DUE\n";
  for (const FleetUnit& u : units) {
    if (!u.due) continue;
    ++due;
    if (csv) {
      out << u.site.code << "," << u.site.unit << "," << csv_cell(u.site.name) << ","
          << csv_cell(u.site.school) << "," << csv_cell(u.site.area) << "," << csv_cell(u.plan_name)
          << "," << csv_cell(u.reason) << "\n";
      continue;
    }
    char head[64];
    std::snprintf(head, sizeof head, "%-8s  %5d  %-12s  ",
                  (u.site.code.empty() ? std::string("-") : u.site.code).c_str(), u.site.unit,
                  (u.plan_name.empty() ? std::string("-") : u.plan_name).c_str());
    out << head << shown_name(u.reason) << "\n";
  }
  if (!csv)
    out << due << " of " << units.size() << (units.size() == 1 ? " unit" : " units") << " due"
        << (by.empty() ? "" : " by " + by) << "\n";
  return due > 0 ? 1 : 0;
}

}  // namespace lampcom
