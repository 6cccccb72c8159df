/*
 * Parses the arguments into one SitesArgs, settles on a single action (import, retire, rename or,
 * with none, list) and runs it against the register at the resolved path. How actions and operands
 * combine is checked before the register is touched, and a RegisterError thrown later ends as a
 * refusal. An import compares the list with the register through a read-only handle and prints the
 * differences, then a second handle writes them unless it is a dry run or nothing differs.
 */
#include "commands/sites_command.h"

#include <array>
#include <chrono>
#include <filesystem>

#include "commands/command_files.h"
#include "commands/command_run.h"
#include "commands/site_list.h"
#include "commands/units_listing.h"
#include "options/command_args.h"
#include "plan/plan_file.h"
#include "register/register_location.h"
#include "register/site_table.h"
#include "register/sqlite_handle.h"
#include "register/unit_register.h"
#include "text/letter_case.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

using reg::Site;

// What the command line gave. An empty optional means the option was not given, which
// sites_command tells apart from an option given an empty value.
struct SitesArgs {
  std::optional<std::string> register_file, retire, rename, csv;
  bool dry_run = false, skip_bad = false, all = false;
};

// The entries write into the fields of `a` during parsing, so `a` must outlive the array. A tenth
// entry will not compile until the 9 is raised.
std::array<BoundOption, 9> sites_options(SitesArgs& a) {
  return {
      value(
          {"--register", 0, true, "FILE", "the register (as LAMPCOM_REGISTER; default LAMPCOM.DB)"},
          a.register_file),
      flag({"--dry-run", 0, false, {}, "with import: show what would change; write nothing"},
           a.dry_run),
      flag({"--skip-bad", 0, false, {}, "with import: take the good lines of a list with bad ones"},
           a.skip_bad),
      value({"--retire", 0, true, "UNIT", "the unit's site is out of service (kept, not listed)"},
            a.retire),
      value({"--rename", 0, true, "CODE", "the site's new name: --rename CODE \"NAME\""}, a.rename),
      flag({"--all", 0, false, {}, "list the retired sites too"}, a.all),
      flag_value({"--csv", 0, false, "plain",
                  "comma-separated, with a header line, for spreadsheets (with\n"
                  "the byte-order mark Excel needs; --csv=plain without)",
                  false, true},
                 a.csv),
      answered(kHelpOption),
      answered(kVersionOption),
  };
}

constexpr std::string_view kHelpHead =
    "Usage: lampcom sites [--register FILE] [--all] [--csv[=plain]]\n"
    "       lampcom sites import SITES.csv [--dry-run] [--skip-bad]\n"
    "       lampcom sites --retire UNIT\n"
    "       lampcom sites --rename CODE \"NAME\"\n"
    "\n"
    "The fleet's sites, kept in the unit register. SITES.csv is a council's\n"
    "list (CSV, UTF-8 with or without a byte-order mark) whose header row names\n"
    "its columns, in any order: site (a code of up to 8 letters and digits, also\n"
    "the name of the site's plan file), name, unit (the unit number), school,\n"
    "nation (England, Wales, Scotland, Northern Ireland), terms (the term dates\n"
    "file, found from the list's folder), tables (the control data or switch\n"
    "table file whose tables the plan takes) and optionally area; other columns\n"
    "are kept as notes. An import shows what it changes (sites added, moved to\n"
    "another unit, changed, retired because the list leaves them out) before it\n"
    "writes; a list with a bad line is refused whole, each bad line named.\n"
    "\n";
constexpr std::string_view kHelpTail =
    "\nExit status: 0 done; 1 done, but bad lines were skipped (--skip-bad); 2 nothing\n"
    "changed (bad lines, or an error).\n";

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// At most `width` characters of a UTF-8 text, and blanks to fill it: a
// character is counted once, whatever its bytes.
std::string column(const std::string& text, std::size_t width) {
  std::string out;
  std::size_t shown = 0;
  std::size_t i = 0;
  for (; i < text.size() && shown < width; ++shown) {
    // A UTF-8 continuation byte has 10 as its top two bits, so n grows over those after the first
    // byte: an accented letter stored in two bytes gives n = 2 and is copied whole.
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    // The last place goes to the ellipsis when text remains after this character. At width 15
    // "Northern Ireland" (16 characters) becomes "Northern Irela" and the ellipsis, while a text
    // of exactly 15 is left whole.
    if (shown + 1 == width && i + n < text.size()) {
      out += "\u2026";  // cut: the whole text is in --csv
      i = text.size();
      ++shown;
      break;
    }
    out.append(text, i, n);
    i += n;
  }
  return out + std::string(width > shown ? width - shown : 0, ' ');
}

