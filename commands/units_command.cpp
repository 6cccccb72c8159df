/*
 * Runs `lampcom units`: lists, assigns, exports, merges and verifies what the unit register holds.
 * units_command first rejects options that do not go together, then takes in records waiting in
 * the fallback files, then opens the register and hands it to the one action asked for, or to the
 * plain list of units. The actions --assign and --merge keep the register open for writing; the
 * others reopen it read-only. Records that could not be taken in do not stop a listing, but they
 * do change its exit status.
 */
#include "commands/units_command.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>

#include "commands/command_files.h"
#include "commands/command_run.h"
#include "commands/due_list.h"
#include "commands/site_list.h"
#include "commands/units_listing.h"
#include "model/control_data.h"
#include "model/file_layouts.h"
#include "model/iso_date.h"
#include "model/link_record_fields.h"
#include "model/name_check.h"
#include "options/command_args.h"
#include "plan/plan_file.h"
#include "register/fallback_file.h"
#include "register/register_location.h"
#include "register/site_table.h"
#include "register/sqlite_handle.h"
#include "register/unit_register.h"
#include "register/unit_summary.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

using reg::RegisterError;
using reg::StoredRecord;
using reg::UnitRegister;

// Everything is kept as typed. units_command checks the dates and unit numbers before it touches
// the register, and an empty optional means the option was not given.
struct UnitsArgs {
  std::optional<std::string> register_file, csv, since, history, assign, site, exported, at, output,
      merge, today;
  std::optional<std::string> by;
  bool wide = false, all = false, force = false, verify = false, due = false, sheet = false,
       print = false;
};

// The table writes through to the members of `a`, which must outlive it. The array's size is part
// of its type: one entry more than 21 does not compile until the number is raised.
std::array<BoundOption, 21> units_options(UnitsArgs& a) {
  return {
      value(
          {"--register", 0, true, "FILE", "the register (as LAMPCOM_REGISTER; default LAMPCOM.DB)"},
          a.register_file),
      flag_value({"--csv", 0, false, "plain",
                  "comma-separated, with a header line, for spreadsheets (with\n"
                  "the byte-order mark Excel needs; --csv=plain without)",
                  false, true},
                 a.csv),
      flag({"--wide", 0, false, {}, "every field in full, however wide"}, a.wide),
      value({"--since", 0, true, "DATE", "only the records of that day (the PC's date) and later"},
            a.since),
      value({"--history", 0, true, "UNIT", "every record of one unit"}, a.history),
      flag({"--all", 0, false, {}, "every record, those that name no unit too"}, a.all),
      value({"--assign", 0, true, "UNIT", "the plan (FILE, by its bytes) and/or --site of a unit"},
            a.assign),
      value({"--site", 0, true, "NAME", "the unit's site, with --assign"}, a.site),
      value({"--export", 0, true, "UNIT",
             "the data the unit was given on or before --at (default\n"
             "today): the last send a check acknowledged, or the last\n"
             "get, else the last send; written as a control data file"},
            a.exported),
      value({"--at", 0, true, "DATE", "the day for --export"}, a.at),
      value({"--output", 'o', true, "NAME",
             "the file --export writes (replaced only with --force);\n- for standard output"},
            a.output),
      flag({"--force", 0, false, {}, "replace an existing file"}, a.force),
      value({"--merge", 0, true, "OTHER.DB",
             "adds the records and sites of another register that this\none lacks"},
            a.merge),
      flag({"--verify",
            0,
            false,
            {},
            "walks the chain of seals: names every record changed,\n"
            "removed or put in (exit 1), or says the chain is whole"},
           a.verify),
      value({"--today", 0, true, "DATE", "the day the flags count from (default: the PC's date)"},
            a.today),
      flag({"--due",
            0,
            false,
            {},
            "the units of the sites that are not yet proven to hold\n"
            "their assigned plan, each with the reason"},
           a.due),
      value({"--by", 0, true, "DATE", "with --due: only the records of that day and earlier count"},
            a.by),
      flag({"--sheet", 0, false, {}, "the fleet drawn on A4 landscape pages as PDF (-o FLEET.pdf)"},
           a.sheet),
      flag({"--print", 0, false, {}, "with --sheet: print it with lp as well"}, a.print),
      answered(kHelpOption),
      answered(kVersionOption),
  };
}

