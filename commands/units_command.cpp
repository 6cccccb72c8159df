#include "commands/units_command.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>

#include "commands/command_files.h"
#include "commands/command_run.h"
#include "model/control_data.h"
#include "model/file_layouts.h"
#include "model/iso_date.h"
#include "model/link_record_fields.h"
#include "options/command_args.h"
#include "plan/plan_file.h"
#include "register/fallback_file.h"
#include "register/register_location.h"
#include "register/sqlite_handle.h"
#include "register/unit_register.h"
#include "register/unit_summary.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

using reg::RegisterError;
using reg::StoredRecord;
using reg::UnitRegister;

struct UnitsArgs {
  std::optional<std::string> register_file, since, history, assign, site, exported, at, output,
      merge, today;
  bool csv = false, all = false, force = false;
};

std::array<BoundOption, 14> units_options(UnitsArgs& a) {
  return {
      value(
          {"--register", 0, true, "FILE", "the register (as LAMPCOM_REGISTER; default LAMPCOM.DB)"},
          a.register_file),
      flag({"--csv", 0, false, {}, "comma-separated, with a header line, for spreadsheets"}, a.csv),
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
             "adds the records of another register that this one lacks"},
            a.merge),
      value({"--today", 0, true, "DATE", "the day the flags count from (default: the PC's date)"},
            a.today),
      answered(kHelpOption),
  };
}

constexpr std::string_view kHelpHead =
    "Usage: lampcom units [--register FILE] [--csv] [--since yyyy-mm-dd]\n"
    "       lampcom units --history UNIT | --all   [--csv] [--since yyyy-mm-dd]\n"
    "       lampcom units --assign UNIT [FILE] [--site \"NAME\"]\n"
    "       lampcom units --export UNIT [--at yyyy-mm-dd] -o NAME.MYY [--force]\n"
    "       lampcom units --merge OTHER.DB\n"
    "\n"
    "The unit register keeps a record of every operation of the unit link and\n"
    "the Psion link (sub-menus 3 and 4). Without an action, one line per unit:\n"
    "its site, the last contact, the data it holds as far as the register knows\n"
    "(the last send or get), its last clock error and drift, and the flags that\n"
    "call for a visit: check disagreed, holds another plan than assigned, plan\n"
    "ends in N days, clock N s off, not seen since.\n"
    "\n";
constexpr std::string_view kHelpTail =
    "\nExit status: 0 done (no unit flagged); 1 a unit is flagged; 2 an error.\n";

std::string today_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

std::optional<int> unit_number(const std::string& text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  for (char c : text)
    if (c < '0' || c > '9') return std::nullopt;
  return std::stoi(text);
}

std::string csv_field(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

std::string signed_seconds(long s) {
  return (s >= 0 ? "+" : "") + std::to_string(s);
}

std::string drift_text(double d) {
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f", d);
  return text;
}

std::string joined(const std::vector<std::string>& list, const std::string& gap) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? gap : "") + list[i];
  return out;
}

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
    const auto st = std::filesystem::symlink_status(f, ec);
    if (ec || st.type() == std::filesystem::file_type::not_found) continue;
    if (st.type() == std::filesystem::file_type::regular &&
        std::filesystem::file_size(f, ec) == 0 && !ec)
      continue;
    out.push_back(f);
  }
  return out;
}

// ---- the list of units

int list_units(UnitRegister& reg, const std::string& today, const std::string& since, bool csv,
               std::ostream& out) {
  const auto units = reg::unit_summaries(reg, today, since);
  bool flagged = false;
  if (csv)
    out << "unit,site,last_contact,held_since,held_from,held_file,held_checksum,held_check,"
           "clock_error_s,drift_s_per_day,flags\n";
  for (const auto& u : units) {
    flagged = flagged || !u.flags.empty();
    const std::string clock =
        u.clock_gross ? "GROSS ERROR" : (u.clock_error ? signed_seconds(*u.clock_error) : "");
    const std::string drift = u.drift_per_day ? drift_text(*u.drift_per_day) : "";
    if (csv) {
      out << u.unit << "," << csv_field(u.site) << "," << u.last_contact << ",";
      if (u.held)
        out << u.held->date << "," << operation_name(u.held->operation) << ","
            << csv_field(u.held->data_file) << "," << *u.held->checksum << ","
            << agreed_text(u.held->agreed);
      else
        out << ",,,,";
      out << "," << clock << "," << drift << "," << csv_field(joined(u.flags, "; ")) << "\n";
      continue;
    }
    std::string line = std::to_string(u.unit);
    if (!u.site.empty()) line += "  " + u.site;
    line += "  last contact " + (u.last_contact.empty() ? std::string("none") : u.last_contact);
    if (u.held) {
      const bool got = u.held->operation == LinkOperation::kGet;
      line += "  holds " + (got ? std::string("what was got") : u.held->data_file) + " " +
              (got ? "on " : "sent ") + u.held->date + " checksum " +
              std::to_string(*u.held->checksum) + " " + (got ? "" : agreed_text(u.held->agreed));
      if (!line.empty() && line.back() == ' ') line.pop_back();
    } else {
      line += "  holds nothing known";
    }
    if (!clock.empty()) line += "  clock " + clock + (u.clock_gross ? "" : " s");
    if (!drift.empty()) line += "  drift " + drift + " s/day";
    if (!u.flags.empty()) line += "  [" + joined(u.flags, "; ") + "]";
    // A site or a file name from outside reaches the terminal escaped.
    out << shown_name(line) << "\n";
  }
  return flagged ? 1 : 0;
}

