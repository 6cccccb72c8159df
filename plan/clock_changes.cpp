#include "plan/clock_changes.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "plan/zone_file.h"
#include "plan/zone_rule.h"

namespace lampcom {
namespace {

using namespace std::chrono;

// Zone files are a few kilobytes; a file far larger is not one.
constexpr std::uintmax_t kMaxZoneFileSize = 1 << 20;

bool allowed_zone_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '_' || c == '-' || c == '+';
}

std::int64_t start_of_year(int y) {
  return sys_seconds{sys_days{year{y} / January / 1}}.time_since_epoch().count();
}

int year_of(std::int64_t t) {
  const sys_days day = floor<days>(sys_seconds{seconds{t}});
  return static_cast<int>(year_month_day{day}.year());
}

}  // namespace

// One zone's transitions: those listed in its file, then those of its rule.
class ZoneDatabase::Zone {
 public:
  explicit Zone(ZoneFile file) : file_(std::move(file)) {
    if (!file_.rule.empty()) rule_ = parse_zone_rule(file_.rule);
  }

  const std::vector<ClockChange>& year_changes(int y) {
    auto [it, added] = years_.try_emplace(y);
    if (added) it->second = compute(y);
    return it->second;
  }

 private:
  // The transitions in (from, to], in order.
  std::vector<ZoneTransition> between(std::int64_t from, std::int64_t to) const {
    const auto& listed = file_.transitions;
    auto first = std::upper_bound(listed.begin(), listed.end(), from,
                                  [](std::int64_t t, const ZoneTransition& z) { return t < z.at; });
    auto last = std::upper_bound(first, listed.end(), to,
                                 [](std::int64_t t, const ZoneTransition& z) { return t < z.at; });
    std::vector<ZoneTransition> out(first, last);
    if (rule_) {
      const bool any = !listed.empty();
      const std::int64_t after = any ? listed.back().at : INT64_MIN;
      for (int y = year_of(from) - 1; y <= year_of(to) + 1; ++y)
        for (const ZoneTransition& t : rule_transitions(*rule_, y))
          if (t.at > after && t.at > from && t.at <= to) out.push_back(t);
      // A rule whose summer time lasts all year ends it and starts it again
      // at the same moment: the later one stands.
      std::stable_sort(
          out.begin(), out.end(),
          [](const ZoneTransition& a, const ZoneTransition& b) { return a.at < b.at; });
      for (std::size_t i = 0; i + 1 < out.size();)
        if (out[i].at == out[i + 1].at)
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        else
          ++i;
    }
    return out;
  }

  // The offset in force at t (a transition at t already applies).
  std::int32_t offset_at(std::int64_t t) const {
    const auto& listed = file_.transitions;
    std::int32_t offset = file_.initial_offset;
    auto it = std::upper_bound(listed.begin(), listed.end(), t,
                               [](std::int64_t v, const ZoneTransition& z) { return v < z.at; });
    if (it != listed.begin()) offset = std::prev(it)->offset_after;
    if (it == listed.end() && rule_) {
      // Past the listed ones: the rule's last change at or before t, if the
      // rule has made one since.
      const auto ruled = between(t - 2 * 366 * 86400LL, t);
      if (!ruled.empty()) offset = ruled.back().offset_after;
    }
    return offset;
  }

  std::vector<ClockChange> compute(int y) const {
    const std::int64_t from = start_of_year(y), to = start_of_year(y + 1);
    std::int32_t offset = offset_at(from);
    std::vector<ClockChange> out;
    for (const ZoneTransition& t : between(from, to)) {
      if (t.offset_after == offset) continue;
      // The day is the local day of the last second on the old clock.
      const sys_days day = floor<days>(sys_seconds{seconds{t.at - 1 + offset}});
      out.push_back({year_month_day{day}, t.offset_after > offset});
      offset = t.offset_after;
    }
    return out;
  }

  ZoneFile file_;
  std::optional<ZoneRule> rule_;
  std::map<int, std::vector<ClockChange>> years_;
};

ZoneDatabase::ZoneDatabase(std::filesystem::path directory) : directory_(std::move(directory)) {}

ZoneDatabase::~ZoneDatabase() = default;

ZoneDatabase::Zone* ZoneDatabase::find(const std::string& zone, std::string& problem) const {
  if (const auto it = zones_.find(zone); it != zones_.end()) return it->second.get();
  const std::string refused = "unknown time zone '" + zone + "'";
  const std::string example = " (a name such as Europe/London)";
  if (zone.empty() || zone.front() == '/' || zone.front() == '-' ||
      zone.find("..") != std::string::npos ||
      !std::all_of(zone.begin(), zone.end(), allowed_zone_character)) {
    problem = refused + example;
    return nullptr;
  }
  const std::string not_in = refused + " (not in " + directory_.string() + "/)";
  // A link that leads out of the database is refused like a name that does.
  std::error_code ec;
  const auto base = std::filesystem::canonical(directory_, ec);
  const auto path = ec ? base : std::filesystem::canonical(directory_ / zone, ec);
  const auto [end, unused] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
  if (ec || end != base.end() || !std::filesystem::is_regular_file(path, ec) ||
      std::filesystem::file_size(path, ec) > kMaxZoneFileSize || ec) {
    problem = not_in;
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  try {
    auto read = std::make_unique<Zone>(parse_zone_file(bytes));
    return zones_.emplace(zone, std::move(read)).first->second.get();
  } catch (const std::runtime_error& e) {
    const bool zone_file =
        bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "TZif");
    problem = zone_file ? refused + ": " + e.what() + " (" + path.string() + ")" : not_in;
    return nullptr;
  }
}

std::optional<std::string> ZoneDatabase::zone_problem(const std::string& zone) const {
  std::lock_guard lock(mutex_);
  std::string problem;
  if (find(zone, problem)) return std::nullopt;
  return problem;
}

std::vector<ClockChange> ZoneDatabase::clock_changes(const std::string& zone, int first_year,
                                                     int last_year) const {
  std::lock_guard lock(mutex_);
  std::string problem;
  Zone* z = find(zone, problem);
  if (!z) throw std::runtime_error(problem);
  std::vector<ClockChange> out;
  for (int y = first_year; y <= last_year; ++y) {
    const auto& changes = z->year_changes(y);
    out.insert(out.end(), changes.begin(), changes.end());
  }
  return out;
}

}  // namespace lampcom