// help_text puts the option list between this and kHelpTail, so the option texts live in
// units_options and the usage lines here are kept in step by hand.
constexpr std::string_view kHelpHead =
    "Usage: lampcom units [--register FILE] [--csv[=plain] | --wide] [--since DATE]\n"
    "       lampcom units --history UNIT|--all [--csv[=plain]|--wide] [--since DATE]\n"
    "       lampcom units --assign UNIT [FILE] [--site \"NAME\"]\n"
    "       lampcom units --export UNIT [--at yyyy-mm-dd] -o NAME.MYY [--force]\n"
    "       lampcom units --merge OTHER.DB\n"
    "       lampcom units --verify\n"
    "       lampcom units --due [--by yyyy-mm-dd] [--csv[=plain]]\n"
    "       lampcom units --sheet -o FLEET.pdf [--print] [--today yyyy-mm-dd]\n"
    "\n"
    "The unit register keeps a record of every operation of the unit link and\n"
    "the Psion link (sub-menus 3 and 4), each sealed and chained. Without an\n"
    "action, a table of the units: its site (by its code where lampcom sites\n"
    "knows it), the plan assigned to it (the last lampcom year or --assign;\n"
    "none when there is none), the day of the last contact, the data it holds\n"
    "as far as the records prove (the last send or get; not known after one\n"
    "broken off, a check that disagreed, a damaged record), its last clock error\n"
    "and drift, and the flags that call for a visit: check disagreed, holds\n"
    "another plan than assigned, plan ends in N days, clock N s off, not seen\n"
    "since. Texts from registers are shown with control characters escaped.\n"
    "--merge takes the records, assignments and sites of another register that\n"
    "this one lacks; a site held here is kept as it is, and where the other's\n"
    "differs, or its unit is another site's here, that is said on a line.\n"
    "\n"
    "--due lists every unit of a site in service (lampcom sites) that no record\n"
    "shows holding its assigned plan (the last lampcom year or --assign): sent and\n"
    "checked, the check agreed, in a record that read the unit's number (option\n"
    "6). The reason is said: never visited, only a broken send, the check\n"
    "disagreed, holds another plan, sent but never checked, no plan assigned.\n"
    "--sheet draws the fleet for the depot wall: a row a unit (site, unit, school,\n"
    "plan, last agreed send, clock drift, flags), grouped by area, the units due\n"
    "marked.\n"
    "\n";
constexpr std::string_view kHelpTail =
    "\nExit status: 0 done (no unit flagged, the chain whole); 1 a unit is flagged, a\n"
    "record not whole or left out, or --verify found something; 2 an error.\n";

// --export writes a control data file: abcdefgh.MYY.
bool is_control_data_name(const std::string& path) {
  if (path == "-") return true;  // standard output
  const auto slash = path.rfind('/');
  // Only the last part of a path is judged: "plans/NORTH.926" is tested as "NORTH.926".
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!name_check(name)) return false;
  const auto dot = name.rfind('.');
  const std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // Just these two extensions are turned away, so "NORTH.TBL" is refused; other names are left to
  // name_check.
  return ext != "SCH" && ext != "TBL";
}

// Three answers from an optional bool: no value means that no check was recorded, which is not the
// same as a check that disagreed.
std::string agreed_text(const std::optional<bool>& a) {
  return a ? (*a ? "agreed" : "disagreed") : "unchecked";
}