// ---- records

// One cell of the records' CSV, by the field's type.
std::string cell(const std::string& v) {
  return csv_field(v);
}
std::string cell(LinkOperation v) {
  return std::string(operation_name(v));
}
std::string cell(bool v) {
  return v ? "yes" : "no";
}
std::string cell(const std::optional<bool>& v) {
  return v ? cell(*v) : "";
}
std::string cell(std::int64_t v) {
  return std::to_string(v);
}
std::string cell(std::uint64_t v) {
  return std::to_string(v);
}
template <class T>
std::string cell(const std::optional<T>& v) {
  return v ? std::to_string(*v) : "";
}
std::string cell(const std::vector<std::uint8_t>& v) {
  return std::to_string(v.size());
}
std::string cell(const std::vector<std::string>& v) {
  return csv_field(joined(v, "; "));
}

std::string record_csv_header() {
  std::string line;
  for_each_record_field([&](const auto& f) {
    if (!line.empty()) line += ',';
    line += f.csv;
  });
  return line + "\n";
}

void record_line(const StoredRecord& s, bool csv, std::ostream& out) {
  const LinkRecord& r = s.record;
  if (csv) {
    std::string line;
    for_each_record_field([&](const auto& f) {
      if (!line.empty()) line += ',';
      line += cell(r.*f.member);
    });
    out << line << "\n";
    return;
  }
  const std::string unit = r.unit_number ? std::to_string(*r.unit_number) : "";
  const std::string clock =
      r.gross_error ? "GROSS ERROR" : (r.clock_error ? signed_seconds(*r.clock_error) : "");
  std::vector<std::string> files;
  for (std::size_t i = 0; i < r.pc_names.size(); ++i) {
    std::string f = r.pc_names[i];
    if (i < r.psion_names.size() && !r.psion_names[i].empty()) f += "=" + r.psion_names[i];
    files.push_back(f);
  }
  if (r.pc_names.empty()) files = r.psion_names;
  std::string line = r.local_time + "  " + (unit.empty() ? "-" : unit) + "  " +
                     std::string(operation_name(r.operation));
  if (!r.data_file.empty()) line += "  " + r.data_file;
  if (r.pc_checksum)
    line += "  checksums " + std::to_string(*r.pc_checksum) + "/" +
            std::to_string(r.unit_checksum.value_or(0)) + " " + agreed_text(r.agreed);
  if (!clock.empty()) line += "  clock " + clock + (r.gross_error ? "" : " s");
  if (!r.pak.empty()) line += "  PAK " + r.pak;
  if (!files.empty()) line += "  " + joined(files, " ");
  line += "  " + std::to_string(r.bytes_exchanged) + " bytes  " + r.outcome;
  line += "  (" + r.operator_name + "@" + r.host + " " + r.device + ")";
  out << shown_name(line) << "\n";
}

int list_records(UnitRegister& reg, const reg::RecordFilter& filter, bool csv, std::ostream& out) {
  if (csv) out << record_csv_header();
  for (const auto& s : reg.records(filter)) record_line(s, csv, out);
  return 0;
}

// ---- export

