#pragma once
// Records made to order, a register in a temporary directory, and a look at
// the file with SQLite itself.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/link_record.h"
#include "register/keeping_register.h"
#include "tests/fakes/temp_dir.h"

namespace lampcom::testing {

// A record of `operation` on `unit` at the PC's date and time "yyyy-mm-dd
// hh:mm:ss" (taken as UTC too).
LinkRecord make_record(const std::string& operation, std::optional<int> unit,
                       const std::string& local_time);
// 582 data bytes: a schedule from dd:mm:yy, the other bytes from `seed`.
std::vector<std::uint8_t> plan_bytes(int day, int month, int year, int seed);
// Milliseconds since 1970 of a "yyyy-mm-dd hh:mm:ss" taken as UTC.
std::int64_t utc_ms_of(const std::string& time);

// A query's first column, row by row, as text.
std::vector<std::string> query(const std::string& db_path, const std::string& sql);
// How many records the register file holds.
std::size_t record_count(const std::string& db_path);
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& p);
std::vector<std::string> file_lines(const std::filesystem::path& p);

reg::Keeper test_keeper();

}  // namespace lampcom::testing