// The fields in which two versions of a site differ, as differences() names them, joined with
// commas. The loop's `column` hides the function of that name.
std::string what_changed(const Site& a, const Site& b) {
  std::string out;
  for (const auto& column : a.differences(b)) out += (out.empty() ? "" : ", ") + column;
  return out;
}

std::string unit_and_name(const Site& s) {
  return "unit " + std::to_string(s.unit) + ", " + s.name;
}

int list_sites(reg::UnitRegister& r, bool all, const ListingStyle& style, std::ostream& out) {
  const auto sites = reg::SiteTable(r).sites(all);
  if (style.csv) {
    out << (style.byte_order_mark ? "\xEF\xBB\xBF" : "")
        << "site,name,unit,school,nation,area,terms,tables,retired,notes\n";
    for (const Site& s : sites) {
      std::string notes;
      // Notes share a single cell, as "colour=red; bay=2", so a row keeps its ten columns whatever
      // extra ones a list had.
      for (const auto& [c, v] : s.notes) notes += (notes.empty() ? "" : "; ") + c + "=" + v;
      out << csv_cell(s.code) << "," << csv_cell(s.name) << "," << s.unit << ","
          << csv_cell(s.school) << "," << s.nation << "," << csv_cell(s.area) << ","
          << csv_cell(s.terms) << "," << csv_cell(s.tables) << "," << (s.retired ? "retired" : "")
          << "," << csv_cell(notes) << "\n";
    }
    return 0;
  }
  if (sites.empty()) {
    out << "no sites (lampcom sites import SITES.csv takes in a list)\n";
    return 0;
  }
  // 8 + 2 + 5 + 2 + 22 + 2 + 22 + 2 + 15 = 80 columns.
  out << column("SITE", 8) << "  " << column("UNIT", 5) << "  " << column("NAME", 22) << "  "
      << column("SCHOOL", 22) << "  "
      << "NATION, AREA\n";
  for (const Site& s : sites) {
    std::string last = s.nation + (s.area.empty() ? "" : ", " + s.area);
    if (s.retired) last = "retired";
    std::string line = column(s.code, 8) + "  " + column(std::to_string(s.unit), 5) + "  " +
                       column(s.name, 22) + "  " + column(s.school, 22) + "  " + column(last, 15);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out << line << "\n";
  }
  out << sites.size() << (sites.size() == 1 ? " site\n" : " sites\n");
  return 0;
}

// `r` is the register as it stands, or null when there is none yet; `path` is where the writer
// opens or creates it. The return value is the exit status.
int import_list(reg::UnitRegister* r, const std::string& path, const std::string& list_name,
                bool dry_run, bool skip_bad, std::ostream& out, std::ostream& err,
                const CommandRun& run) {
  std::string reason;
  const auto bytes = read_named_file(list_name, 4 * 1024 * 1024, reason);
  if (!bytes) return run.refuse(list_name, reason);
  std::error_code ec;
  // The path is made absolute before its parent is taken: a bare "sites.csv" has an empty parent,
  // whereas its absolute form yields the current folder.
  const auto folder =
      std::filesystem::absolute(std::filesystem::path(list_name), ec).parent_path().string();
  const SiteList list = read_site_list(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), folder);
  const std::string shown = shown_name(list_name);
  // Skipped lines are part of the report on `out`; without --skip-bad the same lines are errors
  // and go to `err` with the command's name in front.
  for (const auto& bad : list.refused)
    (skip_bad ? out : err) << (skip_bad ? "" : "lampcom sites: ") << shown << ": line " << bad.line
                           << ": " << bad.reason << (skip_bad ? " (skipped)" : "") << "\n";
  if (!list.refused.empty() && !skip_bad)
    return run.refuse(list_name, std::to_string(list.refused.size()) +
                                     (list.refused.size() == 1 ? " bad line" : " bad lines") +
                                     "; nothing imported (--skip-bad takes the good lines)");
  // Comes after the bad lines so that their reasons are printed first. It also stops a list whose
  // lines were all skipped, which would otherwise be compared as a list that leaves out the whole
  // fleet.
  if (list.sites.empty()) return run.refuse(list_name, "no site in the list; nothing imported");
  reg::SiteChanges c;
  if (r)
    c = reg::SiteTable(*r).changes(list.sites);
  else
    c.added = list.sites;  // no register yet: every site is new
  for (const Site& s : c.added) out << "added    " << s.code << " (" << unit_and_name(s) << ")\n";
  for (const auto& [a, b] : c.moved)
    out << "moved    " << a.code << " from unit " << a.unit << " to unit " << b.unit << "\n";
  for (const auto& [a, b] : c.changed)
    out << "changed  " << a.code << " (" << what_changed(a, b) << ")\n";
  for (const Site& s : c.retired)
    out << "retired  " << s.code << " (" << unit_and_name(s) << "): not in the list\n";
  out << shown << ": " << list.sites.size() << (list.sites.size() == 1 ? " site" : " sites") << "; "
      << c.added.size() << " added, " << c.moved.size() << " moved, " << c.changed.size()
      << " changed, " << c.retired.size() << " retired";
  if (dry_run) {
    out << "; not written (--dry-run)\n";
  } else if (c.empty()) {
    out << "; the register has them already\n";
  } else {
    // A separate handle, since `r` is read-only or null; kCreate serves both cases. The import is
    // given the full list, not the changes printed above.
    reg::UnitRegister writer(path, reg::UnitRegister::Open::kCreate);
    reg::SiteTable(writer).import(list.sites, now_ms());
    out << "; written to " << shown_name(path) << "\n";
  }
  // Skipped lines give 1 even in a dry run or when nothing changed.
  return list.refused.empty() ? 0 : 1;
}

}  // namespace

