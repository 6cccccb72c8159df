/*
 * Draws the fleet as a PDF of grouped rows, one row for each unit that fleet_units returns.
 * fleet_sheet_command checks the options, opens the register read-only and hands it to sheet_of,
 * which joins each unit's due state with its summary by unit number. The finished sheet is
 * rendered, written and, if asked, printed, in that order, since printing works from the written
 * file. An exception once the register is being opened becomes a refusal with status 2.
 */
#include "commands/fleet_sheet_command.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "commands/calendar_command.h"
#include "commands/command_files.h"
#include "commands/command_run.h"
#include "commands/due_list.h"
#include "model/iso_date.h"
#include "options/command_args.h"
#include "plan/plan_file.h"
#include "register/register_location.h"
#include "register/sqlite_handle.h"
#include "register/unit_summary.h"
#include "renderers/fleet_sheet.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

// The options of `lampcom units` that go with --sheet.
// The options of `lampcom units` that the sheet reads; the help is units'.
struct SheetArgs {
  std::optional<std::string> register_file, output, today;
  bool sheet = false, print = false;
};

// Each entry is tied to a field of `a`, which the parse fills in, so `a` has to live as long as
// the table is used.
std::array<BoundOption, 7> sheet_options(SheetArgs& a) {
  return {
      flag({"--sheet", 0, false, {}, {}}, a.sheet),
      value({"--register", 0, true, "FILE", {}}, a.register_file),
      value({"--output", 'o', true, "FLEET.pdf", {}}, a.output),
      flag({"--print", 0, false, {}, {}}, a.print),
      value({"--today", 0, true, "DATE", {}}, a.today),
      answered(kHelpOption),
      answered(kVersionOption),
  };
}

// Both the group's title and its key in the map. The other area titles start with "Area: ", so no
// area's name can clash with it.
constexpr const char* kNoArea = "No area given";

// The sign is printed for positive values too: 0.5 gives "+0.50 s/day". A missing drift gives an
// empty text, not a zero.
std::string drift_text(const std::optional<double>& d) {
  if (!d) return {};
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f s/day", *d);
  return text;
}

std::string joined(const std::vector<std::string>& list) {
  std::string out;
  for (const auto& s : list) out += (out.empty() ? "" : "; ") + s;
  return out;
}

// A flag of the register's list that the reason a unit is due says
// already: the row has room for one of them.
bool says_the_same(const std::string& flag, const std::string& reason) {
  // These texts must keep step with the reasons judge writes for the due list. "only a broken
  // send" and "a broken send of ..." differ at the start, so that one is searched for anywhere in
  // the reason. A reworded reason would put the same fact in the row twice.
  return (flag == "check disagreed" && reason.starts_with("the check disagreed")) ||
         (flag == "last send broken off" && reason.find("broken send") != std::string::npos) ||
         (flag.starts_with("holds another plan") && reason.starts_with("holds another plan"));
}

// The records the register holds and the time of the last.
std::string records_state(reg::UnitRegister& r) {
  // max over no rows is NULL, which coalesce makes an empty text, so an empty register reads "0
  // records" with no time.
  reg::Statement st(r.database(), "SELECT count(*), coalesce(max(local_time), '') FROM records");
  if (!st.step()) return {};
  const auto n = st.integer(0);
  const std::string last = st.text(1).substr(0, 16);
  return std::to_string(n) + (n == 1 ? " record" : " records") +
         (last.empty() ? std::string() : ", the last of " + last);
}

