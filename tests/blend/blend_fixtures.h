#pragma once
// Files for the partial-file tests, built byte by byte here rather than by
// the program's own writers.

#include <functional>
#include <string>
#include <vector>

#include "shell/session.h"
#include "tests/fakes/harness.h"

namespace lampcom::testing {

using Bytes = std::vector<unsigned char>;

// A 390-byte schedule block: switch table numbers 0-4 from `seed`, the start
// date, BST 29 March and GMT 25 October.
Bytes schedule_block_bytes(int seed, int day, int month, int year);
// block + 0x1A 0x0D 0x0A
Bytes partial_schedule_file(int seed, int day, int month, int year);
// Four 48-byte records whose bytes follow `seed`, + 0x1A.
Bytes partial_switch_table_file(int seed);
// A 583-byte control data file with a schedule of its own and records from
// `seed`.
Bytes control_data_file(int seed);
// The four records of a file made by control_data_file or
// partial_switch_table_file.
Bytes records_of(int seed);

// The prompts of the update (option 3) and the new files from parts (option 4).
bool at_blend_schedule_prompt(const Harness& h);
bool at_blend_table_prompt(const Harness& h);
bool at_blend_new_name_prompt(const Harness& h);
// WINTER.SCH from 15 November 1992 and SOUTH.TBL in the working directory.
void november_schedule_and_tables(Harness& h);

// Bytes from..to of a file, counted from 1.
Bytes bytes(const Bytes& file, std::size_t from, std::size_t to);

}  // namespace lampcom::testing
