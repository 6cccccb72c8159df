// The zone files read in the process, against the C library reading the same
// files (TZ set, localtime_r asked day by day, as the program once did in a
// child), and the names and files the database refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "plan/clock_changes.h"
#include "plan/zone_file.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom {
namespace {

using namespace std::chrono;
using testing::TempDir;

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The changes as the C library sees them for a TZ value: a day at a time,
// each change found to the second and dated by the local day before it.
std::vector<ClockChange> c_library_changes(const std::string& tz, int first_year, int last_year) {
  const char* old = std::getenv("TZ");
  const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
  ::setenv("TZ", tz.c_str(), 1);
  ::tzset();
  auto offset_at = [](std::time_t t) {
    std::tm tm{};
    ::localtime_r(&t, &tm);
    return tm.tm_gmtoff;
  };
  constexpr std::time_t kDay = 86400;
  const std::time_t from =
      sys_seconds{sys_days{year{first_year} / January / 1}}.time_since_epoch().count();
  const std::time_t to =
      sys_seconds{sys_days{year{last_year + 1} / January / 1}}.time_since_epoch().count();
  std::vector<ClockChange> out;
  long before = offset_at(from);
  for (std::time_t t = from; t < to; t += kDay) {
    const long after = offset_at(t + kDay);
    if (after == before) continue;
    std::time_t lo = t, hi = t + kDay;
    while (hi - lo > 1) {
      const std::time_t mid = lo + (hi - lo) / 2;
      (offset_at(mid) == before ? lo : hi) = mid;
    }
    std::tm tm{};
    ::localtime_r(&lo, &tm);
    out.push_back({year{tm.tm_year + 1900} / static_cast<unsigned>(tm.tm_mon + 1) /
                       static_cast<unsigned>(tm.tm_mday),
                   after > before});
    before = after;
  }
  if (saved)
    ::setenv("TZ", saved->c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
  return out;
}

// Zones of every kind the checks may be asked about: both hemispheres, half
// an hour of summer time, a summer time below the standard offset (Dublin),
// a change of the standard offset (Moscow 2011, Samoa 2011), changes that
// stopped (Tehran 2022), a month's break each year (Casablanca), rules whose
// times run past midnight or before it (Nuuk, Gaza).
const char* const kZones[] = {
    "Europe/London",    "Europe/Paris",        "Europe/Dublin",     "Europe/Moscow",
    "America/New_York", "America/Santiago",    "America/Sao_Paulo", "America/Nuuk",
    "Australia/Sydney", "Australia/Lord_Howe", "Pacific/Auckland",  "Pacific/Apia",
    "Asia/Tehran",      "Asia/Gaza",           "Africa/Casablanca", "UTC",
};

// 1996-2037 come from the files' listed changes; the years after, from the
// rule each file ends with.
TEST(ZoneDatabase, ChangesMatchTheCLibrary1996To2060) {
  const ZoneDatabase zones;
  for (const char* zone : kZones) {
    SCOPED_TRACE(zone);
    ASSERT_EQ(zones.zone_problem(zone), std::nullopt);
    const auto expected = c_library_changes(
        ":" + std::string(ZoneDatabase::kSystemDirectory) + "/" + zone, 1996, 2060);
    EXPECT_EQ(zones.clock_changes(zone, 1996, 2060), expected);
    // Asked again year by year, from what was kept.
    std::vector<ClockChange> by_year;
    for (int y = 1996; y <= 2060; ++y) {
      const auto year_changes = zones.clock_changes(zone, y, y);
      by_year.insert(by_year.end(), year_changes.begin(), year_changes.end());
    }
    EXPECT_EQ(by_year, expected);
  }
  const auto london = zones.clock_changes("Europe/London", 2026, 2027);
  EXPECT_EQ(london, (std::vector<ClockChange>{{2026y / March / 29, true},
                                              {2026y / October / 25, false},
                                              {2027y / March / 28, true},
                                              {2027y / October / 31, false}}));
}

// A zone file of version 2 with no listed change: only its rule.
std::vector<unsigned char> rule_only_zone_file(const std::string& rule) {
  std::vector<unsigned char> out;
  auto header = [&out] {
    const unsigned char start[] = {'T', 'Z', 'i', 'f', '2'};
    out.insert(out.end(), std::begin(start), std::end(start));
    out.insert(out.end(), 15, 0);
    // isut, isstd, leap, time counts 0; one type; 4 characters.
    const unsigned counts[6] = {0, 0, 0, 0, 1, 4};
    for (unsigned c : counts)
      for (int shift = 24; shift >= 0; shift -= 8) out.push_back((c >> shift) & 0xFF);
    // The type: offset 0, not summer time, abbreviation "UTC".
    const unsigned char type[] = {0, 0, 0, 0, 0, 0, 'U', 'T', 'C', 0};
    out.insert(out.end(), std::begin(type), std::end(type));
  };
  header();
  header();
  out.push_back('\n');
  out.insert(out.end(), rule.begin(), rule.end());
  out.push_back('\n');
  return out;
}

// The rule forms the zone files may end with, beyond those of today's files:
// day numbers with and without 29 February, hours past 24 and before 0.
TEST(ZoneDatabase, RulesMatchTheCLibrary) {
  TempDir dir;
  const char* const kRules[] = {
      "GMT0BST,M3.5.0/1,M10.5.0",
      "EST5EDT,M3.2.0,M11.1.0",
      "AEST-10AEDT,M10.1.0,M4.1.0/3",
      "IST-1GMT0,M10.5.0,M3.5.0/1",
      "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
      "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45",
      "EET-2EEST,M3.4.4/50,M10.4.4/50",
      "XXX3YYY,J60/2,J300/2",
      "XXX3YYY,59/2,299/2",
      "JST-9",
  };
  int n = 0;
  for (const char* rule : kRules) {
    SCOPED_TRACE(rule);
    const std::string name = "Rule" + std::to_string(n++);
    dir.write(name, rule_only_zone_file(rule));
    const ZoneDatabase zones(dir.path());
    ASSERT_EQ(zones.zone_problem(name), std::nullopt);
    EXPECT_EQ(zones.clock_changes(name, 2020, 2030), c_library_changes(rule, 2020, 2030));
  }
}

// Summer time all year, as RFC 8536 writes it: it ends and starts again at
// the same moment each new year, so the clocks never change. (The C library
// reports a change back and forward on 31 December.)
TEST(ZoneDatabase, SummerTimeAllYearIsNoChange) {
  TempDir dir;
  dir.write("Always", rule_only_zone_file("EST5EDT4,0/0,J365/25"));
  const ZoneDatabase zones(dir.path());
  EXPECT_EQ(zones.clock_changes("Always", 2020, 2030), std::vector<ClockChange>{});
}

TEST(ZoneDatabase, RefusesNamesAndFilesThatAreNotZones) {
  TempDir dir, outside;
  std::filesystem::create_directories(dir.file("Europe"));
  std::filesystem::copy_file(std::string(ZoneDatabase::kSystemDirectory) + "/Europe/London",
                             dir.file("Europe/London"));
  std::filesystem::copy_file(dir.file("Europe/London"), outside.file("London"));
  std::filesystem::create_symlink("Europe/London", dir.file("GB"));
  std::filesystem::create_symlink(outside.file("London"), dir.file("Away"));
  std::filesystem::create_symlink("../" + outside.path().filename().string() + "/London",
                                  dir.file("Up"));
  const auto london = read_file(dir.file("Europe/London"));
  dir.write("Short", std::vector<unsigned char>(london.begin(), london.begin() + 100));
  dir.write("Tab", std::string("GB\t+513030-0000731\tEurope/London\n"));
  dir.write("Rule", rule_only_zone_file("GMT0BST,M13.5.0/1,M10.5.0"));

  const ZoneDatabase zones(dir.path());
  EXPECT_EQ(zones.zone_problem("Europe/London"), std::nullopt);
  EXPECT_EQ(zones.zone_problem("GB"), std::nullopt);  // a link inside the database
  const std::string in = " (not in " + dir.path().string() + "/)";
  const std::string example = " (a name such as Europe/London)";
  const struct {
    const char* zone;
    std::string problem;
  } kRefused[] = {
      {"../../etc/passwd", example},
      {"/etc/localtime", example},
      {"-x", example},
      {"", example},
      {"EST5EDT,M3", example},
      {"Nowhere/Atlantis", in},
      {"Europe", in},  // a folder
      {"Tab", in},     // not a zone file
      {"Away", in},    // a link out of the database
      {"Up", in},
      {"Short", ": the zone file is cut short (" + dir.file("Short").string() + ")"},
      {"Rule", ": the zone's rule 'GMT0BST,M13.5.0/1,M10.5.0' cannot be read (" +
                   dir.file("Rule").string() + ")"},
  };
  for (const auto& r : kRefused) {
    SCOPED_TRACE(r.zone);
    const std::string expected = "unknown time zone '" + std::string(r.zone) + "'" + r.problem;
    EXPECT_EQ(zones.zone_problem(r.zone), expected);
    try {
      zones.clock_changes(r.zone, 2026, 2027);
      ADD_FAILURE() << "no throw";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), expected);
    }
  }
}

// Version 1 files have 32-bit times and no rule; every cut-short or damaged
// form of a real file is refused, never read past its end.
TEST(ZoneFile, ReadsVersion1AndRefusesEveryCutOfARealFile) {
  const auto london = read_file(std::string(ZoneDatabase::kSystemDirectory) + "/Europe/London");
  const ZoneFile whole = parse_zone_file(london);
  EXPECT_EQ(whole.rule, "GMT0BST,M3.5.0/1,M10.5.0");
  ASSERT_FALSE(whole.transitions.empty());

  auto v1 = london;
  v1[4] = 0;
  const ZoneFile old = parse_zone_file(v1);
  EXPECT_EQ(old.rule, "");
  // The 32-bit data ends in 2037 like the 64-bit data; it starts in 1901.
  EXPECT_EQ(old.transitions.back().at, whole.transitions.back().at);
  EXPECT_GE(old.transitions.front().at, INT32_MIN);

  for (std::size_t size = 0; size < london.size(); ++size)
    EXPECT_THROW(parse_zone_file(std::span(london).first(size)), std::runtime_error) << size;
}

}  // namespace
}  // namespace lampcom
