#pragma once
// The days the clocks change in a time zone, from the system's time zone
// database (/usr/share/zoneinfo). Each zone file is read here, in the
// process, once; the changes are then kept year by year.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace lampcom {

struct ClockChange {
  std::chrono::year_month_day day;  // the local day of the change
  bool forward;                     // the clocks go forward (summer time begins)

  bool operator==(const ClockChange&) const = default;
};

class ZoneDatabase {
 public:
  static constexpr const char* kSystemDirectory = "/usr/share/zoneinfo";

  explicit ZoneDatabase(std::filesystem::path directory = kSystemDirectory);
  ~ZoneDatabase();

  // Why `zone` is not a zone of the database ("Europe/London" is one), or
  // nothing. Names that lead out of the database, and files that are not
  // whole zone files, are refused.
  std::optional<std::string> zone_problem(const std::string& zone) const;

  // The changes of the years first_year..last_year, in order: each a change
  // of the offset from UTC, on the local day that ends with it. Throws
  // std::runtime_error (with the reason) for a zone that zone_problem refuses.
  std::vector<ClockChange> clock_changes(const std::string& zone, int first_year,
                                         int last_year) const;

 private:
  class Zone;
  // The zone read once; nothing and the reason when it cannot be read.
  Zone* find(const std::string& zone, std::string& problem) const;

  std::filesystem::path directory_;
  // Filled as zones are asked for; guarded by the mutex, since checks may
  // run side by side.
  mutable std::mutex mutex_;
  mutable std::map<std::string, std::unique_ptr<Zone>> zones_;
};

}  // namespace lampcom
