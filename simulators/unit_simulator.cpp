/*
 * Simulates the unit as a state machine fed one byte at a time: expect_ says what the next byte
 * means, and a command with arguments moves it on until the last argument brings it back to
 * kCommand. start_command() picks the faults for the whole command and clears the counters the
 * argument states rely on. Replies go through answer(), which applies those faults, while writes
 * change the stored data and send nothing back.
 */
#include "simulators/unit_simulator.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "unit/unit_protocol.h"

namespace lampcom::sim {
namespace {

// The simulated unit's clock runs on the machine's, `offset` seconds apart.
long long seconds_of(const DateTime& t) {
  return unit::seconds_since_1970(t).value_or(0);
}

}  // namespace

SimulatedUnit::SimulatedUnit(int unit_number, long clock_offset_seconds,
                             std::function<DateTime()> now, Faults faults)
    : unit_number_(unit_number),
      clock_offset_(clock_offset_seconds),
      now_(std::move(now)),
      faults_(faults),
      random_(faults.random_seed.value_or(0)) {}

// The unit's time is kept only as a distance from now_(), so it runs on by itself between calls.
std::array<std::uint8_t, 6> SimulatedUnit::clock_now() const {
  return unit::clock_bytes(unit::date_time_at(seconds_of(now_()) + clock_offset_));
}

// The padding goes on before the cut, so half is taken of the full length: a clock reply of 6 + 1
// bytes shrinks to 3.
std::vector<std::uint8_t> SimulatedUnit::answer(std::vector<std::uint8_t> reply) {
  reply.push_back(kPadding);
  if (mute_) return {};
  if (cut_) reply.resize(reply.size() / 2);
  return reply;
}

void SimulatedUnit::start_command(std::uint8_t command) {
  ++commands;
  // Counting comes first, so with stop_after at 3 the third command is answered and the fourth is
  // not. A muted write is still stored; only replies are held back.
  mute_ = faults_.silent || (faults_.stop_after && commands > *faults_.stop_after);
  cut_ = faults_.cut_replies;
  drop_ = false;
  if (faults_.random_seed) {
    // One command in four meets a fault.
    switch (std::uniform_int_distribution<int>(0, 11)(random_)) {
      case 0:
        mute_ = true;
        break;
      case 1:
        cut_ = true;
        break;
      case 2:
        drop_ = command == unit::kWriteBlock;
        break;
      default:
        break;
    }
  }
  count_ = 0;
  block_byte_ = 0;
}

std::vector<std::uint8_t> SimulatedUnit::receive(std::uint8_t byte) {
  switch (expect_) {
    case Expect::kCommand:
      if (byte == unit::kWakeUp) return {};
      if (byte < unit::kWriteBlock || byte > unit::kReadNumber) return {};  // not a command
      start_command(byte);
      switch (byte) {
        case unit::kWriteBlock:
          expect_ = Expect::kBlock;
          return {};
        case unit::kReadBlock:
          return answer(std::vector<std::uint8_t>(block.begin(), block.end()));
        case unit::kSetClock:
          expect_ = Expect::kClock;
          return {};
        case unit::kReadClock: {
          const auto c = clock_now();
          return answer(std::vector<std::uint8_t>(c.begin(), c.end()));
        }
        case unit::kWriteRecord:
          expect_ = Expect::kRecordIndex;
          return {};
        case unit::kReadRecord:
          expect_ = Expect::kReadRecordIndex;
          return {};
        default:  // unit::kReadNumber
          // Hundreds first, then the rest: unit 1234 is sent as 12 and 34.
          return answer({static_cast<std::uint8_t>(unit_number_ / 100),
                         static_cast<std::uint8_t>(unit_number_ % 100)});
      }
    case Expect::kBlock: {
      ++block_byte_;
      // A lost byte does not advance count_, so the later ones move up a place and the block stays
      // one short; the next byte sent, even one meant as a command, is taken to fill it.
      const bool lost = (faults_.drop_block_byte && block_byte_ == *faults_.drop_block_byte) ||
                        (drop_ && block_byte_ == 1 + random_() % kScheduleBlockSize);
      if (lost) return {};
      block[count_++] = byte;
      if (count_ == kScheduleBlockSize) {
        data_changed = true;
        expect_ = Expect::kCommand;
      }
      return {};
    }
    case Expect::kClock:
      clock_args_[count_++] = byte;
      if (count_ == clock_args_.size()) {
        expect_ = Expect::kCommand;
        // A clock that is no date, or whose bytes are not BCD, is not taken.
        if (const auto t = unit::clock_date_time(clock_args_, now_().year))
          clock_offset_ = static_cast<long>(seconds_of(*t) - seconds_of(now_()));
      }
      return {};
    case Expect::kRecordIndex:
      record_index_ = byte;
      expect_ = Expect::kRecordData;
      return {};
    case Expect::kRecordData:
      // A record beyond the fourth is taken in and forgotten.
      if (record_index_ < kTables) records[record_index_][count_] = byte;
      // Counted for an index out of range too, so that the record's bytes are not read as
      // commands.
      if (++count_ == kRecordSize) {
        if (record_index_ < kTables) data_changed = true;
        expect_ = Expect::kCommand;
      }
      return {};
    case Expect::kReadRecordIndex: {
      expect_ = Expect::kCommand;
      SwitchRecord r{};
      // An index out of range gets a record of zeros at the usual length, so the PC is not left
      // waiting.
      if (byte < kTables) r = records[byte];
      return answer(std::vector<std::uint8_t>(r.begin(), r.end()));
    }
  }
  return {};
}

std::vector<std::uint8_t> SimulatedUnit::receive(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out;
  for (const std::uint8_t b : bytes) {
    const auto r = receive(b);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

}  // namespace lampcom::sim
