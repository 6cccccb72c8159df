#pragma once
// Control data files of every shape a working directory may hold: complete
// ones, damaged ones and odd names. The monkey, the fault tests, the fuzz
// corpora and the benchmarks seed their directories from here.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lampcom::testing {

using Bytes = std::vector<std::uint8_t>;

// The kinds of file the program writes, told by the name as the program
// tells them.
enum class FileKind { kOther, kControlData, kPartialSchedule, kPartialSwitchTable };
FileKind kind_of(const std::string& name);
// Whether the bytes are a whole file of that kind as this program writes it.
bool complete_file_of_kind(FileKind kind, const Bytes& bytes);

// A plausible schedule block: a start date, a grid of table numbers 0-4 and
// the two changeover dates in BCD.
Bytes schedule_block(int start_day, int start_month, int start_year, std::uint32_t seed);
// Four switch table records of BCD times.
Bytes switch_records(std::uint32_t seed);
Bytes control_data_file(int start_day, int start_month, int start_year, std::uint32_t seed);
Bytes partial_schedule_file(std::uint32_t seed);
Bytes partial_switch_table_file(std::uint32_t seed);

struct SeedFile {
  std::string name;
  Bytes bytes;
};
// Valid and damaged data files and odd names; varied a little by the seed.
std::vector<SeedFile> seed_files(std::uint32_t seed);

// Writes the seed files into `dir`, adds a directory named like a data file
// and, when `outside` is given, a symbolic link LINK.188 to that file.
void seed_directory(const std::filesystem::path& dir, std::uint32_t seed,
                    const std::filesystem::path& outside = {});

void write_bytes(const std::filesystem::path& path, const Bytes& bytes);
Bytes read_bytes(const std::filesystem::path& path);

}  // namespace lampcom::testing
