#pragma once
// The three kinds of file on disc, byte for byte: the control data file (583
// bytes), the partial schedule file (393) and the partial switch table file
// (193).

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/control_data.h"
#include "text/dos_text.h"

namespace lampcom {

// The four switch table records as they stand together in a file.
inline constexpr std::size_t kRecordsSize = kRecordSize * kTables;
// The data of a control data file: the schedule block and the four records,
// 582 bytes, as they stand in memory, in the file, on both links and in the
// register.
inline constexpr std::size_t kControlDataBytes = kScheduleBlockSize + kRecordsSize;
// Each file is its data and DOS's end-of-file mark (kDosEndOfFile); the
// partial schedule file has a line end after it as well.
inline constexpr std::size_t kControlDataFileSize = kControlDataBytes + 1;
inline constexpr std::size_t kPartialScheduleFileSize = kScheduleBlockSize + 3;
inline constexpr std::size_t kPartialSwitchTableFileSize = kRecordsSize + 1;
static_assert(kControlDataBytes == 582 && kControlDataFileSize == 583 &&
              kPartialScheduleFileSize == 393 && kPartialSwitchTableFileSize == 193);

struct ControlDataImage {
  ScheduleBlock schedule_block{};
  SwitchRecords records{};
};

std::vector<std::uint8_t> control_data_file_bytes(const ControlData& d);
std::vector<std::uint8_t> partial_schedule_file_bytes(const ControlData& d);
std::vector<std::uint8_t> partial_switch_table_file_bytes(const ControlData& d);

// The layouts taken from bytes already in memory (a file read by a command
// beside the menus); nothing when the bytes are shorter than the layout. The
// trailing mark is not needed.
std::optional<ControlDataImage> control_data_image(std::span<const std::uint8_t> bytes);
std::optional<ScheduleBlock> partial_schedule_block(std::span<const std::uint8_t> bytes);
std::optional<SwitchRecords> partial_switch_table_records(std::span<const std::uint8_t> bytes);

}  // namespace lampcom
