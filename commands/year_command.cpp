/*
 * Makes the plans of many sites in stages, each finished before the next begins: gather the sites,
 * read each distinct source file once, make the plans, save them, then report and assign. Reading,
 * making and saving run on several threads, which share work by index and write only to the Source
 * or SiteRun they took. A site's failure is kept as text in its own entry, so the other sites go
 * on. The report and the register's update run on one thread, in the order of the sites. Faults
 * that stop the whole run are thrown and become a refusal in year_command.
 */
#include "commands/year_command.h"

#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "commands/command_files.h"
#include "commands/command_run.h"
#include "commands/site_list.h"
#include "commands/term_options.h"
#include "commands/term_plan.h"
#include "files/bounded_read.h"
#include "files/file_kind.h"
#include "files/posix_disc.h"
#include "model/file_layouts.h"
#include "options/command_args.h"
#include "plan/plan_file.h"
#include "platform/errors.h"
#include "register/register_location.h"
#include "register/site_table.h"
#include "register/sqlite_handle.h"
#include "register/unit_register.h"
#include "terms/term_reading.h"
#include "text/shown_name.h"

namespace lampcom {
namespace {

using reg::Site;

// More threads than this only wait on the disc.
constexpr unsigned kMostJobs = 64;

// The command line as it was given.
struct YearOptionArgs {
  std::optional<std::string> register_file, jobs;
  bool force = false, dry_run = false;
  TermOptionArgs term;
};

// The options are bound to members of g, which parse_options fills through the table. So g must
// outlive the table and stay where it is.
std::vector<BoundOption> year_options(YearOptionArgs& g) {
  const std::array<BoundOption, 6> own = {
      value(
          {"--register", 0, true, "FILE", "the register (as LAMPCOM_REGISTER; default LAMPCOM.DB)"},
          g.register_file),
      value({"--jobs", 'j', true, "N", "read and make with N threads (default: one a core)"},
            g.jobs),
      flag({"--force", 0, false, {}, "replace a site's file that differs from its new plan"},
           g.force),
      flag({"--dry-run", 0, false, {}, "make and check every plan; write nothing, assign nothing"},
           g.dry_run),
      answered(kHelpOption),
      answered(kVersionOption),
  };
  return with_term_options(own, g.term);
}

constexpr std::string_view kUsageHead =
    "Usage: lampcom year [SITES.csv] [--year YYYY | --start dd:mm:yy] [--jobs N]\n"
    "                    [--register FILE] [--force] [--dry-run]\n"
    "\n"
    "Makes every site's plan for a school year: for each site of SITES.csv (the\n"
    "list lampcom sites imports), or of the register's sites in service when no\n"
    "list is given, its term dates and switch tables make a control data file\n"
    "named by the site's code (NORTH012.927) in the current directory, exactly\n"
    "as lampcom terms DATES -o CODE --tables FILE --nation NATION makes it for\n"
    "that site alone (the nation is the list's: its bank holidays and year);\n"
    "the checks of lampcom check run on it, and it is assigned to the site's\n"
    "unit. Each term dates file is read once, however many sites share it. One\n"
    "line a site: its code, unit, file, pupil days and findings; a site whose\n"
    "term dates are unchanged since its last plan is said so. The term options\n"
    "below apply to every site, but for --nation.\n"
    "\n";

constexpr std::string_view kUsageTail =
    "\n"
    "Exit status: 0 every plan made and clean; 1 made, but a site has findings\n"
    "(each said under the summary); 2 a site's plan could not be made (the\n"
    "others are made all the same), or nothing could be done.\n";

// A file named by a site: its bytes, read once for every site that names it.
struct Source {
  std::string path;
  std::vector<std::uint8_t> bytes;
  // Set when reading or parsing fails. While it is empty, make_plans dereferences dates or
  // records, whichever this source is meant to hold.
  std::string error;  // the file could not be read
  // Term dates: the digest of the bytes and what the reader made of them.
  std::string digest;
  std::optional<TermDates> dates;
  // Switch tables: the four records.
  std::optional<SwitchRecords> records;
};

// One site's way through the run. The sources are named by index and not by pointer, because their
// vectors still grow while the indices are handed out.
struct SiteRun {
  Site site;
  std::size_t terms = 0;   // index into the term dates sources
  std::size_t tables = 0;  // ... and the switch table sources
  std::optional<TermPlan> plan;
  // A text here decides the site's fate, whichever stage set it. Saving can refuse a plan that was
  // already made, and run_year then drops the plan.
  std::string refusal;  // why no plan could be made
  std::string state;    // "written", "unchanged", ...
  std::string terms_note;
  // Found by the run beyond what the plan's own path finds.
  std::vector<std::string> own_findings;
  // Every finding, as lines.
  std::vector<std::string> findings() const {
    // Built afresh at each call from the plan's findings and the run's own, so it is right at any
    // stage; without a plan only the run's own remain.
    std::vector<std::string> all =
        plan ? plan->finding_lines(shown_name(site.terms)) : std::vector<std::string>{};
    all.insert(all.end(), own_findings.begin(), own_findings.end());
    return all;
  }
};

// Two lower-case hex digits a byte, 64 in all. The text is compared with digests kept in the
// register by earlier runs, so a change of form would make all term dates look changed.
std::string sha256_hex(const std::vector<std::uint8_t>& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
    return {};
  std::string hex;
  char two[3];
  for (unsigned i = 0; i < length; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

// `work(i)` for every i below n, on up to `jobs` threads; `work` catches its
// own faults.
template <class Work>
void each_in_parallel(std::size_t n, unsigned jobs, Work work) {
  // Each thread takes the next free index, so no index is worked twice and a slow item does not
  // hold up the rest.
  std::atomic<std::size_t> next{0};
  auto take = [&] {
    for (std::size_t i; (i = next++) < n;) work(i);
  };
  // Declared after the counter and the lambda, so it is destroyed first, and jthread joins on
  // destruction. The function therefore returns only when all work is done. An exception leaving a
  // spawned thread would end the program, hence the rule that work catches its own.
  std::vector<std::jthread> threads;
  // The calling thread is one of the jobs, so the count starts at 1: with 4 jobs and 10 items
  // three threads are started, with 8 jobs and 2 items just one.
  for (unsigned k = 1; k < jobs && k < n; ++k) threads.emplace_back(take);
  take();
}

// A relative name is taken from the site's folder: /srv/lists and ../terms/n.csv give
// /srv/terms/n.csv. The dots are resolved in the text alone, without a look at the disc.
std::string found_from(const std::string& folder, const std::string& name) {
  if (name.starts_with('/') || folder.empty()) return name;
  return (std::filesystem::path(folder) / name).lexically_normal().string();
}

std::string school_year_text(const CivilDate& start) {
  const int y = static_cast<int>(start.year());
  char text[16];
  // The second year has two digits: 2026 gives 2026-27 and 2099 gives 2099-00. The register keeps
  // this text, and run_year compares it with that of the last plan.
  std::snprintf(text, sizeof text, "%d-%02d", y, (y + 1) % 100);
  return text;
}

std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Counts the sites done on one line of the terminal, rewritten in place.
class Progress {
 public:
  Progress(std::ostream* to, std::size_t total) : to_(to), total_(total) {}
  void step(const char* what) {
    if (!to_) return;
    // Called from several threads at once: the lock guards the count and keeps one thread's line
    // from mixing with another's.
    const std::lock_guard lock(mutex_);
    ++done_;
    *to_ << "\r\x1b[Klampcom year: " << what << " " << done_ << " of " << total_ << std::flush;
  }
  // Takes no lock, so it must wait until the workers are done. A null stream makes both methods do
  // nothing.
  void clear() {
    if (to_) *to_ << "\r\x1b[K" << std::flush;
  }

 private:
  std::ostream* to_;
  std::size_t total_;
  std::size_t done_ = 0;
  std::mutex mutex_;
};

struct YearArgs {
  std::optional<std::string> list;
  std::string register_path;
  TermFileOptions term;
  unsigned jobs = 1;
  bool force = false;
  bool dry_run = false;
};

// The sites of the list, or the register's; bad lines of a list are said
// on `out` and counted as plans not made.
std::vector<Site> sites_to_make(const YearArgs& a, reg::UnitRegister* r, std::ostream& out,
                                std::size_t& bad_lines) {
  if (!a.list) return r ? reg::SiteTable(*r).sites(false) : std::vector<Site>{};
  std::string reason;
  const auto bytes = read_named_file(*a.list, 4 * 1024 * 1024, reason);
  // A list that cannot be read ends the whole run, unlike a bad line, which costs only itself.
  if (!bytes) throw PlanRefusal(shown_name(*a.list) + ": " + reason);
  std::error_code ec;
  const auto folder =
      std::filesystem::absolute(std::filesystem::path(*a.list), ec).parent_path().string();
  SiteList list = read_site_list(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), folder);
  for (const auto& bad : list.refused)
    out << shown_name(*a.list) << ": line " << bad.line << ": " << bad.reason << ": no plan made\n";
  bad_lines = list.refused.size();
  return std::move(list.sites);
}

void read_sources(std::vector<Source>& terms, std::vector<Source>& tables, const YearArgs& a,
                  Progress& progress) {
  const std::size_t n = terms.size() + tables.size();
  each_in_parallel(n, a.jobs, [&](std::size_t i) {
    // One run of indices covers both lists. With 3 term dates files and 2 table files, 0 to 2 are
    // the dates and 3 is the first of the tables.
    const bool dates = i < terms.size();
    Source& s = dates ? terms[i] : tables[i - terms.size()];
    try {
      s.bytes = read_bounded(s.path, dates ? kLargestDatesFile : kControlDataFileSize);
      if (dates) {
        // Taken from the raw bytes, so even a change that leaves the dates alike, such as a
        // comment or a space, counts as a changed file.
        s.digest = sha256_hex(s.bytes);
        const std::string_view text(reinterpret_cast<const char*>(s.bytes.data()), s.bytes.size());
        s.dates = read_term_dates(text, a.term.read);
      } else if (s.bytes.size() <= kPartialSwitchTableFileSize) {
        // The size alone tells the two kinds of table source apart: anything larger than a partial
        // switch table file is read as control data.
        s.records = tables_of_switch_table_file(s.bytes, s.path);
      } else {
        s.records = tables_of_control_data(s.bytes, s.path);
      }
    } catch (const DiscError& e) {
      s.error = e.what();
    } catch (const std::exception& e) {
      s.error = e.what();
    }
    // Counted after a failure too, so that the line reaches its total.
    progress.step("reading files:");
  });
}

// The year's options for one site: its nation is the list's, as `lampcom
// terms --nation` gives it (its bank holidays, and a Scottish school year
// that begins in August).
TermFileOptions site_options(const Site& site, const YearArgs& a) {
  // A copy for each site: the shared options are read by all threads and must not change. The
  // nation is set both on the options and on their year; a nation that site_nation does not know
  // leaves the common values.
  TermFileOptions options = a.term;
  if (const auto nation = site_nation(site.nation)) {
    options.nation = *nation;
    options.year.nation = *nation;
  }
  return options;
}

// Must follow read_sources, whose results are only read here, since many sites may share one
// source. When both files of a site failed, only the term dates' error is told.
void make_plans(std::vector<SiteRun>& runs, const std::vector<Source>& terms,
                const std::vector<Source>& tables, const YearArgs& a, Progress& progress) {
  each_in_parallel(runs.size(), a.jobs, [&](std::size_t i) {
    SiteRun& run = runs[i];
    const Source& dates = terms[run.terms];
    const Source& t = tables[run.tables];
    try {
      if (!dates.error.empty())
        run.refusal = shown_name(run.site.terms) + ": " + dates.error;
      else if (!t.error.empty())
        run.refusal = shown_name(run.site.tables) + ": " + t.error;
      else
        run.plan = make_term_plan(*dates.dates, run.site.terms, site_options(run.site, a),
                                  kSchoolWeek, *t.records, run.site.code);
      // The list's nation is taken; a file whose words tell another is
      // worth a look before the plan goes out.
      if (run.plan && dates.dates->nation && dates.dates->nation != site_nation(run.site.nation))
        run.own_findings.push_back(shown_name(run.site.terms) + ": the file's words tell " +
                                   std::string(nation_title(*dates.dates->nation)) + " (\"" +
                                   dates.dates->nation_by + "\"); the list says " +
                                   run.site.nation);
    } catch (const std::exception& e) {
      run.refusal = e.what();
    }
    progress.step("making plans:");
  });
}

// Writes the plan where no file stands or one that differs (with --force);
// says what became of the file.
std::string put_plan(PosixDisc& disc, const TermPlan& plan, const YearArgs& a,
                     std::string& refusal) {
  // Returns the state, or an empty text with the refusal set. The order of the tests matters:
  // --force is looked at before --dry-run, so a dry run also reports the files that a real run
  // would refuse to replace.
  const std::string path = disc.host_path(plan.name);
  if (const auto reason = not_a_file_reason(path)) {
    refusal = plan.name + " " + *reason;
    return {};
  }
  const bool there = disc.exists(plan.name);
  if (there) {
    try {
      // A file equal byte for byte is left alone and needs no --force, so a run can be repeated.
      if (read_bounded(path, kControlDataFileSize + 1) == plan.bytes) return "unchanged";
    } catch (const DiscError&) {
      // Not readable: it differs from the plan.
    }
    if (!a.force) {
      refusal = plan.name + " exists and differs from the new plan: give --force to replace it";
      return {};
    }
  }
  if (a.dry_run) return "not written (--dry-run)";
  try {
    disc.write_file(plan.name, plan.bytes);
  } catch (const DiscError& e) {
    refusal = plan.name + ": " + e.what();
    return {};
  }
  return there ? "replaced" : "written";
}

std::string summary_line(const SiteRun& run) {
  char head[64];
  std::snprintf(head, sizeof head, "%-8s  unit %-5d  ", run.site.code.c_str(), run.site.unit);
  std::string line = head;
  // The refusal is tested first because the plan may then be empty; without a refusal there must
  // be a plan, as it is dereferenced next.
  if (!run.refusal.empty()) return line + "not made: " + run.refusal;
  const TermPlan& p = *run.plan;
  const std::size_t findings = run.findings().size();
  char body[96];
  std::snprintf(body, sizeof body, "%-12s  %3d pupil days  ", p.name.c_str(),
                p.judgement.pupil_days);
  line += body;
  line += findings == 0   ? std::string("no findings")
          : findings == 1 ? std::string("1 finding")
                          : std::to_string(findings) + " findings";
  line += "  " + run.state;
  if (!run.terms_note.empty()) line += "; " + run.terms_note;
  return line;
}

int run_year(const YearArgs& a, const std::string& directory, std::ostream& out,
             std::ostream* progress_to) {
  // A list is read before a register is made for it, so a list that cannot
  // be read leaves nothing behind.
  std::size_t bad_lines = 0;
  std::vector<Site> listed;
  if (a.list) {
    listed = sites_to_make(a, nullptr, out, bad_lines);
    // A list holding nothing but bad lines is not refused here: it goes on to the summary and exit
    // status 2.
    if (listed.empty() && bad_lines == 0) throw PlanRefusal("no sites to make plans for");
  }
  std::error_code ec;
  const bool exists = std::filesystem::exists(a.register_path, ec);
  std::unique_ptr<reg::UnitRegister> r;
  // A dry run opens a register only if one exists, and read-only, so it never creates one. A real
  // run creates it when a list was given.
  if (a.dry_run) {
    if (exists)
      r = std::make_unique<reg::UnitRegister>(a.register_path, reg::UnitRegister::Open::kReadOnly);
  } else if (a.list || exists) {
    r = std::make_unique<reg::UnitRegister>(a.register_path, reg::UnitRegister::Open::kCreate);
  }
  if (!a.list && !r)
    throw PlanRefusal(
        shown_name(a.register_path) +
        ": no register here, so no sites: give SITES.csv, or lampcom sites import it");
  if (!a.list) listed = sites_to_make(a, r.get(), out, bad_lines);
  std::vector<SiteRun> runs;
  for (Site& s : listed) {
    SiteRun& run = runs.emplace_back();
    run.site = std::move(s);
  }
  if (runs.empty() && bad_lines == 0) throw PlanRefusal("no sites to make plans for");

  // Each file once, however many sites name it.
  std::vector<Source> terms, tables;
  std::map<std::string, std::size_t> terms_at, tables_at;
  auto index = [](std::vector<Source>& list, std::map<std::string, std::size_t>& at,
                  const std::string& path) {
    std::error_code ec;
    // Keyed by the resolved path, so two spellings or a symbolic link to one file share a source.
    // If the path cannot be resolved, its text serves as the key.
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec) key = path;
    // The value offered is the index the new source would get. If the key is known, emplace keeps
    // the old index and nothing is added.
    const auto [it, added] = at.emplace(key, list.size());
    if (added) list.emplace_back().path = path;
    return it->second;
  };
  for (SiteRun& run : runs) {
    run.terms = index(terms, terms_at, found_from(run.site.folder, run.site.terms));
    run.tables = index(tables, tables_at, found_from(run.site.folder, run.site.tables));
  }
  Progress progress(progress_to, terms.size() + tables.size());
  read_sources(terms, tables, a, progress);
  Progress making(progress_to, runs.size());
  make_plans(runs, terms, tables, a, making);
  // Wipes the progress line before the report starts, as both may go to the same terminal.
  making.clear();

  PosixDisc disc(directory);
  std::vector<reg::MadePlan> made;
  std::optional<reg::SiteTable> table;
  if (r) table.emplace(*r);
  std::size_t not_made = bad_lines, with_findings = 0, unchanged = 0;
  // Each save waits for its disc: the files are saved side by side.
  each_in_parallel(runs.size(), a.jobs, [&](std::size_t i) {
    SiteRun& run = runs[i];
    if (run.plan) run.state = put_plan(disc, *run.plan, a, run.refusal);
  });
  for (SiteRun& run : runs) {
    if (!run.refusal.empty()) {
      ++not_made;
      // Dropped so that a plan which could not be saved is neither counted nor assigned.
      run.plan.reset();
      out << summary_line(run) << "\n";
      continue;
    }
    const TermPlan& p = *run.plan;
    const Source& dates = terms[run.terms];
    const std::string year = school_year_text(p.year.start);
    // Read before keep_plans stores this run's plans, or each site would be compared with itself.
    const auto last = table ? table->last_plan(run.site.code) : std::nullopt;
    // True only when there is a last plan, which is what lets the lines below dereference it after
    // testing same_terms.
    const bool same_terms = last && last->terms_digest == dates.digest;
    if (same_terms && last->school_year != year)
      run.terms_note = "term dates unchanged since last year's plan (" + last->school_year + ")";
    else if (same_terms && run.state != "unchanged")
      run.terms_note = "term dates unchanged since the last run";
    // The file, the term dates and the plan's name must all match. Equal bytes on the disc are not
    // enough, because the register may know nothing of them.
    const bool same_plan = run.state == "unchanged" && same_terms && last->plan_name == p.name;
    if (same_plan) ++unchanged;
    const auto findings = run.findings();
    if (!findings.empty()) ++with_findings;
    out << summary_line(run) << "\n";
    for (const auto& f : findings) out << "  " << f << "\n";
    if (!a.dry_run) {
      // The assigned data is the first kControlDataFileSize - 1 bytes of the file, so the plan
      // must be at least that long.
      const std::vector<std::uint8_t> data(p.bytes.begin(),
                                           p.bytes.begin() + (kControlDataFileSize - 1));
      // Unchanged plans are assigned too. If an earlier run saved its files but stopped before the
      // register was updated, running again makes that good.
      made.push_back({run.site.code, run.site.unit, data,
                      reg::SitePlan{p.name, dates.digest, year, now_ms()}});
    }
  }
  if (table && !made.empty()) table->keep_plans(made);

  // Bad lines count as sites not made. With 10 sites read, 2 bad lines and 1 refusal there are 12
  // sites, 9 made and 3 not made.
  const std::size_t sites = runs.size() + bad_lines;
  out << terms.size() << (terms.size() == 1 ? " term dates file" : " term dates files")
      << " read for " << runs.size() << (runs.size() == 1 ? " site\n" : " sites\n");
  out << sites << (sites == 1 ? " site: " : " sites: ") << sites - not_made << " made ("
      << with_findings << " with findings), " << not_made << " not made";
  if (a.dry_run)
    out << "; nothing written or assigned (--dry-run)";
  else if (!made.empty())
    out << "; " << made.size() << (made.size() == 1 ? " plan" : " plans") << " assigned in "
        << shown_name(a.register_path);
  out << "\n";
  // Every plan made is the file and the term dates of the last run.
  if (unchanged > 0 && unchanged == sites - not_made) out << "nothing changed since the last run\n";
  // A site without a plan outranks findings, so status 1 means that every plan was made.
  if (not_made > 0) return 2;
  return with_findings > 0 ? 1 : 0;
}

}  // namespace

int year_command(std::span<const std::string_view> args, const std::string& directory,
                 std::ostream& out, std::ostream& err, std::ostream* progress) {
  YearOptionArgs g;
  const std::vector<BoundOption> table = year_options(g);
  const ParsedArgs p = parse_options(args, table);
  const CommandRun run("year", err);
  if (auto status = run.usage_or_help(p, help_text(kUsageHead, table, kUsageTail), out))
    return *status;
  if (p.operands.size() > 1) return run.usage("one list of sites only");
  YearArgs a;
  if (!p.operands.empty()) a.list = p.operands.front();
  a.register_path = reg::register_path(g.register_file);
  a.force = g.force;
  a.dry_run = g.dry_run;
  // hardware_concurrency may return 0 when the number is not known; the clamp makes that 1, and
  // 128 cores become 64.
  a.jobs = std::clamp(std::thread::hardware_concurrency(), 1u, kMostJobs);
  if (g.jobs) {
    const std::string& n = *g.jobs;
    // At most three digits, so stoi can neither overflow nor meet text it would throw on; the test
    // of digits comes first for that reason. Leading zeros pass: 007 is 7.
    const bool digits = !n.empty() && n.size() <= 3 && n.find_first_not_of("0123456789") == n.npos;
    if (!digits || std::stoi(n) < 1 || std::stoul(n) > kMostJobs)
      return run.usage("--jobs needs a number from 1 to " + std::to_string(kMostJobs));
    a.jobs = static_cast<unsigned>(std::stoi(n));
  }
  // The shared term options include --nation, so it parses, and is turned away here before it
  // could compete with the list.
  if (g.term.nation)
    return run.usage("each site's nation is the list's nation column, not --nation");
  if (const auto error = term_file_options(g.term, a.term)) return run.refuse(*error);
  try {
    // Only faults that stop the whole run arrive here, such as an unreadable list or a register
    // error.
    return run_year(a, directory, out, progress);
  } catch (const PlanRefusal& e) {
    return run.refuse(e.what());
  } catch (const reg::RegisterError& e) {
    return run.refuse(e.what());
  } catch (const std::exception& e) {
    return run.refuse(e.what());
  }
}

int run_year_command(std::span<const std::string_view> args) {
  return run_command(
      "year",
      [](std::span<const std::string_view> args, std::ostream& out, std::ostream& err) {
        // Progress is shown only when standard error is a terminal, which keeps its control codes
        // out of a redirected log.
        return year_command(args, ".", out, err, ::isatty(STDERR_FILENO) ? &std::cerr : nullptr);
      },
      args);
}

}  // namespace lampcom
