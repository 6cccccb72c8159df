// The development corpus of term-dates pages, run through the real program
// as an officer would: `lampcom terms FILE -o T --tables S.TBL --year YYYY
// --nation NATION`. Each file's outcome is reported; the test fails where a
// file gives exit 0 with days other than those intended (the worst
// outcome: a quietly wrong year), and where a file this reader reads right
// comes out otherwise.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <orcus/config.hpp>
#include <orcus/json_document_tree.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/data_files.h"
#include "tests/fakes/switch_table_sample.h"
#include "tests/fakes/temp_dir.h"
#include "tests/terms/flashing_days.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using testing::switch_table_file;
using testing::TempDir;
using Bytes = std::vector<unsigned char>;

const std::filesystem::path kCorpus = LAMPCOM_TERMS_CORPUS;

// The files read right: the intended days, exit 0 (or exit 1 with the
// findings of the page's mistakes). This list only grows.
const std::set<std::string> kReadRight = {
    "seaholme-infant-2025-26.txt",
    "brookfield-park-2025-26.txt",
    "bluegate-junior-2024-25.txt",
    "bishopsmere-ce-primary-2025-26.html",
    "pelford-primary-2025-26.csv",
    "lady-margery-thornbury-primary-2024-25.txt",
    "holmbeck-university-academy-2027-28.ics",
    "st-jeromes-rc-school-2025-26.txt",
    "inverwick-primary-2025-26.txt",
    "middleburn-council-2024-25.pdf",
    "old-forge-playgroup-2025-26.pdf",
    "earlsmead-primary-2024-25.xlsx",
    "nettlecombe-junior-2024-25.ods",
    "east-renmuir-council-2024-25.xlsx",
    "oakhaven-academy-2024-25.csv",
    "llanfair-isaf-cv-primary-2024-25.csv",
    "bramwell-borough-2024-25.pdf",
    "shawcross-primary-2026-27.txt",
    "clarkwell-academy-2025-26.html",
    "westholme-specialist-college-2025-26.txt",
    "curran-primary-2025-26.txt",
    "poolbridge-grammar-2025-26.ics",
    "stoke-ashwell-primary-2026-27.xlsx",
    "st-mauras-mount-academy-2025-26.html",
    "eastmoor-high-2025-26.pdf",
    "wheatcroft-meadow-infants-2026-27.html",
    "ysgol-plas-y-garn-2025-26.html",
    "callow-croft-primary-2025-26.ods",
    "walmsgate-junior-2026-27.pdf",
    "monksburn-primary-2024-25.html",
    "dunmore-primary-2025-26.html",
    "tower-brae-nursery-2024-25.txt",
    "hazelnut-preschool-2025-26.txt",
    "edinvale-term-dates-2025-26.txt",
    "kilmeen-primary-2025-26.xlsx",
    "perthmuir-school-holidays-2025.pdf",
    "oakmount-special-school-2025-26.ics",
    "enniskeen-nursery-2025-26-spring-summer.txt",
};

