// lampcom_fleet_bench: the fleet's year, the real program started as an
// officer starts it: `lampcom year` over 200 sites (each its own term dates
// file, a file written for each), and `lampcom units --sheet` of 1,000
// units with a year of records. Prints the median wall time of several
// runs beside its aim; fails unless every run did the whole job.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/link_record.h"
#include "register/unit_register.h"
#include "tests/bench/timed_program.h"
#include "tests/e2e/pty_terminal.h"
#include "tests/fakes/temp_dir.h"

using namespace lampcom;
using namespace lampcom::testing;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kYearSites = 200;
constexpr int kSheetUnits = 1000;
constexpr int kRuns = 5;
constexpr double kYearAimMs = 2000;
constexpr double kSheetAimMs = 1000;

std::string text_of(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The median of `kRuns` runs of `once`, which says whether the run did its
// whole job.
double median_ms(const std::function<bool(int)>& once, bool& ok) {
  std::vector<double> times;
  for (int r = 0; r < kRuns; ++r) {
    const auto t0 = Clock::now();
    ok = once(r) && ok;
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void report(const char* what, double ms, double aim) {
  std::printf("%-44s %10.2f ms     aim < %g %s\n", what, ms, aim, ms < aim ? "met" : "MISSED");
}

// 200 sites, each with a term dates file of its own (the sample's year, an
// INSET day of the site's own), sharing one switch table file.
void make_year_sites(const TempDir& dir) {
  const std::string sample =
      text_of(std::filesystem::path(LAMPCOM_SOURCE_DIR) / "tools/samples/TERMS2627.csv");
  std::vector<unsigned char> tables(192, 0);
  const std::vector<unsigned char> table1 = {0x08, 0x15, 0x00, 0x09, 0x05, 0x00,
                                             0x15, 0x00, 0x00, 0x15, 0x45, 0x00};
  std::copy(table1.begin(), table1.end(), tables.begin());
  tables.push_back(0x1A);
  dir.write("SCHOOL.TBL", tables);
  std::string list = "site,name,unit,school,nation,terms,tables\n";
  for (int i = 0; i < kYearSites; ++i) {
    char code[16], inset[16];
    std::snprintf(code, sizeof code, "S%04d", i);
    // A Wednesday of the autumn term, a different one for every few sites.
    std::snprintf(inset, sizeof inset, "%02d/%02d/2026", 9 + 7 * (i % 3), 9 + i % 2);
    dir.write(std::string(code) + ".csv", sample + inset + ",," + "closed\n");
    list += std::string(code) + ",Crossing " + std::to_string(i) + "," + std::to_string(1000 + i) +
            ",School " + std::to_string(i) + ",England," + code + ".csv,SCHOOL.TBL\n";
  }
  dir.write("SITES.csv", list);
}

// 1,000 sites in four areas, half of them given a plan; a year of records:
// an option 6 at each unit a month, its clock a little further off each time.
std::string make_sheet_register(const TempDir& dir) {
  std::string list = "site,name,unit,school,nation,terms,tables,area\n";
  for (int i = 0; i < kSheetUnits; ++i)
    list += "F" + std::to_string(10000 + i) + ",Crossing " + std::to_string(i) + "," +
            std::to_string(2000 + i) + ",Ysgol Pont-y-pŵl " + std::to_string(i / 3) +
            ",Wales,t.csv,T.TBL,Area " + std::to_string(i % 4) + "\n";
  dir.write("FLEET.csv", list);
  const std::string db = dir.file("FLEET.DB").string();
  if (run_timed({lampcom_binary(), "sites", "import", "FLEET.csv", "--register", db}, "",
                dir.path().string()) != 0)
    return {};
  reg::UnitRegister r(db, reg::UnitRegister::Open::kCreate);
  std::vector<LinkRecord> records;
  const std::vector<std::uint8_t> plan(582, 7);
  for (int i = 0; i < kSheetUnits; ++i) {
    if (i % 2 == 0) r.assign(2000 + i, plan, "F" + std::to_string(10000 + i) + ".927", {}, 1);
    for (int month = 1; month <= 12; ++month) {
      LinkRecord rec;
      rec.operation = LinkOperation::kAllInOne;
      rec.unit_number = 2000 + i;
      rec.unit_number_read = true;
      char when[32];
      std::snprintf(when, sizeof when, "2027-%02d-%02d 10:%02d:00", month, 1 + i % 28, i % 60);
      rec.local_time = when;
      rec.utc_ms = 1798761600000 + static_cast<std::int64_t>(month) * 30 * 86400000 + i * 60000;
      rec.data_file = "F" + std::to_string(10000 + i) + ".927";
      rec.data = plan;
      rec.proof = plan;
      rec.agreed = true;
      rec.pc_checksum = rec.unit_checksum = 4074;
      rec.clock_error = month * (i % 5);
      rec.operator_name = "officer";
      rec.host = "laptop";
      rec.device = "/dev/ttyUSB0";
      records.push_back(std::move(rec));
    }
  }
  r.add(records);
  return db;
}

}  // namespace

int main() {
  bool ok = true;
  TempDir dir;
  make_year_sites(dir);
  const double year_ms = median_ms(
      [&](int r) {
        const std::string out = dir.file("plans" + std::to_string(r)).string();
        std::filesystem::create_directories(out);
        const int status = run_timed({lampcom_binary(), "year", dir.file("SITES.csv").string(),
                                      "--register", out + "/LAMPCOM.DB"},
                                     out + "/summary.txt", out);
        std::size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(out))
          files += e.path().extension() == ".926" ? 1 : 0;
        if (status != 0 || files != kYearSites) {
          std::fprintf(stderr, "lampcom year: status %d, %zu files of %d\n%s", status, files,
                       kYearSites, text_of(out + "/summary.txt").c_str());
          return false;
        }
        return true;
      },
      ok);

  const std::string db = make_sheet_register(dir);
  if (db.empty()) {
    std::fprintf(stderr, "the sites of the fleet sheet could not be imported\n");
    return 1;
  }
  const double sheet_ms = median_ms(
      [&](int) {
        const std::string out = dir.file("sheet.txt").string();
        const int status =
            run_timed({lampcom_binary(), "units", "--sheet", "-o", dir.file("FLEET.pdf").string(),
                       "--register", db, "--today", "2027-12-31"},
                      out, dir.path().string());
        const std::string said = text_of(out);
        if (status != 0 || said.find(" 1000 units") == std::string::npos) {
          std::fprintf(stderr, "lampcom units --sheet: status %d: %s\n", status, said.c_str());
          return false;
        }
        return true;
      },
      ok);
  if (!ok) return 1;
  std::printf("lampcom year and the fleet sheet (%s, median of %d runs)\n",
              lampcom_binary().c_str(), kRuns);
  report("year over 200 sites, 200 term dates files", year_ms, kYearAimMs);
  report("units --sheet of 1,000 units, 12,000 records", sheet_ms, kSheetAimMs);
  return 0;
}
