#pragma once
// What a made control data file flashes on, read back from its schedule
// block, and the days listed for a failure's message.

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace lampcom::testing {

// The days of the year from `start` whose slot holds a switch table.
inline std::set<std::chrono::sys_days> flashing_days(const std::vector<unsigned char>& file,
                                                     std::chrono::sys_days start) {
  using namespace std::chrono;
  const sys_days end{year_month_day{start} + years{1}};
  std::set<sys_days> out;
  for (sys_days d = start; d < end; d += days{1}) {
    const year_month_day ymd{d};
    const auto at = static_cast<std::size_t>(32 * (static_cast<unsigned>(ymd.month()) - 1) +
                                             static_cast<unsigned>(ymd.day()) - 1);
    if (file.at(at) != 0) out.insert(d);
  }
  return out;
}

// " 2026-09-03 2026-09-04", cut with " ..." once longer than `longest`.
inline std::string listed_days(const std::set<std::chrono::sys_days>& days,
                               std::size_t longest = std::string::npos) {
  std::string out;
  for (std::chrono::sys_days d : days) {
    const std::chrono::year_month_day ymd{d};
    char buf[16];
    std::snprintf(buf, sizeof buf, " %04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    out += buf;
    if (out.size() > longest) return out + " ...";
  }
  return out;
}

}  // namespace lampcom::testing