// Binary mode keeps the bytes as they are on disk, which the offsets read from a made file depend
// on. A file that cannot be opened gives an empty string, not an error.
std::string slurp(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

sys_days iso_day(std::string_view iso) {
  int y = 0;
  unsigned m = 0, d = 0;
  // sscanf needs a terminated string and a string_view does not promise one, hence the copy.
  std::sscanf(std::string(iso).c_str(), "%d-%u-%u", &y, &m, &d);
  return sys_days{year{y} / month{m} / day{d}};
}

// What the manifest intends for one corpus file. With `refused` set, the days are not compared at
// all; `mistakes` lets a run with the intended days count as right even when its exit status is
// not 0. `days` holds weekdays only.
struct Expected {
  std::string name, nation, year;
  bool refused = false;
  bool mistakes = false;
  std::set<sys_days> days;
};

// Builds the intended days in two passes for each file: the open spans are filled in first and the
// closed days are taken out after, so a day given in both ends up closed. The order of the passes
// matters.
std::vector<Expected> manifest() {
  orcus::json::document_tree doc;  // read only: its const nodes
  doc.load(slurp(kCorpus / "MANIFEST.json"), orcus::json_config());
  const orcus::json::const_node root = std::as_const(doc).get_document_root();
  std::vector<Expected> out;
  for (std::string_view key : root.keys()) {
    const orcus::json::const_node file = root.child(key);
    Expected e;
    e.name = key;
    e.nation = file.child("nation").string_value();
    e.year = file.child("year").string_value();
    e.refused = file.child("expect").string_value() == "refused";
    e.mistakes = file.child("mistakes").child_count() > 0;
    const orcus::json::const_node open = file.child("open");
    for (std::size_t i = 0; i < open.child_count(); ++i) {
      const orcus::json::const_node span = open.child(i);
      // Both ends of a span are included and iso_encoding numbers Monday 1 to Sunday 7, so a span
      // from Friday 2025-09-05 to Monday 2025-09-08 adds the 5th and the 8th only.
      for (sys_days d = iso_day(span.child(0).string_value());
           d <= iso_day(span.child(1).string_value()); d += days{1})
        if (weekday{d}.iso_encoding() <= 5) e.days.insert(d);
    }
    const orcus::json::const_node closed = file.child("closed");
    // Erasing a day that no span added, such as one at a weekend, does nothing.
    for (std::size_t i = 0; i < closed.child_count(); ++i)
      e.days.erase(iso_day(closed.child(i).string_value()));
    out.push_back(std::move(e));
  }
  return out;
}

// The days of a made file that hold a switch table, from its start date.
std::set<sys_days> flashing(const Bytes& file) {
  // The start date is read from the file itself: day at byte 31, month at 63 and a two-digit year
  // at 95, where 25 means 2025. A file shorter than 96 bytes makes at() throw rather than yield a
  // made-up date.
  return testing::flashing_days(
      file, sys_days{year{2000 + file.at(95)} / month{file.at(63)} / day{file.at(31)}});
}

// A message lists the first days of a difference only.
constexpr std::size_t kLongestListing = 120;

std::string listed(const std::set<sys_days>& days) {
  return testing::listed_days(days, kLongestListing);
}

// Runs the program once for each manifest entry, compares the days it made with the intended ones
// and sorts the result into a named outcome. The checks are EXPECTs, so one bad file does not stop
// the rest, and the totals and the list are printed at the end on a pass too.
TEST(TermsCorpus, NoFileIsQuietlyWrongAndTheFilesReadRightStaySo) {
  if (!std::filesystem::exists(kCorpus / "MANIFEST.json"))
    GTEST_SKIP() << "no corpus at " << kCorpus << " (set LAMPCOM_TERMS_CORPUS)";
  std::map<std::string, int> score;
  std::string report;
  for (const Expected& e : manifest()) {
    // Each file gets a directory of its own, so a T.* file found in it can only come from this
    // run.
    TempDir dir;
    dir.write("S.TBL", switch_table_file());
    // The single quotes keep paths with blanks whole for the shell. Only the first four characters
    // of the manifest's year are passed, so "2025-26" gives --year 2025. Input comes from
    // /dev/null so that the program cannot wait for an answer.
    const std::string command = "cd '" + dir.path().string() + "' && '" LAMPCOM_BINARY "' terms '" +
                                (kCorpus / e.name).string() + "' -o T --tables S.TBL --year " +
                                e.year.substr(0, 4) + " --nation " + e.nation +
                                " >out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    // system() returns a wait status, not the exit code. A run that did not exit normally becomes
    // -1, which matches none of the statuses tested below.
    const int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Stays empty when no T.* file was written, and then the whole intended year counts as
    // missing.
    std::set<sys_days> made;
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
      if (f.path().filename().string().starts_with("T.")) {
        const std::string bytes = slurp(f.path());
        made = flashing(Bytes(bytes.begin(), bytes.end()));
      }
    std::string outcome;
    std::set<sys_days> missing, extra;
    // With the 3rd and 4th intended and the 4th and 5th made, the 3rd is missing (dark on a school
    // day) and the 5th is extra (flashing on a closed day).
    for (sys_days d : e.days)
      if (!made.contains(d)) missing.insert(d);
    for (sys_days d : made)
      if (!e.days.contains(d)) extra.insert(d);
    const bool same = missing.empty() && extra.empty();
    // Tested before the days are looked at: for a page that should be refused, exit 1 is accepted
    // as well as 2, and any other status is wrong whatever days were made.
    if (e.refused) {
      outcome = status == 2 || status == 1 ? "refused as expected" : "wrong";
    } else if (status == 2) {
      outcome = "refused";
    } else if (same) {
      outcome = status == 0 || e.mistakes ? "right" : "finding";
    } else {
      // Differing days are wrong only with exit 0; with another status the operator has been told
      // something, so the outcome is reported without failing here.
      outcome = status == 0 ? "wrong" : "finding, days differ";
    }
    ++score[outcome];
    report += "  " + outcome + ": " + e.name + " (exit " + std::to_string(status) + ")\n";
    EXPECT_NE(outcome, "wrong") << e.name << ": exit " << status << " with the days"
                                << "\n  dark on school days:" << listed(missing)
                                << "\n  flashing on closed days:" << listed(extra);
    // Stricter than the check above: a file on the list also fails when it is refused or when its
    // days differ with a finding. err.txt is read now, while the run's directory is still in
    // scope.
    if (kReadRight.contains(e.name)) {
      EXPECT_TRUE(outcome == "right" || outcome == "finding")
          << e.name << ": read right before, now " << outcome << " (exit " << status << ")"
          << "\n  dark on school days:" << listed(missing)
          << "\n  flashing on closed days:" << listed(extra) << "\n"
          << slurp(dir.path() / "err.txt");
    }
  }
  std::string totals;
  for (const auto& [outcome, n] : score) totals += " " + outcome + " " + std::to_string(n) + ";";
  std::printf("the corpus:%s\n%s", totals.c_str(), report.c_str());
}

}  // namespace
}  // namespace lampcom
