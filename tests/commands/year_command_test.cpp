// `lampcom year`: every site's plan in one run, each the file `lampcom
// terms` makes for that site alone, checked, assigned, and said unchanged
// when it is.
#include "commands/year_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/terms_command.h"
#include "model/file_layouts.h"
#include "register/unit_register.h"
#include "tests/fakes/run_program.h"
#include "tests/fakes/switch_table_sample.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using testing::switch_table_file;
using testing::TempDir;
using Bytes = std::vector<unsigned char>;
namespace fs = std::filesystem;

// Lies outside the source tree, so a checkout may not have it; the one test that reads it skips
// itself then. The samples below are inside the tree, and their tests have no such skip.
const fs::path kCorpus = fs::path(LAMPCOM_SOURCE_DIR) / "../shared/terms-corpus";
const fs::path kSamples = fs::path(LAMPCOM_SOURCE_DIR) / "tools/samples";

// What one command run gives back. In these tests status 2 means some plan was not made, 1 that
// plans were made but with findings, and 0 neither.
struct Result {
  int status;
  std::string out;
  std::string err;
};

// The views point into the caller's strings, so `args` must outlive the call that uses them. Both
// callers below pass a reference that lasts for the whole command.
std::vector<std::string_view> views(const std::vector<std::string>& args) {
  return {args.begin(), args.end()};
}

// Runs the command in this process with `dir` as its working directory, where the plans are
// written. With `progress` null there is no stream for a progress line.
Result year(const fs::path& dir, const std::vector<std::string>& args,
            std::ostream* progress = nullptr) {
  std::ostringstream out, err;
  const int status = year_command(views(args), dir.string(), out, err, progress);
  return {status, out.str(), err.str()};
}

Result terms(const fs::path& dir, const std::vector<std::string>& args) {
  std::ostringstream out, err;
  const int status = terms_command(views(args), dir.string(), out, err);
  return {status, out.str(), err.str()};
}

// Read in binary, so that comparing two plans compares their exact bytes. A file that cannot be
// opened gives an empty string, not an error, so a plan that was not written differs from one that
// has bytes.
std::string text_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The nation the corpus's manifest gives a file ("england", "scotland").
std::string manifest_nation(const std::string& manifest, const std::string& file) {
  // A plain text search, not a JSON parse: it relies on the manifest writing each entry exactly as
  // `"name": {`, with one space after the colon.
  const auto entry = manifest.find("\"" + file + "\": {");
  if (entry == std::string::npos) return "england";
  const std::string key = "\"nation\": \"";
  // Searches on from the entry, so the nation found is the first one after the file's name. For
  // `"nation": "scotland"` the key's length moves `from` to the s, and the next quote ends the
  // eight letters.
  const auto at = manifest.find(key, entry);
  const auto from = at + key.size();
  return manifest.substr(from, manifest.find('"', from) - from);
}

// The line of the summary that starts with the site's code.
std::string summary_of(const std::string& out, const std::string& code) {
  // The space after the code stops a short code from matching a longer one: "GOOD1 " does not
  // match a line for GOOD12. With no such line the result is empty, so a later search in it fails
  // the test.
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with(code + " ")) return line;
  return {};
}