// The fallback files that hold something: beside the register, and the
// operator's spare one. What is there but not a file is named too, so the
// take-in refuses it aloud.
std::vector<std::string> pending_files(const std::string& path) {
  std::vector<std::string> out;
  for (const auto& f : {reg::fallback_path_for(path), reg::spare_fallback_for(path)}) {
    std::error_code ec;
    if (f.empty()) continue;
    // symlink_status does not follow links, so a link counts as something there even when its
    // target is gone.
    const auto st = std::filesystem::symlink_status(f, ec);
    if (ec || st.type() == std::filesystem::file_type::not_found) continue;
    // Only an empty regular file is passed over, as it has nothing to take in. If its size cannot
    // be read it stays on the list, and take_in gets to give the reason.
    if (st.type() == std::filesystem::file_type::regular &&
        std::filesystem::file_size(f, ec) == 0 && !ec)
      continue;
    out.push_back(f);
  }
  return out;
}

// ---- export

int export_data(UnitRegister& reg, int unit, const std::string& day, const std::string& name,
                bool force, std::ostream& out, std::ostream& err, const CommandRun& run) {
  // The record's state is judged before the size of its data, so a damaged record is reported as
  // damaged and not as no data given. An unsealed record may be exported; other states than whole
  // and unsealed may not.
  const auto given = reg::data_given(reg, unit, day);
  if (given && given->state != reg::RecordState::kWhole &&
      given->state != reg::RecordState::kUnsealed) {
    // refuse() is called for its message alone. The status is 1, which the help text gives for a
    // record that is not whole, so its return value is dropped.
    run.refuse("the record of unit " + std::to_string(unit) + "'s data (" + given->record.id +
               ") is " + reg::state_text(given->state) + "; not exported");
    return 1;
  }
  if (!given || given->record.data.size() != kControlDataBytes)
    return run.refuse("unit " + std::to_string(unit) + " was given no data on or before " + day);
  // The register holds the data without the closing end-of-file byte, so it is put back to make a
  // complete file; assign takes the same byte off on the way in.
  std::vector<std::uint8_t> file = given->record.data;
  file.push_back(kDosEndOfFile);
  const LinkRecord& r = given->record;
  // The account of the data names the operation, its time and its file. A get has no check to
  // report, so it says "got from the unit" where a send says agreed, disagreed or unchecked.
  const std::string what = std::to_string(file.size()) + " bytes: the data of the " +
                           std::string(operation_name(r.operation)) + " of " + r.local_time + " (" +
                           r.data_file + ", " +
                           (r.operation == LinkOperation::kGet ? std::string("got from the unit")
                                                               : agreed_text(r.agreed)) +
                           ")";
  if (name == "-") {
    // The file itself on standard output, for a pipe; what it is, aside.
    out.write(reinterpret_cast<const char*>(file.data()),
              static_cast<std::streamsize>(file.size()));
    // Said written only once standard output has taken it; why it did not
    // is said as the command ends.
    if (!out.flush()) return 2;
    err << "standard output: written, " << what << "\n";
    return 0;
  }
  std::error_code ec;
  // If exists() itself fails it answers false, and write_named_file is left to find the trouble
  // and give its reason.
  if (!force && std::filesystem::exists(name, ec))
    return run.refuse(name, "exists already (--force replaces it)");
  std::string reason;
  if (!write_named_file(name, file, reason)) return run.refuse(name, reason);
  out << shown_name(name) << ": written, " << what << "\n";
  return 0;
}

// ---- assign

