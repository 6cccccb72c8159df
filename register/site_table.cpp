/*
 * Keeps sites, and how their plans were made, as rows in the register, and works out what a newer
 * list or another register changes in them. Rows are read through site_from and written through
 * put, which share one column order. The SiteTable methods that write go through the register's
 * write(), which begins its own transaction, so none may be called from within another write, and
 * a throw undoes the whole call. merge_sites begins none.
 */
#include "register/site_table.h"

#include <algorithm>
#include <map>
#include <optional>

#include "register/record_json.h"
#include "register/sqlite_handle.h"
#include "register/unit_register.h"

namespace lampcom::reg {
namespace {

// The order is a contract: site_from reads these as columns 0 to 10 and put binds them as ?1 to
// ?11, with utc_ms added after them as column 11 or ?12.
constexpr const char* kSiteColumns =
    "code, name, unit_number, school, nation, terms, tables, area, notes, folder, retired";

std::string notes_json(const Site& s) {
  std::vector<std::string> flat;
  for (const auto& [column, value] : s.notes) {
    flat.push_back(column);
    flat.push_back(value);
  }
  return json_strings(flat);
}

Site site_from(Database& db, const Statement& st) {
  Site s;
  s.code = st.text(0);
  s.name = st.text(1);
  s.unit = static_cast<int>(st.integer(2));
  s.school = st.text(3);
  s.nation = st.text(4);
  s.terms = st.text(5);
  s.tables = st.text(6);
  s.area = st.text(7);
  const auto flat = checked_strings(db, st.text(8), "$").value_or(std::vector<std::string>{});
  // Pairs up what notes_json laid flat, column and value by turns, and stops before a lone last
  // string: three strings give one note.
  for (std::size_t i = 0; i + 1 < flat.size(); i += 2) s.notes.emplace_back(flat[i], flat[i + 1]);
  s.folder = st.text(9);
  s.retired = st.integer(10) != 0;
  return s;
}

// The code is the primary key, so a row with the same code is replaced whole: callers hand over a
// complete site, not just the changed fields.
void put(Database& db, const Site& s, std::int64_t utc_ms) {
  Statement st(db, (std::string("INSERT OR REPLACE INTO sites(") + kSiteColumns +
                    ", utc_ms) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)")
                       .c_str());
  st.bind(1, s.code);
  st.bind(2, s.name);
  st.bind(3, std::int64_t{s.unit});
  st.bind(4, s.school);
  st.bind(5, s.nation);
  st.bind(6, s.terms);
  st.bind(7, s.tables);
  st.bind(8, s.area);
  st.bind(9, notes_json(s));
  st.bind(10, s.folder);
  st.bind(11, std::int64_t{s.retired});
  st.bind(12, utc_ms);
  st.step();
}

// The unit's site as `lampcom units` shows it, as --assign --site gives it.
void name_unit(Database& db, int unit, const std::string& site, std::int64_t utc_ms) {
  {
    // An UPDATE of a missing row does nothing, so the row is made first; one already there is left
    // alone, its plan included.
    Statement st(db, "INSERT OR IGNORE INTO units(unit_number) VALUES(?1)");
    st.bind(1, std::int64_t{unit});
    st.step();
  }
  Statement st(db, "UPDATE units SET site = ?2, site_utc_ms = ?3 WHERE unit_number = ?1");
  st.bind(1, std::int64_t{unit});
  st.bind(2, site);
  st.bind(3, utc_ms);
  st.step();
}

}  // namespace

bool Site::same_as(const Site& o) const {
  return code == o.code && differences(o).empty();
}

// Neither code nor folder is reported, so same_as compares the code itself. Notes count as an
// ordered list: the same pairs in another order differ.
std::vector<std::string> Site::differences(const Site& o) const {
  std::vector<std::string> out;
  auto note = [&](bool differs, const char* column) {
    if (differs) out.emplace_back(column);
  };
  note(unit != o.unit, "unit");
  note(name != o.name, "name");
  note(school != o.school, "school");
  note(nation != o.nation, "nation");
  note(terms != o.terms, "terms");
  note(tables != o.tables, "tables");
  note(area != o.area, "area");
  note(notes != o.notes, "notes");
  note(retired != o.retired, "retired");
  return out;
}

namespace {

// The most a unit's two bytes of number can give.
constexpr int kMostUnitNumber = 25755;
constexpr std::size_t kLongestCode = 8;

// What an import keeps as a code: it names a file, so nothing else may
// come in from another register.
bool is_site_code(const std::string& code) {
  if (code.empty() || code.size() > kLongestCode) return false;
  return std::all_of(code.begin(), code.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

bool has_table(Database& db, const char* schema, const char* table) {
  Statement st(db, (std::string("SELECT count(*) FROM \"") + schema +
                    "\".sqlite_master WHERE type = 'table' AND name = ?1")
                       .c_str());
  st.bind(1, std::string(table));
  return st.step() && st.integer(0) > 0;
}

}  // namespace

// Loads this register's sites first, then sorts the other's rows into refused, known, unit taken
// or added. Only a code unknown here is written.
SiteMerge merge_sites(Database& db) {
  SiteMerge m;
  if (!has_table(db, "other", "sites")) return m;
  // Made here as the import makes them; what is there already stays.
  if (!has_table(db, "main", "sites") || !has_table(db, "main", "site_plans")) db.exec(kSiteSchema);
  std::map<std::string, Site> here;
  std::map<int, std::string> in_service;  // unit: code
  {
    Statement st(db, (std::string("SELECT ") + kSiteColumns + " FROM main.sites").c_str());
    while (st.step()) {
      Site s = site_from(db, st);
      if (!s.retired) in_service[s.unit] = s.code;
      here.emplace(s.code, std::move(s));
    }
  }
  std::optional<Statement> plan;
  // Prepared only when the other has the table, as naming a missing one fails. At equal times the
  // plan here is kept: 500 here stays against 500 there and gives way to 501.
  if (has_table(db, "other", "site_plans"))
    plan.emplace(db,
                 "INSERT OR REPLACE INTO main.site_plans(code, plan_name, terms_digest, "
                 "school_year, utc_ms) SELECT o.code, o.plan_name, o.terms_digest, o.school_year, "
                 "o.utc_ms FROM other.site_plans AS o WHERE o.code = ?1 AND NOT EXISTS "
                 "(SELECT 1 FROM main.site_plans AS h WHERE h.code = o.code AND h.utc_ms >= "
                 "o.utc_ms)");
  auto take_plan = [&](const std::string& code) {
    if (!plan) return;
    plan->bind(1, code);
    plan->step();
    plan->reset();
  };
  Statement st(
      db,
      (std::string("SELECT ") + kSiteColumns + ", utc_ms FROM other.sites ORDER BY code").c_str());
  while (st.step()) {
    ++m.theirs;
    Site s = site_from(db, st);
    // site_from narrows the unit to int, so the raw value is compared too: a stored 4294967297
    // would read as unit 1 and pass the range alone.
    if (!is_site_code(s.code) || s.unit < 0 || s.unit > kMostUnitNumber ||
        st.integer(2) != s.unit) {
      m.not_sites.push_back(s.code);
      continue;
    }
    // A site retired on one side only counts as differing, and then the record of its plan is not
    // taken either.
    if (const auto h = here.find(s.code); h != here.end()) {
      if (h->second.same_as(s))
        take_plan(s.code);
      else
        m.differing.emplace_back(h->second, s);
      continue;
    }
    if (!s.retired) {
      if (const auto u = in_service.find(s.unit); u != in_service.end()) {
        m.unit_taken.emplace_back(s, here.at(u->second));
        continue;
      }
      // Sites added in this loop hold their units too: if the other's A1 and B2 both have unit 12,
      // free here, A1 comes in and B2 is reported against it.
      in_service[s.unit] = s.code;
    }
    // Keeps the other register's time, not the time of the merge.
    put(db, s, st.integer(11));
    take_plan(s.code);
    here.emplace(s.code, s);
    m.added.push_back(std::move(s));
  }
  return m;
}

SiteTable::SiteTable(UnitRegister& reg) : reg_(reg) {}

bool SiteTable::present() {
  Statement st(reg_.database(),
               "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'sites'");
  return st.step() && st.integer(0) > 0;
}

void SiteTable::make() {
  // A register made before the sites were kept gets their tables now.
  if (!present()) reg_.database().exec(kSiteSchema);
}

std::vector<Site> SiteTable::sites(bool with_retired) {
  std::vector<Site> out;
  if (!present()) return out;
  Database& db = reg_.database();
  Statement st(db, (std::string("SELECT ") + kSiteColumns + " FROM sites" +
                    (with_retired ? "" : " WHERE retired = 0") + " ORDER BY code")
                       .c_str());
  while (st.step()) out.push_back(site_from(db, st));
  return out;
}

// The tests run in order and the first that fits decides. With A1 stored at unit 5, a list giving
// it unit 7 and a new name reports it as moved only, not also as changed.
SiteChanges SiteTable::changes(const std::vector<Site>& list) {
  SiteChanges c;
  std::map<std::string, Site> kept;
  for (auto& s : sites(true)) kept.emplace(s.code, std::move(s));
  for (const Site& s : list) {
    const auto k = kept.find(s.code);
    if (k == kept.end() || k->second.retired) {
      c.added.push_back(s);
    } else if (k->second.unit != s.unit) {
      c.moved.emplace_back(k->second, s);
    } else if (!k->second.same_as(s)) {
      c.changed.emplace_back(k->second, s);
    }
  }
  // An empty list therefore retires every site in service.
  for (const auto& [code, s] : kept) {
    if (s.retired) continue;
    if (std::none_of(list.begin(), list.end(), [&](const Site& l) { return l.code == code; }))
      c.retired.push_back(s);
  }
  return c;
}

SiteChanges SiteTable::import(const std::vector<Site>& list, std::int64_t utc_ms) {
  SiteChanges c;
  reg_.write([&](Database& db) {
    make();
    // Compared inside the transaction, whose BEGIN IMMEDIATE holds off other writers, so what is
    // reported is what the writes below change.
    c = changes(list);
    for (const Site& s : c.retired) {
      Site r = s;
      r.retired = true;
      put(db, r, utc_ms);
    }
    // Old units are blanked before the new names go in. If A1 goes from unit 5 to 7 and B2 from 7
    // to 5, blanking afterwards would wipe both new names.
    for (const auto& [before, after] : c.moved) name_unit(db, before.unit, "", utc_ms);
    for (const Site& s : list) {
      Site in = s;
      in.retired = false;
      put(db, in, utc_ms);
      name_unit(db, s.unit, s.name, utc_ms);
    }
  });
  return c;
}

// Should several sites in service share the unit, only the first by code is retired.
std::optional<Site> SiteTable::retire_unit(int unit, std::int64_t utc_ms) {
  std::optional<Site> found;
  reg_.write([&](Database& db) {
    make();
    for (auto& s : sites(false)) {
      if (s.unit != unit) continue;
      s.retired = true;
      put(db, s, utc_ms);
      found = s;
      break;
    }
  });
  return found;
}

bool SiteTable::rename(const std::string& code, const std::string& name, std::int64_t utc_ms) {
  bool found = false;
  reg_.write([&](Database& db) {
    make();
    for (auto& s : sites(true)) {
      if (s.code != code) continue;
      s.name = name;
      put(db, s, utc_ms);
      // A retired site's unit may serve another site by now, so its name is left alone.
      if (!s.retired) name_unit(db, s.unit, name, utc_ms);
      found = true;
    }
  });
  return found;
}

std::optional<SitePlan> SiteTable::last_plan(const std::string& code) {
  if (!present()) return std::nullopt;
  Statement st(
      reg_.database(),
      "SELECT plan_name, terms_digest, school_year, utc_ms FROM site_plans WHERE code = ?1");
  st.bind(1, code);
  if (!st.step()) return std::nullopt;
  // Positional: the SELECT's order must be that of SitePlan's fields. The first three are strings,
  // so a swap would still compile.
  return SitePlan{st.text(0), st.text(1), st.text(2), st.integer(3)};
}

void SiteTable::keep_plans(const std::vector<MadePlan>& plans) {
  reg_.write([&](Database& db) {
    make();
    // These are prepared once for the run, and after make(), since preparing against a missing
    // site_plans would throw.
    Statement kept(db,
                   "INSERT OR REPLACE INTO site_plans(code, plan_name, terms_digest, school_year, "
                   "utc_ms) VALUES(?1, ?2, ?3, ?4, ?5)");
    Statement unit(db, "INSERT OR IGNORE INTO units(unit_number) VALUES(?1)");
    Statement assign(db,
                     "UPDATE units SET plan = ?2, plan_name = ?3, plan_utc_ms = ?4 "
                     "WHERE unit_number = ?1");
    for (const MadePlan& m : plans) {
      kept.bind(1, m.code);
      kept.bind(2, m.plan.plan_name);
      kept.bind(3, m.plan.terms_digest);
      kept.bind(4, m.plan.school_year);
      kept.bind(5, m.plan.utc_ms);
      kept.step();
      kept.reset();
      unit.bind(1, std::int64_t{m.unit});
      unit.step();
      unit.reset();
      assign.bind(1, std::int64_t{m.unit});
      assign.bind_blob(2, m.data);
      assign.bind(3, m.plan.plan_name);
      assign.bind(4, m.plan.utc_ms);
      assign.step();
      assign.reset();
    }
  });
}

}  // namespace lampcom::reg