// Keeps the list and its tables, the run's plans and the plans made alone in three directories. A
// plan from `terms` can then be compared with one of the same name from `year`, and neither
// overwrites the other.
class YearCommand : public ::testing::Test {
 protected:
  YearCommand() {
    fs::create_directories(list_dir());
    fs::create_directories(out_dir());
    fs::create_directories(alone_dir());
    // Must be written before the `terms` call below, which reads it by its bare name from the
    // list's directory and leaves SCHOOL.926 beside it. Site lists can then name either file as
    // the source of their tables.
    dir_.write("council/SCHOOL.TBL", switch_table_file());
    // A control data file gives its tables too.
    const Result made = terms(list_dir(), {(kSamples / "TERMS2627.csv").string(), "-o", "SCHOOL",
                                           "--tables", "SCHOOL.TBL"});
    // An EXPECT, since GoogleTest's ASSERT macros cannot be used in a constructor. A failure here
    // is reported, but the test body still runs.
    EXPECT_EQ(made.status, 0) << made.err;
  }
  fs::path list_dir() const { return dir_.file("council"); }
  fs::path out_dir() const { return dir_.file("plans"); }
  fs::path alone_dir() const { return dir_.file("alone"); }
  // Only a path: nothing is created here, which is what lets the dry run test check that the
  // register does not exist afterwards.
  std::string db() const { return dir_.file("LAMPCOM.DB").string(); }
  // Overwrites the same SITES.csv on each call. File names in the list's rows are relative to this
  // directory, not to the one the command runs in.
  std::string list(const std::string& text) const {
    dir_.write("council/SITES.csv", text);
    return (list_dir() / "SITES.csv").string();
  }
  // Every call in one test names the same register and output directory, so a second run meets the
  // plans and assignments the first one left. Extra options go after the register's.
  Result run(const std::string& list_path, std::vector<std::string> more = {},
             std::ostream* progress = nullptr) {
    std::vector<std::string> args = {list_path, "--register", db()};
    args.insert(args.end(), more.begin(), more.end());
    return year(out_dir(), args, progress);
  }

  TempDir dir_;
};

