/*
 * The packed form of the control data is written out as file bytes, and file bytes are cut back
 * into a schedule block and records. Writing appends the parts in memory order and then the end
 * mark; reading tests the length once in the public function, and the helpers then copy at fixed
 * offsets without testing again.
 */
#include "model/file_layouts.h"

#include <algorithm>
#include <array>

namespace lampcom {
namespace {

constexpr std::array<std::uint8_t, 2> kLineEnd = {0x0D, 0x0A};

void append_records(std::vector<std::uint8_t>& out, const SwitchRecords& records) {
  for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
}

// The bytes must reach 192 past the offset. With offset 390, the third record (t = 2) starts at
// 390 + 2 * 48 = 486.
SwitchRecords records_from(std::span<const std::uint8_t> bytes, std::size_t offset) {
  SwitchRecords records{};
  for (std::size_t t = 0; t < records.size(); ++t) {
    const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(offset + t * kRecordSize);
    std::copy(from, from + kRecordSize, records[t].begin());
  }
  return records;
}

ScheduleBlock block_from(std::span<const std::uint8_t> bytes) {
  ScheduleBlock block{};
  std::copy(bytes.begin(), bytes.begin() + kScheduleBlockSize, block.begin());
  return block;
}

}  // namespace

std::vector<std::uint8_t> control_data_file_bytes(const ControlData& d) {
  std::vector<std::uint8_t> out(d.schedule_block.begin(), d.schedule_block.end());
  append_records(out, d.records);
  out.push_back(kDosEndOfFile);
  return out;
}

std::vector<std::uint8_t> partial_schedule_file_bytes(const ControlData& d) {
  std::vector<std::uint8_t> out(d.schedule_block.begin(), d.schedule_block.end());
  out.push_back(kDosEndOfFile);
  out.insert(out.end(), kLineEnd.begin(), kLineEnd.end());
  return out;
}

std::vector<std::uint8_t> partial_switch_table_file_bytes(const ControlData& d) {
  std::vector<std::uint8_t> out;
  append_records(out, d.records);
  out.push_back(kDosEndOfFile);
  return out;
}

// Bytes from the 583rd on are ignored, so a file with or without its mark gives the same image.
std::optional<ControlDataImage> control_data_image(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kControlDataBytes) return std::nullopt;
  return ControlDataImage{block_from(bytes), records_from(bytes, kScheduleBlockSize)};
}

std::optional<ScheduleBlock> partial_schedule_block(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kScheduleBlockSize) return std::nullopt;
  return block_from(bytes);
}

// Length is the only test: the caller has to know which kind of file the bytes came from.
std::optional<SwitchRecords> partial_switch_table_records(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kRecordsSize) return std::nullopt;
  return records_from(bytes, 0);
}

}  // namespace lampcom