int sites_command(std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
  SitesArgs a;
  const auto table = sites_options(a);
  const ParsedArgs p = parse_options(args, table);
  const CommandRun run("sites", err);
  if (auto status = run.usage_or_help(p, help_text(kHelpHead, table, kHelpTail), out))
    return *status;
  const bool importing = !p.operands.empty() && p.operands[0] == "import";
  // Counts the actions asked for. "import list.csv --retire 12" gives 2 and is refused; 0 means
  // the listing.
  const int actions = (importing ? 1 : 0) + (a.retire ? 1 : 0) + (a.rename ? 1 : 0);
  if (actions > 1) return run.usage("import, --retire and --rename go alone");
  if (importing && p.operands.size() != 2)
    return run.usage("import takes one list: lampcom sites import SITES.csv");
  // CODE is the option's own value, so the name is the sole operand; a two-word name without
  // quotes arrives as two operands and is refused.
  if (a.rename && p.operands.size() != 1)
    return run.usage("--rename CODE takes the new name: --rename CODE \"NAME\"");
  if (!importing && !a.rename && !p.operands.empty())
    return run.usage("unexpected operand '" + p.operands[0] + "'");
  if (!importing && (a.dry_run || a.skip_bad))
    return run.usage("--dry-run and --skip-bad go with import");
  std::optional<int> unit;
  // Assigns as it tests, and runs for --retire alone, so *unit below is set whenever a.retire is.
  // The test asks whether there is a number, so unit 0 passes.
  if (a.retire && !(unit = unit_number_of(*a.retire)))
    return run.usage("--retire needs a unit number, 0 to 25755");

  const std::string path = reg::register_path(a.register_file);
  std::error_code ec;
  // The overload with an error code does not throw; a failure counts as no register.
  const bool exists = std::filesystem::exists(path, ec);
  try {
    if (importing) {
      std::unique_ptr<reg::UnitRegister> r;
      if (exists) r = std::make_unique<reg::UnitRegister>(path, reg::UnitRegister::Open::kReadOnly);
      return import_list(r.get(), path, p.operands[1], a.dry_run, a.skip_bad, out, err, run);
    }
    if (!exists)
      return run.refuse(path, "no register here (lampcom sites import SITES.csv makes one)");
    if (a.retire) {
      reg::UnitRegister r(path, reg::UnitRegister::Open::kExisting);
      const auto site = reg::SiteTable(r).retire_unit(*unit, now_ms());
      if (!site) return run.refuse("no site in service has unit " + std::to_string(*unit));
      out << "retired  " << site->code << " (" << unit_and_name(*site) << ")\n";
      return 0;
    }
    if (a.rename) {
      const std::string code = *a.rename;
      const std::string name = p.operands[0];
      // Checked before the register is opened for writing. A newline in a name would break the
      // listing's one line per site.
      if (name.empty() || has_control_characters(name))
        return run.usage("--rename needs a name of printable characters");
      reg::UnitRegister r(path, reg::UnitRegister::Open::kExisting);
      if (!reg::SiteTable(r).rename(upper(code), name, now_ms()))
        return run.refuse("no site " + code);
      out << "renamed  " << upper(code) << " to " << name << "\n";
      return 0;
    }
    reg::UnitRegister r(path, reg::UnitRegister::Open::kReadOnly);
    ListingStyle style;
    style.csv = a.csv.has_value();
    // An empty value gets the mark, "plain" drops it, and another value such as "tab" is refused
    // below. Without --csv the mark is set too, but list_sites reads it in the CSV form alone.
    style.byte_order_mark = a.csv.value_or("") != "plain";
    if (style.csv && !a.csv->empty() && *a.csv != "plain")
      return run.usage("--csv takes only =plain");
    return list_sites(r, a.all, style, out);
  } catch (const reg::RegisterError& e) {
    return run.refuse(e.what());
  }
}

int run_sites_command(std::span<const std::string_view> args) {
  return run_command("sites", sites_command, args);
}

}  // namespace lampcom