TEST_F(YearCommand, ThirtySitesOfPublishedTermDatesGiveWhatTermsGivesEachAlone) {
  if (!fs::is_directory(kCorpus)) GTEST_SKIP() << "no term-dates corpus at " << kCorpus;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(kCorpus))
    if (e.path().extension() != ".json" && e.path().extension() != ".md") files.push_back(e.path());
  // Directory iteration has no fixed order. Sorting makes the same thirty files get the same
  // codes, units and tables on every machine.
  std::sort(files.begin(), files.end());
  // Must come before the resize, which would otherwise pad a short list with empty paths.
  ASSERT_GE(files.size(), 30u);
  files.resize(30);
  const std::string manifest = text_of(kCorpus / "MANIFEST.json");
  std::vector<std::string> nations;
  std::string text = "site,name,unit,school,nation,terms,tables\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Codes run from S101 to S130 and units from 3001 to 3030, so no two sites share either. The
    // nation is kept by index for the run of the site alone further down.
    const std::string code = "S" + std::to_string(101 + i);
    nations.push_back(manifest_nation(manifest, files[i].filename().string()));
    // A third of the sites take their tables from a control data file.
    text += code + ",Site " + std::to_string(i) + "," + std::to_string(3001 + i) + "," +
            files[i].stem().string() + "," + nations.back() + "," +
            fs::relative(files[i], list_dir()).string() + "," +
            (i % 3 == 0 ? "SCHOOL.926" : "SCHOOL.TBL") + "\n";
  }
  const std::string sites = list(text);
  // Six threads share thirty sites here. The run with one thread at the end of this test shows
  // that the number of threads does not change the result.
  const Result first = run(sites, {"--jobs", "6"});
  std::size_t made = 0, refused = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string code = "S" + std::to_string(101 + i);
    const std::string line = summary_of(first.out, code);
    ASSERT_FALSE(line.empty()) << code << "\n" << first.out;
    // The site alone: its file, its tables, its nation.
    const Result alone =
        terms(alone_dir(), {files[i].string(), "-o", code, i % 3 == 0 ? "--from" : "--tables",
                            (list_dir() / (i % 3 == 0 ? "SCHOOL.926" : "SCHOOL.TBL")).string(),
                            "--nation", nations[i]});
    // A file `terms` refuses must also be refused by the run, with the reason on that site's line.
    // There is no plan to compare then, so the rest of the loop is skipped.
    if (alone.status == 2) {
      ++refused;
      EXPECT_NE(line.find("not made: "), std::string::npos) << line << "\n" << alone.err;
      continue;
    }
    ++made;
    // The one file terms made, and the same name and bytes from the run.
    std::vector<fs::path> own;
    // Looks for the plan by its stem because the extension varies from file to file. All sites
    // share this directory, so the code is what picks out this site's plan.
    for (const auto& e : fs::directory_iterator(alone_dir()))
      if (e.path().stem() == code) own.push_back(e.path());
    ASSERT_EQ(own.size(), 1u) << code;
    const std::string name = own[0].filename().string();
    EXPECT_NE(line.find(name), std::string::npos) << line;
    EXPECT_EQ(text_of(out_dir() / name), text_of(own[0])) << name;
    // What terms finds, the run finds; beyond it only a nation the file's
    // words tell against the list's.
    const bool found = line.find(" no findings ") == std::string::npos;
    // The check is not symmetrical. Findings from `terms` must show in the run, but a site `terms`
    // finds nothing in may still have one finding here: words in the file that tell against the
    // list's nation.
    if (alone.status == 1)
      EXPECT_TRUE(found) << line << "\n" << alone.out;
    else
      EXPECT_TRUE(!found || first.out.find(files[i].filename().string() +
                                           ": the file's words tell") != std::string::npos)
          << line << "\n"
          << first.out;
  }
  EXPECT_GT(made, 0u);
  // One refused site is enough to make the whole run's status 2. With none refused it is 1, as the
  // corpus is expected to give findings.
  EXPECT_EQ(first.status, refused > 0 ? 2 : 1) << first.err;
  EXPECT_NE(first.out.find("30 sites: " + std::to_string(made) + " made"), std::string::npos)
      << first.out;

  // The plans are assigned to the units.
  reg::UnitRegister r(db(), reg::UnitRegister::Open::kReadOnly);
  // Refused sites get no assignment, so the register holds as many as there were plans made.
  EXPECT_EQ(r.assignments().size(), made);

  // Same list, register and output directory as the first run, but without `--jobs`. The status
  // must stay the same too: an unchanged plan still counts its findings, and a refused site is
  // still refused.
  const Result second = run(sites);
  EXPECT_NE(second.out.find("nothing changed since the last run"), std::string::npos) << second.out;
  EXPECT_EQ(second.status, first.status);

  // One thread makes what six made, line for line, in another directory.
  const fs::path one = dir_.file("one thread");
  fs::create_directories(one);
  // Given its own register as well as its own directory, so that it starts as fresh as the first
  // run did and says nothing of unchanged plans.
  const Result alone =
      year(one, {sites, "--register", (one / "LAMPCOM.DB").string(), "--jobs", "1"});
  EXPECT_EQ(alone.status, first.status);
  // Keeps the site lines, whose codes S101 to S130 all start with S1, and the indented lines.
  // Other lines, such as the totals, are left out of the comparison.
  const auto summary = [](const std::string& out) {
    std::string lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
      if (line.starts_with("S1") || line.starts_with("  ")) lines += line + "\n";
    return lines;
  };
  EXPECT_EQ(summary(alone.out), summary(first.out));
}

// Two school years in one file: the second year's run takes the same file.
const std::string kTwoYears =
    "From,To\n"
    "03/09/2026,23/10/2026\n02/11/2026,18/12/2026\n04/01/2027,12/02/2027\n"
    "22/02/2027,25/03/2027\n12/04/2027,22/07/2027\n"
    "02/09/2027,22/10/2027\n01/11/2027,17/12/2027\n04/01/2028,11/02/2028\n"
    "21/02/2028,24/03/2028\n10/04/2028,21/07/2028\n";

