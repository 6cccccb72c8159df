#include "tests/blend/blend_fixtures.h"

namespace lampcom::testing {
Bytes schedule_block_bytes(int seed, int day, int month, int year) {
  Bytes b(390, 0);
  for (int m = 1; m <= 12; ++m)
    for (int d = 1; d <= 31; ++d)
      b[32 * (m - 1) + d - 1] = static_cast<unsigned char>((m * d + seed) % 5);
  b[31] = static_cast<unsigned char>(day);
  b[63] = static_cast<unsigned char>(month);
  b[95] = static_cast<unsigned char>(year);
  b[384] = 0x03;
  b[385] = 0x29;
  b[386] = 0x10;
  b[387] = 0x25;
  return b;
}

Bytes partial_schedule_file(int seed, int day, int month, int year) {
  Bytes f = schedule_block_bytes(seed, day, month, year);
  f.insert(f.end(), {0x1A, 0x0D, 0x0A});
  return f;
}

Bytes records_of(int seed) {
  Bytes r(192, 0);
  for (std::size_t i = 0; i < r.size(); ++i)
    r[i] = static_cast<unsigned char>((i * 7 + static_cast<std::size_t>(seed)) % 0x60);
  return r;
}

Bytes partial_switch_table_file(int seed) {
  Bytes f = records_of(seed);
  f.push_back(0x1A);
  return f;
}

Bytes control_data_file(int seed) {
  Bytes f = schedule_block_bytes(seed + 3, 1, 9, 91);
  const Bytes r = records_of(seed);
  f.insert(f.end(), r.begin(), r.end());
  f.push_back(0x1A);
  return f;
}

Bytes bytes(const Bytes& file, std::size_t from, std::size_t to) {
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(from - 1),
               file.begin() + static_cast<std::ptrdiff_t>(to));
}

}  // namespace lampcom::testing
