/*
 * Supplies the register tests with records of fixed content and with a view of the result that
 * does not pass through the register's own code. Each query opens and closes an SQLite connection
 * of its own, and the file readers return raw bytes or lines, so a test can check what another
 * program would find. A missing file reads as empty there, while a database that cannot be opened
 * throws.
 */
#include "tests/register/register_fixture.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "register/keeping_register.h"

namespace lampcom::testing {

// Days since 1970 plus the time of day: 2026-12-22 10:30:00 is day 20809 and 37800 seconds, so
// 1797935400000.
std::int64_t utc_ms_of(const std::string& time) {
  using namespace std::chrono;
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  std::sscanf(time.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s);
  const sys_days day = year_month_day{year{y}, month{static_cast<unsigned>(mo)},
                                      std::chrono::day{static_cast<unsigned>(d)}};
  return duration_cast<milliseconds>((day + hours{h} + minutes{mi} + seconds{s}).time_since_epoch())
      .count();
}

LinkRecord make_record(const std::string& operation, std::optional<int> unit,
                       const std::string& local_time) {
  LinkRecord r;
  // Drawn anew on each call, so equal arguments still give two different records.
  r.id = reg::random_record_id();
  r.operation = operation_named(operation).value();
  r.unit_number = unit;
  r.local_time = local_time;
  r.utc_ms = utc_ms_of(local_time);
  r.operator_name = "op";
  r.host = "laptop";
  r.device = "/dev/ttyS0";
  r.data_file = "KEEP.189";
  return r;
}

std::vector<std::uint8_t> plan_bytes(int day, int month, int year, int seed) {
  std::vector<std::uint8_t> b(582);
  // Seed 4 puts 104 at index 100, as 704 % 200; seeds less than 200 apart give different bytes.
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = static_cast<std::uint8_t>((i * 7 + seed) % 200);
  // Kept as plain binary: year 26 is stored as 26, not as 0x26.
  auto bcd_free = [](int v) { return static_cast<std::uint8_t>(v); };
  b[31] = bcd_free(day);
  b[63] = bcd_free(month);
  b[95] = bcd_free(year);
  return b;
}

std::vector<std::string> query(const std::string& db_path, const std::string& sql) {
  sqlite3* db = nullptr;
  // Read-write: a WAL file whose last writer was killed needs its index
  // rebuilt before it can be read.
  if (sqlite3_open_v2(db_path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    throw std::runtime_error("cannot open " + db_path);
  }
  sqlite3_busy_timeout(db, 5000);
  sqlite3_stmt* st = nullptr;
  std::vector<std::string> rows;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const auto* t = sqlite3_column_text(st, 0);
      rows.push_back(t ? reinterpret_cast<const char*>(t) : "");
    }
  } else {
    // A statement that does not compile comes back as a row, so a failed comparison shows SQLite's
    // message.
    rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> file_lines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

std::size_t record_count(const std::string& db_path) {
  return std::stoul(query(db_path, "SELECT count(*) FROM records").at(0));
}

reg::Keeper test_keeper() {
  return {"op", "laptop", "/dev/ttyS0"};
}

}  // namespace lampcom::testing