TEST_F(YearCommand, TermDatesUnchangedSinceLastYearAreSaidSo) {
  // The same file serves both runs below. Only `--year` picks the terms: five rows start with
  // September 2026 and five with September 2027.
  dir_.write("council/both.csv", kTwoYears);
  const std::string sites = list(
      "site,name,unit,school,nation,terms,tables\n"
      "NORTH012,North Road,1001,Brookfield,England,both.csv,SCHOOL.TBL\n"
      "EAST3,East Lane,1002,Brookfield,England,both.csv,SCHOOL.926\n");
  // On a terminal a line counts the files read and the plans made, and is
  // cleared at the end.
  std::ostringstream progress;
  const Result first = run(sites, {"--year", "2026", "--close-bank-holidays"}, &progress);
  // A page of two school years: the other is left out, and said so.
  EXPECT_EQ(first.status, 1) << first.out << first.err;
  EXPECT_NE(summary_of(first.out, "NORTH012").find("NORTH012.926"), std::string::npos) << first.out;
  // The two sites differ in where their tables come from, yet the term dates they share are read
  // once.
  EXPECT_NE(first.out.find("1 term dates file read for 2 sites\n"), std::string::npos)
      << "both sites share one file: " << first.out;
  // The carriage return goes back to the first column and the escape sequence clears to the end of
  // the line, so each count overwrites the last. The final clear leaves no trace on the terminal.
  EXPECT_NE(progress.str().find("\r\x1b[Klampcom year: making plans: 2 of 2"), std::string::npos)
      << progress.str();
  EXPECT_TRUE(progress.str().ends_with("\r\x1b[K"));
  // Nothing is in the register yet, so there is no earlier plan for the dates to be unchanged
  // from.
  EXPECT_EQ(first.out.find("unchanged"), std::string::npos) << first.out;
  // The new plans end in .927 and so do not clash with last year's .926 files; no `--force` is
  // needed.
  const Result next = run(sites, {"--year", "2027", "--close-bank-holidays"});
  EXPECT_EQ(next.status, 1) << next.out << next.err;
  const std::string line = summary_of(next.out, "NORTH012");
  EXPECT_NE(line.find("NORTH012.927"), std::string::npos) << line;
  EXPECT_NE(line.find("term dates unchanged since last year's plan (2026-27)"), std::string::npos)
      << line;
  EXPECT_TRUE(fs::exists(out_dir() / "EAST3.927"));
}