int export_data(UnitRegister& reg, int unit, const std::string& day, const std::string& name,
                bool force, std::ostream& out, std::ostream& err, const CommandRun& run) {
  const auto given = reg::data_given(reg, unit, day);
  if (!given || given->record.data.size() != kControlDataBytes)
    return run.refuse("unit " + std::to_string(unit) + " was given no data on or before " + day);
  std::vector<std::uint8_t> file = given->record.data;
  file.push_back(kDosEndOfFile);
  const LinkRecord& r = given->record;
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
  std::optional<std::vector<std::uint8_t>> plan;
  std::string plan_name;
  if (!p.operands.empty()) {
    plan_name = p.operands[0];
    std::string reason;
    auto bytes = read_plan_file(plan_name, reason);
    if (bytes && bytes->size() != kControlDataFileSize) reason = "not a control data file";
    if (!bytes || bytes->size() != kControlDataFileSize) return run.refuse(plan_name, reason);
    bytes->resize(kControlDataBytes);
    plan = std::move(*bytes);
    const auto slash = plan_name.rfind('/');
    if (slash != std::string::npos) plan_name = plan_name.substr(slash + 1);
  }
  using namespace std::chrono;
  reg.assign(unit, plan, plan_name, site,
             duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
  out << "unit " << unit << ":";
  if (plan) out << " plan " << plan_name << " (checksum " << reg::data_checksum(*plan) << ")";
  if (site) out << " site " << shown_name(*site);
  out << "\n";
  return 0;
}

}  // namespace

int units_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  UnitsArgs a;
  const auto table = units_options(a);
  const ParsedArgs p = parse_options(args, table);
  const CommandRun run("units", err);
  if (auto status = run.usage_or_help(p, help_text(kHelpHead, table, kHelpTail), out))
    return *status;
  int actions = 0;
  for (bool given : {a.history.has_value(), a.all, a.assign.has_value(), a.exported.has_value(),
                     a.merge.has_value()})
    actions += given ? 1 : 0;
  if (actions > 1) return run.usage("--history, --all, --assign, --export and --merge go alone");
  if (!a.assign && !p.operands.empty())
    return run.usage("unexpected operand '" + p.operands[0] + "'");
  if (a.assign && p.operands.size() > 1)
    return run.usage("--assign takes one unit and at most one file");
  if (a.assign && p.operands.empty() && !a.site)
    return run.usage("--assign needs a FILE or --site");
  if (a.site && !a.assign) return run.usage("--site goes with --assign");
  for (const auto& [d, given] :
       {std::pair{"--since", &a.since}, {"--at", &a.at}, {"--today", &a.today}})
    if (*given && !parse_iso_date(**given))
      return run.usage(std::string(d) + " needs a date as yyyy-mm-dd");
  std::optional<int> unit;
  for (const auto& [u, given] :
       {std::pair{"--history", &a.history}, {"--assign", &a.assign}, {"--export", &a.exported}}) {
    if (!*given) continue;
    unit = unit_number(**given);
    if (!unit) return run.usage(std::string(u) + " needs a unit number");
  }
  if (a.exported && !a.output) return run.usage("--export needs -o NAME");

  const std::string path = reg::register_path(a.register_file);
  const bool writes = a.assign || a.merge;
  std::error_code ec;
  const bool exists =
      std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found;
  const std::vector<std::string> pending = pending_files(path);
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
        reg = std::make_unique<UnitRegister>(path, UnitRegister::Open::kCreate);
        for (const auto& f : pending) {
          try {
            if (const auto left = reg->take_in(f))
              run.refuse(f, std::to_string(left) + " lines are not records; left there");
          } catch (const RegisterError& e) {
            // A fallback that cannot be read is its owner's to mend; the
            // register itself is fine.
            incomplete = e.what();
          }
        }
      } catch (const RegisterError& e) {
        if (writes || !exists) throw;
        reg.reset();
        incomplete = "the records waiting beside it could not be taken in (" + e.brief + ")";
      }
    }
    // Reading opens the register read-only: nothing in it, nor beside it,
    // changes by a look.
    if (!writes) reg = std::make_unique<UnitRegister>(path, UnitRegister::Open::kReadOnly);
    const std::string since = a.since.value_or("");
    if (a.merge) {
      const std::size_t added = reg->merge(*a.merge);
      out << shown_name(*a.merge) << ": " << added << " records added\n";
      return 0;
    }
    if (a.assign) return assign(*reg, *unit, p, a.site, out, run);
    int status = 0;
    if (a.exported)
      status = export_data(*reg, *unit, a.at.value_or(a.today.value_or(today_text())), *a.output,
                           a.force, out, err, run);
    else if (a.history || a.all) {
      reg::RecordFilter filter;
      filter.unit = unit;
      filter.since = since;
      status = list_records(*reg, filter, a.csv, out);
    } else {
      status = list_units(*reg, a.today.value_or(today_text()), since, a.csv, out);
    }
    if (!incomplete.empty()) return run.refuse(path, "incomplete: " + incomplete);
    return status;
  } catch (const RegisterError& e) {
    return run.refuse(e.what());
  }
}

int run_units_command(std::span<const std::string_view> args) {
  return run_command("units", units_command, args);
}

}  // namespace lampcom
