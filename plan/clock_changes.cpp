#include "plan/clock_changes.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace lampcom {
namespace {

using namespace std::chrono;

constexpr const char* kZoneDirectory = "/usr/share/zoneinfo/";
constexpr std::int64_t kDay = 86400;
// Each record from the child: year, month, day, direction.
constexpr std::size_t kRecordInts = 4;

bool allowed_zone_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
         c == '_' || c == '-' || c == '+';
}

long offset_at(std::time_t t) {
  std::tm tm{};
  ::localtime_r(&t, &tm);
  return tm.tm_gmtoff;
}

// In the child: the zone is already in TZ. Steps a day at a time and finds
// each change to the second; its day is the local day just before it.
void write_changes(int fd, int first_year, int last_year) {
  const std::time_t from =
      sys_seconds{sys_days{year{first_year} / January / 1}}.time_since_epoch().count();
  const std::time_t to =
      sys_seconds{sys_days{year{last_year + 1} / January / 1}}.time_since_epoch().count();
  long before = offset_at(from);
  for (std::time_t t = from; t < to; t += kDay) {
    const long after = offset_at(t + kDay);
    if (after == before) continue;
    std::time_t lo = t, hi = t + kDay;  // offset(lo) == before, offset(hi) == after
    while (hi - lo > 1) {
      const std::time_t mid = lo + (hi - lo) / 2;
      (offset_at(mid) == before ? lo : hi) = mid;
    }
    std::tm tm{};
    ::localtime_r(&lo, &tm);
    const int record[kRecordInts] = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                                     after > before ? 1 : 0};
    if (::write(fd, record, sizeof record) != static_cast<ssize_t>(sizeof record)) ::_exit(1);
    before = after;
  }
}

}  // namespace

std::optional<std::string> zone_problem(const std::string& zone) {
  const std::string refused = "unknown time zone '" + zone + "'";
  if (zone.empty() || zone.front() == '/' || zone.front() == '-')
    return refused + " (a name such as Europe/London)";
  for (char c : zone)
    if (!allowed_zone_character(c)) return refused + " (a name such as Europe/London)";
  if (zone.find("..") != std::string::npos) return refused + " (a name such as Europe/London)";
  std::ifstream file(kZoneDirectory + zone, std::ios::binary);
  char magic[4] = {};
  if (!file || !file.read(magic, sizeof magic) || std::memcmp(magic, "TZif", 4) != 0)
    return refused + " (not in " + std::string(kZoneDirectory) + ")";
  return std::nullopt;
}

std::vector<ClockChange> clock_changes(const std::string& zone, int first_year, int last_year) {
  if (const auto problem = zone_problem(zone)) throw std::runtime_error(*problem);
  // Made before the fork: the child only hands it to putenv.
  std::string tz = "TZ=:" + std::string(kZoneDirectory) + zone;
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    throw std::runtime_error(std::string("cannot read the zone: ") + std::strerror(errno));
  const pid_t pid = ::fork();
  if (pid < 0) {
    const int err = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    throw std::runtime_error(std::string("cannot read the zone: ") + std::strerror(err));
  }
  if (pid == 0) {
    ::close(fds[0]);
    ::putenv(tz.data());
    ::tzset();
    write_changes(fds[1], first_year, last_year);
    ::_exit(0);
  }
  ::close(fds[1]);
  std::vector<char> bytes;
  char buf[1024];
  for (;;) {
    const ssize_t n = ::read(fds[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.insert(bytes.end(), buf, buf + n);
  }
  std::vector<int> ints(bytes.size() / sizeof(int));
  if (!ints.empty()) std::memcpy(ints.data(), bytes.data(), ints.size() * sizeof(int));
  ::close(fds[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("cannot read the zone " + zone);
  std::vector<ClockChange> changes;
  for (std::size_t i = 0; i + kRecordInts <= ints.size(); i += kRecordInts)
    changes.push_back(
        {year{ints[i]} / static_cast<unsigned>(ints[i + 1]) / static_cast<unsigned>(ints[i + 2]),
         ints[i + 3] == 1});
  return changes;
}

}  // namespace lampcom
