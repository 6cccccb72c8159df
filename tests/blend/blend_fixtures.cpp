/*
 * Builds the byte images that the tests write to disc and compare results with, and recognises
 * three prompts on the fake screen. The file images share two pieces, a 390-byte schedule block
 * and 192 record bytes, so a test can rebuild either part from its seed and compare it with a
 * slice of what the program wrote.
 */
#include "tests/blend/blend_fixtures.h"

namespace lampcom::testing {
// A month takes 32 bytes for its 31 days; the spare last byte of the first three rows holds the
// start date in plain binary. The changeover dates from offset 384 are BCD, month first.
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

// The values stay below 0x60 and repeat after 96 bytes, so the third record equals the first.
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

// `from` must be at least 1 and `to` no more than the size: 391 to 582 gives the 192 record bytes.
Bytes bytes(const Bytes& file, std::size_t from, std::size_t to) {
  return Bytes(file.begin() + static_cast<std::ptrdiff_t>(from - 1),
               file.begin() + static_cast<std::ptrdiff_t>(to));
}

bool at_blend_schedule_prompt(const Harness& h) {
  return h.has_text(1, 1, "      These are the CONTROL DATA FILES") &&
         h.has_text(20, 1, "Please give the name of the SCHEDULE data file to be used ") &&
         h.has_text(21, 27, "(including extension  '.SCH'  )") &&
         h.has_text(23, 1, "Press RETURN only to abort this routine");
}

bool at_blend_table_prompt(const Harness& h) {
  return h.has_text(21, 4,
                    "Please give the name of the NEW SWITCH TABLE file ( WITH extension  .TBL)");
}

bool at_blend_new_name_prompt(const Harness& h) {
  return h.has_text(20, 4,
                    " Please give the name under which this new CONTROL DATA FILE is to be saved");
}

void november_schedule_and_tables(Harness& h) {
  h.dir.write("WINTER.SCH", partial_schedule_file(1, 15, 11, 92));
  h.dir.write("SOUTH.TBL", partial_switch_table_file(7));
}

}  // namespace lampcom::testing
