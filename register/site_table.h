#pragma once
// The fleet's sites in the register, in a table of their own: a school
// crossing each, with its unit, the term dates and switch tables its plan is
// made from, and how the last year's plan was made. A site left out of a
// newer list, or whose unit is taken out of service, is kept as retired.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lampcom::reg {

class UnitRegister;
class Database;

// The tables, made with the register's own (and in a register made before
// them, when it is first written).
inline constexpr const char* kSiteSchema = R"sql(
CREATE TABLE IF NOT EXISTS sites(
  code TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL,
  unit_number INTEGER NOT NULL,
  school TEXT NOT NULL,
  nation TEXT NOT NULL,
  terms TEXT NOT NULL,
  tables TEXT NOT NULL,
  area TEXT NOT NULL,
  notes TEXT NOT NULL,
  folder TEXT NOT NULL,
  retired INTEGER NOT NULL DEFAULT 0,
  utc_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS site_plans(
  code TEXT PRIMARY KEY NOT NULL,
  plan_name TEXT NOT NULL,
  terms_digest TEXT NOT NULL,
  school_year TEXT NOT NULL,
  utc_ms INTEGER NOT NULL
);
)sql";

struct Site {
  std::string code;  // up to 8 letters and digits, upper case: the plan's file name
  std::string name;
  int unit = 0;
  std::string school;
  std::string nation;  // "England", "Wales", "Scotland", "Northern Ireland"
  std::string terms;   // the term dates file, as the list gives it
  std::string tables;  // the control data or switch table file
  std::string area;
  // The list's other columns: (column, value), in the list's order.
  std::vector<std::pair<std::string, std::string>> notes;
  // Where the list was: the files it names are found from there.
  std::string folder;
  bool retired = false;

  // The same site, as far as a list says (the folder aside).
  bool same_as(const Site& other) const;
  // The fields in which `other` differs, by their columns' names ("unit",
  // "name", ..., "notes", "retired"), in that order.
  std::vector<std::string> differences(const Site& other) const;
};

// How a site's plan was last made by `lampcom year`.
struct SitePlan {
  std::string plan_name;
  std::string terms_digest;  // SHA-256 of the term dates file, hex
  std::string school_year;   // "2027-28"
  std::int64_t utc_ms = 0;
};

struct MadePlan {
  std::string code;
  int unit = 0;
  std::vector<std::uint8_t> data;  // the 582 bytes, without the file's end mark
  SitePlan plan;
};

// What an import changes.
struct SiteChanges {
  std::vector<Site> added;
  std::vector<std::pair<Site, Site>> moved;    // (before, after): another unit
  std::vector<std::pair<Site, Site>> changed;  // the same unit, other details
  std::vector<Site> retired;                   // in the register, not in the list
  bool empty() const {
    return added.empty() && moved.empty() && changed.empty() && retired.empty();
  }
};

// What a merge makes of another register's sites: one unknown here is
// added; one known here is kept as it is here, and differs or not.
struct SiteMerge {
  std::size_t theirs = 0;  // the sites the other register holds
  std::vector<Site> added;
  std::vector<std::pair<Site, Site>> differing;   // (here, theirs)
  std::vector<std::pair<Site, Site>> unit_taken;  // (theirs, here's in service with its unit)
  std::vector<std::string> not_sites;             // codes of rows that cannot be sites
  bool clean() const { return differing.empty() && unit_taken.empty() && not_sites.empty(); }
};

// The other register's sites into this one's, in the caller's transaction,
// with the other attached to `db` as "other"; with each site taken, how its
// last plan was made, when the other's is the newer.
SiteMerge merge_sites(Database& db);

class SiteTable {
 public:
  explicit SiteTable(UnitRegister& reg);

  // By code; the retired too when asked.
  std::vector<Site> sites(bool with_retired = false);
  // What taking `list` in would change.
  SiteChanges changes(const std::vector<Site>& list);
  // The list becomes the register's sites, in one transaction: each unit is
  // given its site's name, and the sites not in it are retired.
  SiteChanges import(const std::vector<Site>& list, std::int64_t utc_ms);
  // The site of the unit, retired; nothing when no site in service has it.
  std::optional<Site> retire_unit(int unit, std::int64_t utc_ms);
  // The site's new name (its unit's too); false when there is no such site.
  bool rename(const std::string& code, const std::string& name, std::int64_t utc_ms);

  std::optional<SitePlan> last_plan(const std::string& code);
  // The plans of a year's run, in one transaction: each assigned to its
  // site's unit (as --assign does) and kept as the site's last.
  void keep_plans(const std::vector<MadePlan>& plans);

 private:
  bool present();
  void make();
  UnitRegister& reg_;
};

}  // namespace lampcom::reg