int assign(UnitRegister& reg, int unit, const ParsedArgs& p, const std::optional<std::string>& site,
           std::ostream& out, const CommandRun& run) {
  // Stays empty when only --site is given. units_command has made sure that a file or a site is
  // there, and both may be given at once.
  std::optional<std::vector<std::uint8_t>> plan;
  std::string plan_name;
  if (!p.operands.empty()) {
    plan_name = p.operands[0];
    std::string reason;
    auto bytes = read_plan_file(plan_name, reason);
    // `reason` is replaced only when the file was read but has the wrong size; if the reading
    // failed, the reader's own words are kept for the refusal below.
    if (bytes && bytes->size() != kControlDataFileSize) reason = "not a control data file";
    if (!bytes || bytes->size() != kControlDataFileSize) return run.refuse(plan_name, reason);
    // Cut to the bytes the register keeps, so that the plan can be compared with data that was
    // sent or got, which is held without the closing byte too.
    bytes->resize(kControlDataBytes);
    plan = std::move(*bytes);
    // The directory goes only after the file has been read under its full name: "plans/NORTH.926"
    // is recorded as NORTH.926.
    const auto slash = plan_name.rfind('/');
    if (slash != std::string::npos) plan_name = plan_name.substr(slash + 1);
  }
  using namespace std::chrono;
  // The time of the assignment is passed as milliseconds since the system clock's epoch.
  reg.assign(unit, plan, plan_name, site,
             duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  out << "unit " << unit << ":";
  if (plan)
    out << " plan " << shown_name(plan_name) << " (checksum " << reg::data_checksum(*plan) << ")";
  if (site) out << " site " << shown_name(*site);
  out << "\n";
  return 0;
}

// ---- merge

// A site's field as the sites list shows it.
std::string site_field(const reg::Site& s, const std::string& column) {
  // `column` is a name that Site::differences gives. The unit and the retired state are shown
  // bare, the texts in quotes.
  if (column == "unit") return std::to_string(s.unit);
  if (column == "retired") return s.retired ? "retired" : "in service";
  if (column == "notes") {
    // Joined as "a=1; b=2", with the separator left out before the first note.
    std::string notes;
    for (const auto& [c, v] : s.notes) notes += (notes.empty() ? "" : "; ") + c + "=" + v;
    return "\"" + shown_name(notes) + "\"";
  }
  // A column that matches none of these names is shown as the area, so a new text column in
  // Site::differences needs its own branch here.
  const std::string& text = column == "name"     ? s.name
                            : column == "school" ? s.school
                            : column == "nation" ? s.nation
                            : column == "terms"  ? s.terms
                            : column == "tables" ? s.tables
                                                 : s.area;
  return "\"" + shown_name(text) + "\"";
}

// What came in, and every site of the other that was not taken as it is
// there, one line each: a site here is never changed by another's.
int report_merge(const reg::MergeResult& merged, const std::string& other, std::ostream& out,
                 const CommandRun& run) {
  // The other register's name and texts go through shown_name before they are printed, since they
  // come from outside this register.
  const std::string name = shown_name(other);
  const reg::SiteMerge& sites = merged.sites;
  out << name << ": " << merged.added << " records added";
  if (sites.theirs)
    out << ", " << sites.added.size() << (sites.added.size() == 1 ? " site" : " sites") << " added";
  if (merged.left_out) out << ", " << merged.left_out << " left out (not readable or changed)";
  out << "\n";
  // One line for each site that is in both registers with different fields, giving their value and
  // then ours, as in: has unit 12 (here 14).
  for (const auto& [here, theirs] : sites.differing) {
    out << "site " << here.code << " kept as it is here; " << name << " has";
    const auto columns = here.differences(theirs);
    for (std::size_t i = 0; i < columns.size(); ++i)
      out << (i ? ", " : " ") << columns[i] << " " << site_field(theirs, columns[i]) << " (here "
          << site_field(here, columns[i]) << ")";
    out << "\n";
  }
  // The pairs here hold their site first and ours second, the reverse of `differing` above;
  // swapping the names would still compile and report the wrong site.
  for (const auto& [theirs, here] : sites.unit_taken)
    out << "site " << theirs.code << " of " << name << " not added: its unit " << theirs.unit
        << " is site " << here.code << "'s here\n";
  // This code failed the test for a site code and may hold anything, so unlike the codes above it
  // is quoted and escaped.
  for (const auto& code : sites.not_sites)
    out << "site \"" << shown_name(code) << "\" of " << name
        << " left out: not a site (a code of 1 to 8 letters and digits, a unit from 0 to "
        << kLargestUnitNumber << ")\n";
  // These lines are refusals in form only: the merge has already been done, and the status comes
  // from the return below.
  for (const auto& id : merged.left_out_ids)
    run.refuse("record " + id + " of " + other + " left out");
  // Status 1 tells a script that the merge was not complete, even though the records that could be
  // taken were added.
  return merged.left_out || !sites.clean() ? 1 : 0;
}

}  // namespace

