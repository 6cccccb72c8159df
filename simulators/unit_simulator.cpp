/*
 * Plays the unit's side of the serial protocol, one byte at a time. receive() is a state machine:
 * expect_ says what the next byte means. A command byte has its faults chosen in start_command(),
 * then either replies at once or moves expect_ on to collect arguments, the last of which restores
 * kCommand. Replies go out through answer(), which applies silence or the cut. The clock is held
 * as an offset from now_, so it keeps running between calls.
 */
#include "simulators/unit_simulator.h"

#include <algorithm>
#include <chrono>
#include <iterator>

#include "unit/unit_protocol.h"

namespace lampcom::sim {

long long seconds_of(const DateTime& t) {
  using namespace std::chrono;
  const sys_days d = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                    day{static_cast<unsigned>(t.day)}};
  return static_cast<long long>(d.time_since_epoch().count()) * 86400 + t.hour * 3600 +
         t.minute * 60 + t.second;
}

DateTime date_time_of(long long seconds) {
  using namespace std::chrono;
  long long days_count = seconds / 86400;
  long long rest = seconds % 86400;
  // Division rounds towards zero, so a time before 1970 borrows a day: -1 gives day 0 and rest -1,
  // which becomes day -1 and 86399, 31 December 1969 23:59:59.
  if (rest < 0) {
    rest += 86400;
    --days_count;
  }
  const year_month_day d{sys_days{days{days_count}}};
  DateTime t;
  t.year = static_cast<int>(d.year());
  t.month = static_cast<int>(static_cast<unsigned>(d.month()));
  t.day = static_cast<int>(static_cast<unsigned>(d.day()));
  t.hour = static_cast<int>(rest / 3600);
  t.minute = static_cast<int>(rest / 60 % 60);
  t.second = static_cast<int>(rest % 60);
  return t;
}

SimulatedUnit::SimulatedUnit(int unit_number, long clock_offset_seconds,
                             std::function<DateTime()> now, Faults faults)
    : unit_number_(unit_number),
      clock_offset_(clock_offset_seconds),
      now_(std::move(now)),
      faults_(faults),
      random_(faults.random_seed.value_or(0)) {}

std::array<std::uint8_t, 6> SimulatedUnit::clock_now() const {
  return unit::clock_bytes(date_time_of(seconds_of(now_()) + clock_offset_));
}

// The padding goes on before the cut and counts in the halved length: a clock reply of 6 + 1 bytes
// is cut to 3. Writes do not pass through here, so a mute unit still stores what it is sent.
std::vector<std::uint8_t> SimulatedUnit::answer(std::vector<std::uint8_t> reply) {
  reply.push_back(kPadding);
  if (mute_) return {};
  if (cut_) reply.resize(reply.size() / 2);
  return reply;
}

void SimulatedUnit::start_command(std::uint8_t command) {
  ++commands;
  // commands already includes this one: with stop_after 2, the first two commands are answered and
  // the third is the first to meet silence.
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
          // Split in base 100, high part first: unit 1234 answers 12 and 34 as plain binary bytes.
          return answer({static_cast<std::uint8_t>(unit_number_ / 100),
                         static_cast<std::uint8_t>(unit_number_ % 100)});
      }
    case Expect::kBlock: {
      ++block_byte_;
      // block_byte_ counts lost bytes, count_ does not. With byte 10 lost, byte 11 lands in
      // block[9] and the block ends one short, so the next byte the PC sends, even a command, is
      // taken as schedule data.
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
        int v[6];
        for (std::size_t i = 0; i < clock_args_.size(); ++i)
          v[i] = bcd_value(clock_args_[i]).value_or(-1);
        DateTime t;
        // 79 is read as 2079 and 80 as 1980. The -1 of a bad byte passes through here as 1999 and
        // is refused by bcd_digits below.
        t.year = v[0] < 80 ? 2000 + v[0] : 1900 + v[0];
        t.month = v[1];
        t.day = v[2];
        t.hour = v[3];
        t.minute = v[4];
        t.second = v[5];
        using namespace std::chrono;
        const year_month_day d{year{t.year}, month{static_cast<unsigned>(t.month)},
                               day{static_cast<unsigned>(t.day)}};
        // A clock that is no date, or whose bytes are not BCD, is not taken.
        const bool bcd_digits = std::find(std::begin(v), std::end(v), -1) == std::end(v);
        // Set to 10:05:00 while now_ says 10:00:00, the offset becomes 300. Nothing is sent back
        // whether the time is taken or not; only reading the clock tells the PC.
        if (bcd_digits && d.ok() && t.hour < 24 && t.minute < 60 && t.second < 60)
          clock_offset_ = static_cast<long>(seconds_of(t) - seconds_of(now_()));
      }
      return {};
    case Expect::kRecordIndex:
      record_index_ = byte;
      expect_ = Expect::kRecordData;
      return {};
    case Expect::kRecordData:
      // A record beyond the fourth is taken in and forgotten.
      if (record_index_ < kTables) records[record_index_][count_] = byte;
      // Counting goes on for an index out of range too, so that the record's data bytes are not
      // read as commands.
      if (++count_ == kRecordSize) {
        if (record_index_ < kTables) data_changed = true;
        expect_ = Expect::kCommand;
      }
      return {};
    case Expect::kReadRecordIndex: {
      expect_ = Expect::kCommand;
      SwitchRecord r{};
      if (byte < kTables) r = records[byte];
      return answer(std::vector<std::uint8_t>(r.begin(), r.end()));
    }
  }
  return {};
}

// expect_ and count_ outlast the call, so a command and its arguments may arrive split over
// several calls.
std::vector<std::uint8_t> SimulatedUnit::receive(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out;
  for (const std::uint8_t b : bytes) {
    const auto r = receive(b);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

}  // namespace lampcom::sim
