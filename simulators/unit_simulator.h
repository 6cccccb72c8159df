#pragma once
// A BEACONEER unit as the PC meets it on the serial line: a schedule block,
// four switch table records, a clock and a unit number, answering every
// command with its exact reply length. The block is stored as it arrives, so
// a read-back gives 0x00 where the PC had 0x53. Faults can be switched on to
// try the PC's handling of a broken link.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "model/control_data.h"
#include "platform/devices.h"

namespace lampcom::sim {

struct Faults {
  bool silent = false;            // never answers
  bool cut_replies = false;       // every reply stops halfway
  std::optional<int> stop_after;  // answers the first N commands, then nothing
  // Byte n (1-390) of each schedule block received is lost on the way.
  std::optional<std::size_t> drop_block_byte;
  // Each command meets one of the faults above, or none, at random.
  std::optional<std::uint64_t> random_seed;
};

class SimulatedUnit {
 public:
  // `now` is the time the unit's clock runs from (local time).
  SimulatedUnit(int unit_number, long clock_offset_seconds, std::function<DateTime()> now,
                Faults faults = {});

  // One byte from the PC; returns what the unit sends back.
  std::vector<std::uint8_t> receive(std::uint8_t byte);
  std::vector<std::uint8_t> receive(const std::vector<std::uint8_t>& bytes);

  ScheduleBlock block{};
  SwitchRecords records{};
  int commands = 0;           // command bytes taken, 0x7F not counted
  bool data_changed = false;  // a block or a record was written since last cleared

  // The unit's clock now, as the six BCD bytes it would send.
  std::array<std::uint8_t, 6> clock_now() const;
  long clock_offset() const { return clock_offset_; }

  // The padding byte at the end of every reply.
  static constexpr std::uint8_t kPadding = 0xFF;

 private:
  enum class Expect { kCommand, kBlock, kClock, kRecordIndex, kRecordData, kReadRecordIndex };
  std::vector<std::uint8_t> answer(std::vector<std::uint8_t> reply);
  void start_command(std::uint8_t command);

  int unit_number_;
  long clock_offset_;
  std::function<DateTime()> now_;
  Faults faults_;
  std::mt19937_64 random_;

  Expect expect_ = Expect::kCommand;
  std::size_t count_ = 0;       // argument bytes taken so far
  std::size_t block_byte_ = 0;  // bytes of the block seen, the lost one too
  std::uint8_t record_index_ = 0;
  std::array<std::uint8_t, 6> clock_args_{};
  // The fault this command meets, chosen at its command byte.
  bool mute_ = false;
  bool cut_ = false;
  bool drop_ = false;
};

}  // namespace lampcom::sim