int units_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  UnitsArgs a;
  const auto table = units_options(a);
  const ParsedArgs p = parse_options(args, table);
  const CommandRun run("units", err);
  if (auto status = run.usage_or_help(p, help_text(kHelpHead, table, kHelpTail), out))
    return *status;
  // At most one action may be given. None at all is valid too and means the plain table of units
  // at the end.
  int actions = 0;
  for (bool given : {a.history.has_value(), a.all, a.assign.has_value(), a.exported.has_value(),
                     a.merge.has_value(), a.verify, a.due, a.sheet})
    actions += given ? 1 : 0;
  if (actions > 1)
    return run.usage(
        "--history, --all, --assign, --export, --merge, --verify, --due and --sheet go alone");
  if (a.by && !a.due) return run.usage("--by goes with --due");
  // lampcom-calendar draws the sheet: only it links cairo.
  if (a.sheet) return run.usage("--sheet is drawn by lampcom-calendar");
  // --csv without a value arrives as an empty text, so "" and "plain" are the two values allowed.
  if (a.csv && *a.csv != "" && *a.csv != "plain") return run.usage("--csv takes only =plain");
  if (a.csv && a.wide) return run.usage("--csv and --wide go apart");
  // Only --assign takes an operand, its plan file; a stray word with another action is a usage
  // error and is not ignored.
  if (!a.assign && !p.operands.empty())
    return run.usage("unexpected operand '" + p.operands[0] + "'");
  if (a.assign && p.operands.size() > 1)
    return run.usage("--assign takes one unit and at most one file");
  if (a.assign && p.operands.empty() && !a.site)
    return run.usage("--assign needs a FILE or --site");
  if (a.site && !a.assign) return run.usage("--site goes with --assign");
  // The dates are only tested here and are passed on as text. A bad one is refused even where the
  // chosen action would not use it.
  for (const auto& [d, given] :
       {std::pair{"--since", &a.since}, {"--at", &a.at}, {"--today", &a.today}, {"--by", &a.by}})
    if (*given && !parse_iso_date(**given))
      return run.usage(std::string(d) + " needs a date as yyyy-mm-dd");
  // One variable is enough for three options: the count of actions above has already ruled out two
  // of them together. It stays empty for the other actions.
  std::optional<int> unit;
  for (const auto& [u, given] :
       {std::pair{"--history", &a.history}, {"--assign", &a.assign}, {"--export", &a.exported}}) {
    if (!*given) continue;
    unit = unit_number_of(**given);
    if (!unit)
      return run.usage(std::string(u) + " needs a unit number from 0 to " +
                       std::to_string(kLargestUnitNumber));
  }
  // --export has no default file name; "-" has to be asked for. The form of the name is tested
  // whenever -o is given.
  if (a.exported && !a.output) return run.usage("--export needs -o NAME");
  if (a.output && !is_control_data_name(*a.output))
    return run.usage("-o needs a control data file name (abcdefgh.MYY)");

  const std::string path = reg::register_path(a.register_file);
  const bool writes = a.assign || a.merge;
  std::error_code ec;
  // A link whose target is missing counts as existing, because symlink_status looks at the link
  // itself.
  const bool exists =
      std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
  const std::vector<std::string> pending = pending_files(path);
  // A command that only reads does not create an empty register. With waiting records it goes on,
  // since taking them in creates the register.
  if (!exists && !writes && pending.empty())
    return run.refuse(path,
                      "no register here (it is made by the first operation of the unit or Psion "
                      "link)");
  try {
    // The records the menus could not write into the register come in
    // first; a reading command that cannot take them in (a register on a
    // read-only stick, one held by another program) lists without them and
    // says its list is incomplete.
    std::string incomplete;
    std::unique_ptr<UnitRegister> reg;
    if (writes || !pending.empty()) {
      try {
        // Opened for writing even for a listing when records are waiting; the listing then gets a
        // read-only handle of its own further down.
        reg = std::make_unique<UnitRegister>(path, UnitRegister::Open::kCreate);
        for (const auto& f : pending) {
          // A try for each file, so that one unreadable fallback does not keep the other from
          // being taken in.
          try {
            // take_in returns how many lines it left behind. That is reported but does not mark
            // the listing incomplete, unlike a file that could not be read.
            if (const auto left = reg->take_in(f))
              run.refuse(f, std::to_string(left) + (left == 1 ? " line is" : " lines are") +
                                " not a record or not as it was sealed; left there");
          } catch (const RegisterError& e) {
            // A fallback that cannot be read is its owner's to mend; the
            // register itself is fine.
            incomplete = e.what();
          }
        }
        // Runs once both fallback files have been tried, so it sees the records they brought in.
        reg->settle_intents();
      } catch (const RegisterError& e) {
        // There is nothing to fall back on when the action must write or when no register was
        // there before. Otherwise the handle is dropped, the reason is kept, and the listing goes
        // on with what the register already holds.
        if (writes || !exists) throw;
        reg.reset();
        incomplete = "the records waiting beside it could not be taken in (" + e.brief + ")";
      }
    }
    // Reading opens the register read-only: nothing in it, nor beside it,
    // changes by a look.
    if (!writes) reg = std::make_unique<UnitRegister>(path, UnitRegister::Open::kReadOnly);
    ListingStyle style;
    style.csv = a.csv.has_value();
    // --csv alone leaves the text empty and so asks for the byte-order mark; only --csv=plain
    // turns it off.
    style.byte_order_mark = a.csv.value_or("") != "plain";
    style.wide = a.wide;
    const std::string since = a.since.value_or("");
    if (a.merge) return report_merge(reg->merge(*a.merge), *a.merge, out, run);
    // The findings are printed first and the summary last; one finding is enough for status 1.
    if (a.verify) {
      const reg::ChainReport report = reg->verify();
      for (const auto& f : report.findings) out << shown_name(f) << "\n";
      if (report.findings.empty())
        out << "the chain is whole: " << report.records << " records"
            << (report.last_link.empty() ? std::string() : "; last link " + report.last_link)
            << "\n";
      else
        out << report.findings.size() << " findings in " << report.records << " records\n";
      return report.findings.empty() ? 0 : 1;
    }
    // `unit` is sure to hold a number here and for --export below, because the loop above returned
    // a usage error otherwise.
    if (a.assign) return assign(*reg, *unit, p, a.site, out, run);
    int status = 0;
    // The day is --at if given, else --today, else the PC's date, so --today also moves the
    // default day of an export.
    if (a.exported)
      status = export_data(*reg, *unit, a.at.value_or(a.today.value_or(today_text())), *a.output,
                           a.force, out, err, run);
    else if (a.due)
      status = due_list(*reg, a.by.value_or(""), style, out);
    else if (a.history || a.all) {
      // --history fills filter.unit. With --all it stays empty, which puts no unit in the filter.
      reg::RecordFilter filter;
      filter.unit = unit;
      filter.since = since;
      status = list_records(*reg, filter, style, out, err);
    } else {
      status = list_units(*reg, a.today.value_or(today_text()), since, style, out);
    }
    // Said after the list has been printed: the reader gets what there is, and refuse()'s status
    // takes the place of the list's own, so a script does not take the list for complete.
    if (!incomplete.empty()) return run.refuse(path, "incomplete: " + incomplete);
    return status;
  } catch (const RegisterError& e) {
    // Failures of the register from opening to the last action end here as one line, apart from
    // those dealt with above while records were taken in.
    return run.refuse(e.what());
  }
}

int run_units_command(std::span<const std::string_view> args) {
  return run_command("units", units_command, args);
}

}  // namespace lampcom
