/*
 * Builds control data files, partial schedule files and switch table files in memory from a seed,
 * then writes them and damaged variants into a directory. The builders join a schedule block and
 * switch records as needed and close them with an end-of-file byte; seed_files cuts, lengthens or
 * overwrites such results to get the broken ones. Two tests beside them tell a file's kind from
 * its name, and whether it is whole from its size and last bytes.
 */
#include "tests/monkey/data_seeds.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "text/letter_case.h"

namespace lampcom::testing {
namespace {

// A block of 390 bytes, 192 bytes of records and one kEof give the 583 of kControlSize. The
// partial files hold one part with its ending: 390 + 3 = 393 and 192 + 1 = 193.
constexpr std::size_t kBlockSize = 390;
constexpr std::size_t kRecordsSize = 4 * 48;
constexpr std::size_t kControlSize = 583;
constexpr std::size_t kScheduleSize = 393;
constexpr std::size_t kTableSize = 193;
constexpr std::uint8_t kEof = 0x1A;

// Packs two decimal digits into a byte: 27 gives 2 * 16 + 7 = 0x27. From 100 on the tens no longer
// fit four bits.
std::uint8_t bcd(int v) {
  return static_cast<std::uint8_t>((v / 10) * 16 + v % 10);
}

bool ends_with(const Bytes& b, std::initializer_list<std::uint8_t> tail) {
  if (b.size() < tail.size()) return false;
  return std::equal(tail.begin(), tail.end(), b.end() - static_cast<std::ptrdiff_t>(tail.size()));
}

}  // namespace

FileKind kind_of(const std::string& name) {
  const std::string n = upper(name);
  if (n.ends_with(".SCH")) return FileKind::kPartialSchedule;
  if (n.ends_with(".TBL")) return FileKind::kPartialSwitchTable;
  if (n.size() < 4 || n[n.size() - 4] != '.') return FileKind::kOther;
  for (std::size_t i = n.size() - 3; i < n.size(); ++i) {
    const auto c = static_cast<unsigned char>(n[i]);
    // The range takes in more than digits and A to C: '/' and '?' lie in it too, so ODD.1?9 is
    // control data while PROG.EXE is not.
    if (c < '.' || c > 'C') return FileKind::kOther;
  }
  return FileKind::kControlData;
}

bool complete_file_of_kind(FileKind kind, const Bytes& bytes) {
  // What lies before the ending is not looked at, so 583 bytes of kEof count as complete.
  const bool control = bytes.size() == kControlSize && ends_with(bytes, {kEof});
  switch (kind) {
    case FileKind::kControlData:
      return control;
    // The load, save and delete menu saves a whole control data file under a
    // partial file's name when asked to, so that is complete too.
    case FileKind::kPartialSchedule:
      return control || (bytes.size() == kScheduleSize && ends_with(bytes, {kEof, 0x0D, 0x0A}));
    case FileKind::kPartialSwitchTable:
      return control || (bytes.size() == kTableSize && ends_with(bytes, {kEof}));
    case FileKind::kOther:
      return true;
  }
  return true;
}

Bytes schedule_block(int start_day, int start_month, int start_year, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(kBlockSize, 0);
  static constexpr int kDays[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The grid has 12 rows of 32 cells, one row a month: 31 December lands at 32 * 11 + 30 = 382.
  // Cells without a day stay 0.
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= kDays[m]; ++d)
      b[static_cast<std::size_t>(32 * (m - 1) + d - 1)] = rng() % 5;
  // The last cell of a row belongs to no day, so the first three rows can hold the start date
  // without losing a table number.
  b[31] = static_cast<std::uint8_t>(start_day);
  b[63] = static_cast<std::uint8_t>(start_month);
  b[95] = static_cast<std::uint8_t>(start_year);
  b[384] = 0x03;
  b[385] = bcd(25 + static_cast<int>(rng() % 7));
  b[386] = 0x10;
  b[387] = bcd(25 + static_cast<int>(rng() % 7));
  return b;
}

Bytes switch_records(std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes r(kRecordsSize, 0);
  for (int t = 0; t < 4; ++t) {
    const int cycles = static_cast<int>(rng() % 5);
    for (int c = 0; c < cycles; ++c) {
      const std::size_t base = static_cast<std::size_t>(t * 48 + c * 6);
      // Cycles begin in hour 6, 10, 14 or 18 and end one to three hours later. The first ends by
      // 9:59, before the second begins, so cycles do not overlap.
      const int on = 6 + c * 4;
      r[base] = bcd(on);
      r[base + 1] = bcd(static_cast<int>(rng() % 60));
      r[base + 3] = bcd(on + 1 + static_cast<int>(rng() % 3));
      r[base + 4] = bcd(static_cast<int>(rng() % 60));
    }
  }
  return r;
}

Bytes control_data_file(int start_day, int start_month, int start_year, std::uint32_t seed) {
  Bytes f = schedule_block(start_day, start_month, start_year, seed);
  const Bytes r = switch_records(seed + 1);
  f.insert(f.end(), r.begin(), r.end());
  f.push_back(kEof);
  return f;
}

Bytes partial_schedule_file(std::uint32_t seed) {
  Bytes f = schedule_block(2, 9, 91, seed);
  f.insert(f.end(), {kEof, 0x0D, 0x0A});
  return f;
}

Bytes partial_switch_table_file(std::uint32_t seed) {
  Bytes f = switch_records(seed);
  f.push_back(kEof);
  return f;
}

std::vector<SeedFile> seed_files(std::uint32_t seed) {
  const Bytes valid = control_data_file(26, 9, 26, seed);
  Bytes bad_bcd = control_data_file(0, 13, 150, seed + 7);
  // Steps of five against cycles of six bytes put 0x9F on changing positions. The last one hit is
  // 580, so the closing kEof at 582 stays and the file still counts as complete.
  for (std::size_t i = kBlockSize; i < kBlockSize + kRecordsSize; i += 5) bad_bcd[i] = 0x9F;
  bad_bcd[384] = 0xFF;
  bad_bcd[385] = 0xAB;
  Bytes with_eof_inside = valid;
  std::fill(with_eof_inside.begin() + 100, with_eof_inside.begin() + 140, kEof);
  Bytes longer = valid;
  for (int i = 0; i < 700; ++i) longer.push_back(static_cast<std::uint8_t>(i));
  Bytes garbage(kControlSize);
  std::mt19937 rng(seed);
  for (auto& b : garbage) b = static_cast<std::uint8_t>(rng());

  return {
      {"SCHOOL.926", valid},
      {"VALID.189", control_data_file(1, 1, 89, seed + 1)},
      {"NOV.B91", control_data_file(4, 11, 91, seed + 2)},
      {"ZERO.190",
       [] {
         Bytes z(kControlSize - 1, 0);
         z.push_back(kEof);
         return z;
       }()},
      {"SHORT.191", Bytes(valid.begin(), valid.begin() + 300)},
      {"LONG.192", longer},
      {"ALLFF.193", Bytes(kControlSize, 0xFF)},
      {"SUBS.194", Bytes(kControlSize, kEof)},
      {"EOFIN.A00", with_eof_inside},
      {"BADBCD.195", bad_bcd},
      {"NOISE.C99", garbage},
      {"EMPTY.196", {}},
      {"EXACT.198", Bytes(valid.begin(), valid.end() - 1)},
      {"lower.197", control_data_file(3, 3, 97, seed + 3)},
      {"ODD.1?9", control_data_file(5, 5, 95, seed + 4)},
      {"WEEK.SCH", partial_schedule_file(seed + 5)},
      {"SHORT.SCH", Bytes(100, 3)},
      {"ALLFF.SCH", Bytes(kScheduleSize, 0xFF)},
      {"TIMES.TBL", partial_switch_table_file(seed + 6)},
      {"SHORT.TBL", Bytes(40, 0x12)},
      {"ALLFF.TBL", Bytes(kTableSize, 0xFF)},
      {"PROG.EXE", Bytes(64, 0x4D)},
      {"INDEX", Bytes{'A', 'B', 'C', '\r', '\n'}},
      {"TOOLONGNAME.189", valid},
      {"A B.189", valid},
      {"NODOT", valid},
      {".HIDDEN.189", valid},
      {"X.1899", valid},
  };
}

void write_bytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

Bytes read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives empty bytes, just as an empty file does.
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void seed_directory(const std::filesystem::path& dir, std::uint32_t seed,
                    const std::filesystem::path& outside) {
  // The directory must exist already and, when a link is wanted, hold no LINK.188 yet:
  // create_symlink throws on a name that is taken.
  for (const auto& f : seed_files(seed)) write_bytes(dir / f.name, f.bytes);
  std::filesystem::create_directory(dir / "SUBDIR.189");
  if (!outside.empty()) std::filesystem::create_symlink(outside, dir / "LINK.188");
}

}  // namespace lampcom::testing