FleetSheet sheet_of(reg::UnitRegister& r, const std::string& path, const std::string& today) {
  const auto units = fleet_units(r, "");
  std::map<int, reg::UnitSummary> summaries;
  for (auto& s : reg::unit_summaries(r, today)) summaries.emplace(s.unit, std::move(s));
  // By area where the sites give one; else by school where a school has
  // more than one unit; else one list.
  bool by_area = false;
  std::map<std::string, int> per_school;
  for (const auto& u : units) {
    by_area = by_area || !u.site.area.empty();
    ++per_school[u.site.school];
  }
  const bool by_school = !by_area && std::any_of(per_school.begin(), per_school.end(),
                                                 [](const auto& s) { return s.second > 1; });
  std::map<std::string, FleetGroup> groups;
  std::size_t due = 0;
  for (const auto& u : units) {
    FleetRow row;
    row.site = u.site.code.empty() ? u.site.name : u.site.code;
    row.unit = std::to_string(u.site.unit);
    row.school = u.site.school.empty() ? u.site.name : u.site.school;
    row.plan = u.plan_name.empty() ? "none" : u.plan_name;
    // The first 16 characters are the time: "2027-07-20 10:30 NORTH012.927" becomes "2027-07-20
    // 10:30", without the plan's name.
    row.last_agreed = u.last_agreed.empty() ? "none" : u.last_agreed.substr(0, 16);
    row.due = u.due;
    std::vector<std::string> flags;
    if (u.due) flags.push_back(u.reason);
    if (const auto s = summaries.find(u.site.unit); s != summaries.end()) {
      row.drift = drift_text(s->second.drift_per_day);
      // Flags are filtered only for a unit that is due; for the others no reason was put in the
      // list, so there is nothing to repeat.
      for (const auto& f : s->second.flags)
        if (!u.due || !says_the_same(f, u.reason)) flags.push_back(f);
    }
    row.flags = joined(flags);
    due += u.due ? 1 : 0;
    // Stays empty when neither grouping holds, so all the rows land in one group without a title.
    std::string title;
    if (by_area) title = u.site.area.empty() ? std::string(kNoArea) : "Area: " + u.site.area;
    if (by_school) title = "School: " + row.school;
    // Creates the group at its first row. Rows keep the order of fleet_units, while the map puts
    // the groups in order of title.
    FleetGroup& g = groups[title];
    g.title = title;
    g.rows.push_back(std::move(row));
  }
  FleetSheet sheet;
  sheet.title = "Fleet of " + std::filesystem::path(path).filename().string();
  sheet.date = today;
  sheet.state = std::to_string(units.size()) + (units.size() == 1 ? " unit, " : " units, ") +
                std::to_string(due) + " due; the register " + path + " holds " + records_state(r);
  // The units without an area after the areas.
  for (auto& [title, g] : groups)
    if (title != kNoArea) sheet.groups.push_back(std::move(g));
  if (const auto none = groups.find(kNoArea); none != groups.end())
    sheet.groups.push_back(std::move(none->second));
  return sheet;
}

}  // namespace

int fleet_sheet_command(std::span<const std::string_view> args, std::ostream& out,
                        std::ostream& err) {
  SheetArgs a;
  const auto table = sheet_options(a);
  const ParsedArgs p = parse_options(args, table);
  const CommandRun run("units", err);
  if (auto status = run.usage_or_help(p, "See lampcom units --help.\n", out)) return *status;
  if (!p.operands.empty()) return run.usage("unexpected operand '" + p.operands[0] + "'");
  if (!a.output) return run.usage("--sheet needs -o FLEET.pdf");
  if (a.today && !parse_iso_date(*a.today)) return run.usage("--today needs a date as yyyy-mm-dd");
  const std::string output = *a.output;
  const std::string path = reg::register_path(a.register_file);
  std::error_code ec;
  // Looked for first, so a mistyped path gets a plain message. A query that fails sets ec instead
  // of throwing and counts as no register.
  if (!std::filesystem::exists(path, ec)) return run.refuse(path, "no register here");
  try {
    reg::UnitRegister r(path, reg::UnitRegister::Open::kReadOnly);
    const FleetSheet sheet = sheet_of(r, path, a.today.value_or(today_text()));
    const auto pdf = fleet_sheet_pdf(sheet);
    std::string reason;
    if (!write_named_file(output, pdf, reason)) return run.refuse(output, reason);
    std::size_t rows = 0;
    for (const auto& g : sheet.groups) rows += g.rows.size();
    const auto pages = fleet_sheet_pages(sheet).size();
    out << shown_name(output) << ": written, " << pages << (pages == 1 ? " page, " : " pages, ")
        << rows << (rows == 1 ? " unit" : " units") << "\n";
    if (a.print) print_pdf(output, "LAMPCOM fleet sheet", "fleet sheet");
  } catch (const std::exception& e) {
    return run.refuse(e.what());
  }
  return 0;
}

}  // namespace lampcom