TEST_F(YearCommand, ASiteThatCannotBeMadeLeavesTheOthersMade) {
  dir_.write("council/good.csv", text_of(kSamples / "TERMS2627.csv"));
  // The header is good and only the dates cannot be read, so the refusal comes from the row and
  // not from the file's layout.
  dir_.write("council/bad.csv", "From,To\nsoon,later\n");
  // Each bad row fails in its own way: a missing file, unreadable dates, a tables file that holds
  // no tables, and a unit that is no number. Good rows stand first and last, so the run must get
  // past all four.
  const std::string sites = list(
      "site,name,unit,school,nation,terms,tables\n"
      "GOOD1,a,1,s,England,good.csv,SCHOOL.TBL\n"
      "NOFILE,b,2,s,England,missing.csv,SCHOOL.TBL\n"
      "BADDATE,c,3,s,England,bad.csv,SCHOOL.TBL\n"
      "NOTABLE,d,4,s,England,good.csv,SITES.csv\n"
      "BADLINE,e,x,s,England,good.csv,SCHOOL.TBL\n"
      "GOOD2,f,6,s,England,good.csv,SCHOOL.TBL\n");
  const Result r = run(sites, {"--year", "2026"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(summary_of(r.out, "GOOD1").find("GOOD1.926"), std::string::npos) << r.out;
  EXPECT_NE(summary_of(r.out, "GOOD2").find("GOOD2.926"), std::string::npos) << r.out;
  for (const char* code : {"NOFILE", "BADDATE", "NOTABLE"})
    EXPECT_NE(summary_of(r.out, code).find("not made: "), std::string::npos) << code << r.out;
  EXPECT_NE(summary_of(r.out, "NOFILE").find("missing.csv: No such file"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("SITES.csv: line 6: unit \"x\""), std::string::npos) << r.out;
  // The four not made are NOFILE, BADDATE, NOTABLE and BADLINE, so a row that cannot be read still
  // counts towards the six.
  EXPECT_NE(r.out.find("6 sites: 2 made (0 with findings), 4 not made"), std::string::npos)
      << r.out;

  // A file of that name that differs is replaced only when asked.
  dir_.write("plans/GOOD1.926", std::string("not a plan"));
  // Nothing in the list has changed, but the file on disc is no longer the plan. It is kept and
  // the site's line says why, until `--force` lets the next run replace it.
  const Result again = run(sites, {"--year", "2026"});
  EXPECT_NE(summary_of(again.out, "GOOD1").find("exists and differs from the new plan"),
            std::string::npos)
      << again.out;
  EXPECT_EQ(text_of(out_dir() / "GOOD1.926"), "not a plan");
  const Result forced = run(sites, {"--year", "2026", "--force"});
  EXPECT_NE(summary_of(forced.out, "GOOD1").find("replaced"), std::string::npos) << forced.out;
}

TEST_F(YearCommand, EachSiteIsMadeForItsNationAsTermsNationMakesIt) {
  dir_.write("council/scottish.csv",
             "From,To\n18/08/2027,15/10/2027\n25/10/2027,22/12/2027\n06/01/2028,31/03/2028\n"
             "17/04/2028,30/06/2028\n");
  const std::string sites = list(
      "site,name,unit,school,nation,terms,tables\n"
      "GLEN1,Glen Road,1,Glenmuir Primary,Scotland,scottish.csv,SCHOOL.TBL\n");
  // The first term starts on 18/08/2027 and the plan's name ends in .827, where the English plans
  // of that year end in .927.
  const Result r = run(sites, {"--year", "2027"});
  EXPECT_NE(summary_of(r.out, "GLEN1").find("GLEN1.827"), std::string::npos) << r.out << r.err;
  const Result alone = terms(alone_dir(), {(list_dir() / "scottish.csv").string(), "-o", "GLEN1",
                                           "--tables", (list_dir() / "SCHOOL.TBL").string(),
                                           "--year", "2027", "--nation", "scotland"});
  // Status 1 is allowed, since findings do not stop the plan from being written. Only a refusal
  // would leave nothing to compare.
  ASSERT_NE(alone.status, 2) << alone.err;
  EXPECT_EQ(text_of(out_dir() / "GLEN1.827"), text_of(alone_dir() / "GLEN1.827"));
}

TEST_F(YearCommand, ADryRunWritesAndAssignsNothing) {
  dir_.write("council/good.csv", text_of(kSamples / "TERMS2627.csv"));
  const std::string sites =
      list("site,name,unit,school,nation,terms,tables\nGOOD1,a,1,s,England,good.csv,SCHOOL.TBL\n");
  const Result r = run(sites, {"--year", "2026", "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("not written (--dry-run)"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(out_dir() / "GOOD1.926"));
  // The register is not even created, though `run` names it with `--register`.
  EXPECT_FALSE(fs::exists(db()));
}

TEST_F(YearCommand, TheRegistersSitesAreMadeWhenNoListIsGiven) {
  dir_.write("council/good.csv", text_of(kSamples / "TERMS2627.csv"));
  const std::string sites =
      list("site,name,unit,school,nation,terms,tables\nGOOD1,a,1,s,England,good.csv,SCHOOL.TBL\n");
  // Through the real program: lampcom year is lampcom-year.
  const auto imported =
      testing::run_program(LAMPCOM_BINARY, {"sites", "import", sites, "--register", db()});
  // An ASSERT, because the next command names no list and takes its sites from what this import
  // put in the register.
  ASSERT_EQ(imported.status, 0) << imported.err;
  const auto r = testing::run_program(LAMPCOM_BINARY,
                                      {"year", "--year", "2026", "--register", db()}, out_dir());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("GOOD1     unit 1      GOOD1.926"), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "") << "no progress line without a terminal";
  EXPECT_TRUE(fs::exists(out_dir() / "GOOD1.926"));
  // Zero is just below the allowed range of 1 to 64, and the bad option gives status 2.
  const auto bad = testing::run_program(LAMPCOM_BINARY, {"year", "--jobs", "0"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--jobs needs a number from 1 to 64"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace lampcom
